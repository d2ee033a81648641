/*
 * Turns a request URI into a response from the asset table. serve_asset drives the whole path.
 * path_of strips scheme, authority, query and fragment. normalized_request_path then drops one
 * trailing slash and percent-decodes. resolve_key tries candidate keys that end at the root page,
 * and the table decompresses the matching entry. The content type comes from the body's signature,
 * with the requested path's extension as fallback; .svg paths go straight to the extension table.
 * Keys are matched only as text against table entries, so dot segments and encoded characters
 * never name anything outside the table.
 */
#include "asset_service.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>

namespace tarvelon::assets {

std::string_view path_of(std::string_view uri) {
  if (const auto scheme = uri.find("://"); scheme != std::string_view::npos &&
                                           uri.substr(0, scheme).find_first_of("/?#") == std::string_view::npos) {
    uri.remove_prefix(scheme + 3);
    const auto slash = uri.find_first_of("/?#");
    uri = slash == std::string_view::npos ? std::string_view{} : uri.substr(slash);
  }
  const auto end = uri.find_first_of("?#");
  return end == std::string_view::npos ? uri : uri.substr(0, end);
}

namespace {

// Value of one hex digit in either case, or -1 so the caller copies the '%' as text.
int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// U+FFFD in UTF-8, emitted once for each byte that fails validation.
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Length of the valid UTF-8 sequence starting at s[i], or 0 when it is not one.
std::size_t utf8_sequence(std::string_view s, std::size_t i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) return 1;
  std::size_t len = 0;
  // lo and hi bound only the second byte. They narrow for E0, ED, F0 and F4 to reject overlong
  // forms, surrogates and code points above U+10FFFF. C0, C1 and F5 or above never start a
  // sequence.
  unsigned char lo = 0x80, hi = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) len = 2;
  else if (b0 == 0xE0) { len = 3; lo = 0xA0; }
  else if (b0 >= 0xE1 && b0 <= 0xEC) len = 3;
  else if (b0 == 0xED) { len = 3; hi = 0x9F; }
  else if (b0 >= 0xEE && b0 <= 0xEF) len = 3;
  else if (b0 == 0xF0) { len = 4; lo = 0x90; }
  else if (b0 >= 0xF1 && b0 <= 0xF3) len = 4;
  else if (b0 == 0xF4) { len = 4; hi = 0x8F; }
  else return 0;
  // A sequence cut off by the end of the string is invalid, so only its lead byte is replaced and
  // the caller retries at the next byte.
  if (i + len > s.size()) return 0;
  for (std::size_t k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    // Bytes after the second must be plain continuation bytes, 0x80 to 0xBF.
    const unsigned char l = k == 1 ? lo : 0x80, h = k == 1 ? hi : 0xBF;
    if (b < l || b > h) return 0;
  }
  return len;
}

}  // namespace

// Works in two passes. Escapes become raw bytes first, so a character split over several escapes
// such as '%e2%82%ac' is validated as a whole in the second pass.
std::string percent_decode_utf8(std::string_view path) {
  std::string bytes;
  bytes.reserve(path.size());
  for (std::size_t i = 0; i < path.size(); ++i) {
    // An escape needs two more characters and both must be hex digits. Otherwise the '%' is copied
    // as text, so '/%zz' stays '/%zz' and '/%4' stays '/%4'.
    if (path[i] == '%' && i + 2 < path.size()) {
      const int h = hex_value(path[i + 1]), l = hex_value(path[i + 2]);
      if (h >= 0 && l >= 0) {
        // Any byte value can result, including 0, which stays in the output.
        bytes.push_back(static_cast<char>(h * 16 + l));
        i += 2;
        continue;
      }
    }
    bytes.push_back(path[i]);
  }
  // Each byte that cannot start a valid UTF-8 sequence becomes one replacement character.
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t n = utf8_sequence(bytes, i);
    // Example: '/%C3%28' gives bytes 2F C3 28. C3 needs a continuation byte and 28 is not one, so
    // C3 becomes U+FFFD and '(' follows unchanged.
    if (n == 0) {
      out += kReplacement;
      ++i;
    } else {
      out.append(bytes, i, n);
      i += n;
    }
  }
  return out;
}

std::string normalized_request_path(std::string_view uri) {
  std::string_view path = path_of(uri);
  // The slash is dropped before decoding, so '/about/' and '/about' resolve alike. An encoded
  // '%2F' at the end is not dropped.
  if (!path.empty() && path.back() == '/') path.remove_suffix(1);
  return percent_decode_utf8(path);
}

std::optional<std::string> resolve_key(const AssetTable& table, std::string_view uri) {
  const std::string path = normalized_request_path(uri);
  std::string candidate;
  // An empty path means the root. Otherwise one leading slash is removed so each candidate below
  // starts with exactly one.
  if (path.empty()) candidate = "index.html";
  else candidate = path.front() == '/' ? path.substr(1) : path;

  // Candidates in order: the exact name, the name plus .html, the directory's index page, then the
  // root page as fallback for every miss. Example: 'about' tries '/about', '/about.html',
  // '/about/index.html', '/index.html'.
  const std::array<std::string, 4> keys = {"/" + candidate, "/" + candidate + ".html",
                                           "/" + candidate + "/index.html", std::string("/index.html")};
  for (const auto& key : keys)
    if (table.contains(key)) return key;
  // Only reached when the table holds no '/index.html' either.
  return std::nullopt;
}

namespace {

bool starts_with_bytes(std::string_view bytes, std::string_view sig) { return bytes.substr(0, sig.size()) == sig; }

bool is_html_document(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\n' || bytes[i] == '\r' || bytes[i] == '\f'))
    ++i;
  bytes.remove_prefix(i);
  // The tag openers browsers use to recognise an HTML document, each followed by space or '>'.
  static constexpr std::array<std::string_view, 17> kTags = {
      "<!DOCTYPE HTML", "<HTML", "<HEAD", "<SCRIPT", "<IFRAME", "<H1", "<DIV", "<FONT", "<TABLE",
      "<A", "<STYLE", "<TITLE", "<B", "<BODY", "<BR", "<P", "<!--"};
  for (std::string_view tag : kTags) {
    // A tag must be followed by at least one more byte, and that byte must be a space or '>'. So
    // '<p>' counts but '<pre>' does not.
    if (bytes.size() <= tag.size()) continue;
    bool same = true;
    for (std::size_t k = 0; k < tag.size() && same; ++k)
      same = std::toupper(static_cast<unsigned char>(bytes[k])) == static_cast<unsigned char>(tag[k]);
    const char next = bytes[tag.size()];
    if (same && (next == ' ' || next == '>')) return true;
  }
  return false;
}

// Magic numbers are checked in a fixed order and the first match wins. An empty result means no
// signature was recognised.
std::string sniff(std::string_view b) {
  if (starts_with_bytes(b, "\x89PNG\r\n\x1A\n")) return "image/png";
  if (starts_with_bytes(b, "\xFF\xD8\xFF")) return "image/jpeg";
  // WebP needs 12 bytes: 'RIFF', a four-byte size, then 'WEBP'.
  if (b.size() >= 12 && starts_with_bytes(b, "RIFF") && b.substr(8, 4) == "WEBP") return "image/webp";
  if (starts_with_bytes(b, "GIF87a") || starts_with_bytes(b, "GIF89a")) return "image/gif";
  // The explicit length keeps the embedded zero bytes, where a plain literal conversion would stop
  // at the first zero.
  if (starts_with_bytes(b, std::string_view("\x00\x00\x01\x00", 4))) return "image/vnd.microsoft.icon";
  if (starts_with_bytes(b, "wOFF") || starts_with_bytes(b, "wOF2")) return "application/font-woff";
  if (starts_with_bytes(b, std::string_view("\x00\x01\x00\x00\x00", 5))) return "application/font-sfnt";
  if (starts_with_bytes(b, "OTTO")) return "application/font-sfnt";
  if (starts_with_bytes(b, "%PDF-")) return "application/pdf";
  if (starts_with_bytes(b, "<?xml")) return "text/xml";
  if (is_html_document(b)) return "text/html";
  return {};
}

std::string by_extension(std::string_view path) {
  const auto dot = path.rfind('.');
  // A path without any dot, such as '/CNAME', is typed text/html. So is any extension missing from
  // the table below.
  if (dot == std::string_view::npos) return "text/html";
  std::string ext(path.substr(dot + 1));
  // The extension is compared in lower case, so '.CSS' matches 'css'.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 16> kTypes = {{
      {"css", "text/css"}, {"less", "text/css"}, {"sass", "text/css"}, {"styl", "text/css"},
      {"csv", "text/csv"}, {"html", "text/html"}, {"ico", "image/vnd.microsoft.icon"},
      {"js", "text/javascript"}, {"mjs", "text/javascript"}, {"json", "application/json"},
      {"jsonld", "application/ld+json"}, {"mp4", "video/mp4"}, {"bin", "application/octet-stream"},
      {"rtf", "application/rtf"}, {"svg", "image/svg+xml"}, {"txt", "text/plain"}
  }};
  for (const auto& [e, type] : kTypes)
    if (ext == e) return std::string(type);
  return "text/html";
}

bool ends_with_svg(std::string_view path) {
  if (path.size() < 4) return false;
  std::string tail(path.substr(path.size() - 4));
  std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return std::tolower(c); });
  return tail == ".svg";
}

}  // namespace

std::string content_type_for(std::string_view requested_path, std::string_view bytes) {
  // SVG skips the sniffer because an SVG file may start with an XML declaration and would
  // otherwise be typed text/xml.
  if (!ends_with_svg(requested_path)) {
    std::string sniffed = sniff(bytes);
    // An empty or text/plain sniff result defers to the extension.
    if (!sniffed.empty() && sniffed != "text/plain") return sniffed;
  }
  return by_extension(requested_path);
}

AssetResponse serve_asset(const AssetTable& table, std::string_view uri) {
  AssetResponse r;
  const auto key = resolve_key(table, uri);
  const AssetEntry* entry = key ? table.find(*key) : nullptr;
  // An unknown key and a missing root page both end here as 404 with a plain-text body, and key
  // stays empty.
  if (entry == nullptr) {
    r.status = 404;
    r.content_type = "text/plain";
    r.body = Bytes(std::string_view("Not found"));
    return r;
  }
  auto body = table.decompress(*entry);
  // A failed decompression answers 500 instead of sending a partial body.
  if (!body) {
    r.status = 500;
    r.content_type = "text/plain";
    r.body = Bytes(std::string_view("Asset could not be decompressed"));
    return r;
  }
  r.body = std::move(*body);
  r.key = *key;
  // The type is judged by the requested path, not the resolved key. So '/about.txt' answered by
  // the root page is typed by its HTML bytes first.
  r.content_type = content_type_for(normalized_request_path(uri), r.body.view());
  return r;
}

}  // namespace tarvelon::assets
