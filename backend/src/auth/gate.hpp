// Who is calling: the public key check every request needs, and the bearer token's subject.
#pragma once

#include <httplib.h>

#include <nlohmann/json.hpp>

#include <string>

#include "http/settings.hpp"

namespace auth {

struct Principal {
  bool authenticated = false;  // false: the anonymous role (public key only)
  std::string user_id;
  std::string session_id;
  nlohmann::json claims;
};

enum class TokenState { anon, user, expired, invalid };

class Gate {
 public:
  explicit Gate(const http::Settings& s) : s_(s) {}

  // false when the public key is missing or wrong; the gateway's 401 is then written to res.
  bool check_apikey(const httplib::Request& req, httplib::Response& res) const;
  // No bearer or the public key as bearer: anon. A valid access token: user.
  TokenState resolve(const httplib::Request& req, Principal& out) const;

  const http::Settings& settings() const { return s_; }

 private:
  const http::Settings& s_;
};

}  // namespace auth
