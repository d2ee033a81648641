// HS256 JSON Web Tokens.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace auth {

std::string base64url_encode(std::string_view bytes);
std::optional<std::string> base64url_decode(std::string_view text);

std::string jwt_sign(const nlohmann::json& claims, std::string_view secret);

enum class JwtError { none, malformed, bad_signature, expired };

struct JwtResult {
  JwtError error = JwtError::none;
  nlohmann::json claims;
};

// Checks the header (alg HS256 only), the signature in constant time, and `exp` against now_s.
JwtResult jwt_verify(std::string_view token, std::string_view secret, long long now_s);

}  // namespace auth
