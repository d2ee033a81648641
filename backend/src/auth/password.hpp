// Argon2id password hashes (libsodium) and random tokens.
#pragma once

#include <string>
#include <string_view>

namespace auth {

// Encoded "$argon2id$..." string, salt included.
std::string hash_password(std::string_view password);
bool verify_password(const std::string& encoded, std::string_view password);

// n random bytes, base64url without padding.
std::string random_token(size_t n = 32);
// Lowercase hex SHA-256; how refresh and confirmation tokens are kept at rest.
std::string sha256_hex(std::string_view data);
// Random version-4 UUID text.
std::string uuid_v4();

}  // namespace auth
