/*
 * Decides who is calling for each request. check_apikey takes the key from the apikey header,
 * falling back to the query parameter, and compares it with the configured public key, writing a
 * 401 JSON body when it is missing or different. resolve then reads the bearer token. An absent
 * token, or one equal to the public key, means anonymous. Any other token must verify against the
 * JWT secret at the current second and carry role "authenticated" and a string sub to become a
 * user.
 */
#include "auth/gate.hpp"

#include <sodium.h>

#include <chrono>

#include "auth/jwt.hpp"
#include "http/server.hpp"

namespace auth {

namespace {
// The length check comes first because sodium_memcmp compares a fixed byte count; unequal lengths
// return false without touching the contents.
bool same(const std::string& a, const std::string& b) {
  return a.size() == b.size() && sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}
}  // namespace

bool Gate::check_apikey(const httplib::Request& req, httplib::Response& res) const {
  std::string key = req.get_header_value("apikey");
  if (key.empty() && req.has_param("apikey")) key = req.get_param_value("apikey");
  if (key.empty()) {
    http::send_json(res, 401,
                    {{"message", "No API key found in request"},
                     {"hint", "No `apikey` request header or url param was found."}});
    return false;
  }
  if (!same(key, s_.anon_key)) {
    http::send_json(res, 401,
                    {{"message", "Invalid API key"},
                     {"hint", "Double check your Supabase `anon` or `service_role` API key."}});
    return false;
  }
  return true;
}

TokenState Gate::resolve(const httplib::Request& req, Principal& out) const {
  // Resetting first means every non-user return leaves an unauthenticated, empty Principal.
  out = Principal{};
  std::string tok = http::bearer_token(req);
  if (tok.empty() || same(tok, s_.anon_key)) return TokenState::anon;
  auto now = std::chrono::duration_cast<std::chrono::seconds>(
                 std::chrono::system_clock::now().time_since_epoch())
                 .count();
  auto r = jwt_verify(tok, s_.jwt_secret, now);
  if (r.error == JwtError::expired) return TokenState::expired;
  if (r.error != JwtError::none) return TokenState::invalid;
  // A correctly signed, unexpired token with any other role, or without a string sub, is still
  // reported as invalid.
  if (r.claims.value("role", "") != "authenticated" || !r.claims.contains("sub") ||
      !r.claims["sub"].is_string())
    return TokenState::invalid;
  out.authenticated = true;
  out.user_id = r.claims["sub"].get<std::string>();
  out.session_id = r.claims.value("session_id", "");
  out.claims = std::move(r.claims);
  return TokenState::user;
}

}  // namespace auth
