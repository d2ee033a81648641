#include "table_builder.hpp"

#include <brotli/encode.h>
#include <openssl/evp.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "assets/perfect_hash.hpp"

namespace fs = std::filesystem;

namespace tarvelon::assets {

AssetTable BuiltTable::view() const {
  view_entries_.clear();
  for (const auto& e : slots)
    view_entries_.push_back({e.key.data(), static_cast<std::uint32_t>(e.key.size()), e.offset, e.stored_size, e.raw_size});
  view_hashes_.assign(script_hashes.begin(), script_hashes.end());
  return AssetTable(view_entries_, displacement, reinterpret_cast<const std::uint8_t*>(blob.data()), view_hashes_);
}

std::string sha256_bytes(std::string_view data) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  if (EVP_Digest(data.data(), data.size(), digest, &len, EVP_sha256(), nullptr) != 1)
    throw std::runtime_error("SHA-256 failed");
  return std::string(reinterpret_cast<char*>(digest), len);
}

std::string base64(std::string_view data) {
  std::string out(4 * ((data.size() + 2) / 3) + 1, '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
  out.resize(static_cast<std::size_t>(n));
  return out;
}

std::string script_hash(std::string_view data) { return "'sha256-" + base64(sha256_bytes(data)) + "'"; }

namespace {

std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + p.string());
  std::ostringstream ss;
  ss << in.rdbuf();
  return std::move(ss).str();
}

void write_if_changed(const fs::path& p, const std::string& content) {
  std::error_code ec;
  if (fs::exists(p, ec) && fs::file_size(p, ec) == content.size() && read_file(p) == content) return;
  const fs::path tmp = p.string() + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    if (!out) throw std::runtime_error("cannot write " + tmp.string());
  }
  fs::rename(tmp, p);
}

std::string hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out.push_back(kDigits[c >> 4]);
    out.push_back(kDigits[c & 15]);
  }
  return out;
}

std::string compress(std::string_view raw, int quality) {
  std::size_t size = BrotliEncoderMaxCompressedSize(raw.size());
  if (size == 0) size = raw.size() + 1024;
  std::string out(size, '\0');
  if (!BrotliEncoderCompress(quality, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, raw.size(),
                             reinterpret_cast<const std::uint8_t*>(raw.data()), &size,
                             reinterpret_cast<std::uint8_t*>(out.data())))
    throw std::runtime_error("Brotli compression failed");
  out.resize(size);
  return out;
}

std::string compress_cached(std::string_view raw, const std::string& digest, const BuildOptions& options) {
  if (options.cache_dir.empty()) return compress(raw, options.quality);
  const fs::path cached = options.cache_dir / (hex(digest) + ".q" + std::to_string(options.quality) + ".br");
  std::error_code ec;
  if (fs::exists(cached, ec)) return read_file(cached);
  std::string out = compress(raw, options.quality);
  fs::create_directories(options.cache_dir, ec);
  write_if_changed(cached, out);
  return out;
}

std::string c_string_literal(std::string_view s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out.push_back('\\');
      out.push_back(static_cast<char>(c));
    } else if (c < 0x20 || c >= 0x7f || c == '?') {
      // Octal escapes keep non-ASCII keys byte-exact and avoid trigraphs.
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\%03o", c);
      out += buf;
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
  return out + "\"";
}

}  // namespace

BuiltTable build_table(const fs::path& export_dir, const BuildOptions& options) {
  if (!fs::is_directory(export_dir)) throw std::runtime_error("export folder not found: " + export_dir.string());
  std::vector<std::pair<std::string, fs::path>> files;
  for (const auto& item : fs::recursive_directory_iterator(export_dir)) {
    if (!item.is_regular_file()) continue;
    std::string key = "/" + fs::relative(item.path(), export_dir).generic_string();
    files.emplace_back(std::move(key), item.path());
  }
  std::sort(files.begin(), files.end());
  if (files.size() > UINT32_MAX / 2) throw std::runtime_error("too many files");

  std::vector<std::string> keys;
  std::vector<BuiltEntry> by_key;
  std::map<std::string, std::pair<std::uint32_t, std::uint32_t>> stored;  // digest -> offset, size
  BuiltTable table;
  for (const auto& [key, path] : files) {
    const std::string raw = read_file(path);
    const std::string digest = sha256_bytes(raw);
    auto it = stored.find(digest);
    if (it == stored.end()) {
      const std::string body = compress_cached(raw, digest, options);
      if (table.blob.size() + body.size() > UINT32_MAX) throw std::runtime_error("asset blob exceeds 4 GiB");
      it = stored.emplace(digest, std::pair{static_cast<std::uint32_t>(table.blob.size()),
                                            static_cast<std::uint32_t>(body.size())}).first;
      table.blob += body;
    }
    by_key.push_back({key, it->second.first, it->second.second, static_cast<std::uint32_t>(raw.size())});
    keys.push_back(key);
    if (key.size() >= 3 && key.compare(key.size() - 3, 3, ".js") == 0) table.script_hashes.push_back(script_hash(raw));
  }
  table.unique_bodies = stored.size();

  auto ph = build_perfect_hash(keys);
  if (!ph) throw std::runtime_error("no perfect hash found for the key set");
  table.displacement = std::move(ph->displacement);
  table.slots.resize(table.displacement.size());
  for (std::size_t slot = 0; slot < ph->slot_to_key.size(); ++slot)
    if (ph->slot_to_key[slot] != UINT32_MAX) table.slots[slot] = by_key[ph->slot_to_key[slot]];
  return table;
}

void write_table_sources(const BuiltTable& table, const fs::path& out_dir) {
  fs::create_directories(out_dir);
  const fs::path bin = fs::absolute(out_dir / "assets.bin");
  write_if_changed(bin, table.blob);

  std::string s;
  s += "# Generated by tarvelon-assets-build. The compressed bodies are linked as data, not compiled.\n";
  s += "  .section .rodata\n  .balign 16\n  .globl tarvelon_asset_blob\ntarvelon_asset_blob:\n";
  s += "  .incbin " + c_string_literal(bin.string()) + "\n  .byte 0\n";
  s += "  .section .note.GNU-stack,\"\",@progbits\n";
  write_if_changed(out_dir / "assets_blob.S", s);

  std::ostringstream c;
  c << "// Generated by tarvelon-assets-build; do not edit.\n"
    << "#include <array>\n#include <cstdint>\n#include <string_view>\n#include \"assets/asset_table.hpp\"\n\n"
    << "extern \"C\" const std::uint8_t tarvelon_asset_blob[];\n\nnamespace {\n"
    << "using tarvelon::assets::AssetEntry;\n"
    << "constexpr AssetEntry kSlots[] = {\n";
  for (const auto& e : table.slots)
    c << "  {" << c_string_literal(e.key) << ", " << e.key.size() << "u, " << e.offset << "u, " << e.stored_size
      << "u, " << e.raw_size << "u},\n";
  c << "};\nconstexpr std::int32_t kDisplacement[] = {";
  for (std::size_t i = 0; i < table.displacement.size(); ++i) c << (i % 16 ? " " : "\n  ") << table.displacement[i] << ",";
  c << "\n};\nconstexpr std::string_view kScriptHashes[] = {\n";
  for (const auto& h : table.script_hashes) c << "  " << c_string_literal(h) << ",\n";
  if (table.script_hashes.empty()) c << "  {},\n";
  c << "};\n}  // namespace\n\nnamespace tarvelon::assets {\n"
    << "const AssetTable& embedded_assets() {\n"
    << "  static const AssetTable table(kSlots, kDisplacement, tarvelon_asset_blob, std::span(kScriptHashes, "
    << table.script_hashes.size() << "));\n  return table;\n}\n}  // namespace tarvelon::assets\n";
  write_if_changed(out_dir / "assets_index.cpp", c.str());
}

}  // namespace tarvelon::assets
