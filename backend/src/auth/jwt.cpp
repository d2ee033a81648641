/*
 * Implements unpadded base64url and HS256 tokens using OpenSSL's HMAC. jwt_sign encodes a fixed
 * header and the dumped claims, joins them with a dot, and appends the encoded HMAC of that text.
 * jwt_verify reverses this: it splits the token on exactly two dots, decodes each part, requires
 * alg HS256, compares signatures with CRYPTO_memcmp, and only then parses the claims and checks
 * exp. Failures come back in JwtResult.error with claims left empty.
 */
#include "auth/jwt.hpp"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace auth {

namespace {
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

std::string hmac_sha256(std::string_view key, std::string_view data) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
       reinterpret_cast<const unsigned char*>(data.data()), data.size(), out, &len);
  return std::string(reinterpret_cast<char*>(out), len);
}
}  // namespace

std::string base64url_encode(std::string_view in) {
  std::string out;
  out.reserve((in.size() + 2) / 3 * 4);
  size_t i = 0;
  // Each pass turns three whole bytes into four characters. With 5 input bytes the loop runs once
  // (0+2<5), leaving i=3 for the tail.
  for (; i + 2 < in.size(); i += 3) {
    unsigned v = (unsigned char)in[i] << 16 | (unsigned char)in[i + 1] << 8 | (unsigned char)in[i + 2];
    out += kAlphabet[v >> 18 & 63];
    out += kAlphabet[v >> 12 & 63];
    out += kAlphabet[v >> 6 & 63];
    out += kAlphabet[v & 63];
  }
  // One leftover byte yields two characters and two leftover bytes yield three. No '=' padding is
  // added, so 5 bytes encode to 7 characters.
  if (i + 1 == in.size()) {
    unsigned v = (unsigned char)in[i] << 16;
    out += kAlphabet[v >> 18 & 63];
    out += kAlphabet[v >> 12 & 63];
  } else if (i + 2 == in.size()) {
    unsigned v = (unsigned char)in[i] << 16 | (unsigned char)in[i + 1] << 8;
    out += kAlphabet[v >> 18 & 63];
    out += kAlphabet[v >> 12 & 63];
    out += kAlphabet[v >> 6 & 63];
  }
  return out;
}

std::optional<std::string> base64url_decode(std::string_view in) {
  // A length of 4k+1 leaves a single 6-bit character, which cannot complete a byte.
  if (in.size() % 4 == 1) return std::nullopt;
  std::string out;
  unsigned buf = 0;
  int bits = 0;
  for (char c : in) {
    int v;
    if (c >= 'A' && c <= 'Z') v = c - 'A';
    else if (c >= 'a' && c <= 'z') v = c - 'a' + 26;
    else if (c >= '0' && c <= '9') v = c - '0' + 52;
    else if (c == '-') v = 62;
    else if (c == '_') v = 63;
    else return std::nullopt;
    buf = buf << 6 | v;
    bits += 6;
    // A byte is emitted as soon as 8 bits have accumulated. Older bits shift off the top of the
    // unsigned and are never read again.
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>(buf >> bits & 0xff);
    }
  }
  // leftover bits must be zero padding
  if (buf & ((1u << bits) - 1)) return std::nullopt;
  return out;
}

std::string jwt_sign(const nlohmann::json& claims, std::string_view secret) {
  // The static local encodes the header once, on the first call.
  static const std::string header = base64url_encode(R"({"alg":"HS256","typ":"JWT"})");
  std::string signing = header + "." + base64url_encode(claims.dump());
  return signing + "." + base64url_encode(hmac_sha256(secret, signing));
}

JwtResult jwt_verify(std::string_view token, std::string_view secret, long long now_s) {
  JwtResult r;
  auto d1 = token.find('.');
  // d2 stays npos when there is no first dot, so both cases fall into the malformed check.
  auto d2 = d1 == std::string_view::npos ? d1 : token.find('.', d1 + 1);
  if (d2 == std::string_view::npos || token.find('.', d2 + 1) != std::string_view::npos) {
    r.error = JwtError::malformed;
    return r;
  }
  auto header = base64url_decode(token.substr(0, d1));
  auto payload = base64url_decode(token.substr(d1 + 1, d2 - d1 - 1));
  auto sig = base64url_decode(token.substr(d2 + 1));
  if (!header || !payload || !sig) {
    r.error = JwtError::malformed;
    return r;
  }
  auto h = nlohmann::json::parse(*header, nullptr, false);
  if (!h.is_object() || h.value("alg", "") != "HS256") {
    r.error = JwtError::malformed;
    return r;
  }
  // The HMAC covers the header.payload text exactly as received, not a re-encoding, so any change
  // to those characters changes the expected signature.
  std::string expected = hmac_sha256(secret, token.substr(0, d2));
  if (sig->size() != expected.size() || CRYPTO_memcmp(sig->data(), expected.data(), expected.size()) != 0) {
    r.error = JwtError::bad_signature;
    return r;
  }
  // Claims are parsed only after the signature matches.
  auto claims = nlohmann::json::parse(*payload, nullptr, false);
  if (!claims.is_object()) {
    r.error = JwtError::malformed;
    return r;
  }
  auto exp = claims.find("exp");
  // A missing or non-numeric exp counts as expired. Otherwise exp must be strictly later than
  // now_s: with exp 100 and now_s 100, the token is expired.
  if (exp == claims.end() || !exp->is_number() || exp->get<double>() <= static_cast<double>(now_s)) {
    r.error = JwtError::expired;
    return r;
  }
  r.claims = std::move(claims);
  return r;
}

}  // namespace auth
