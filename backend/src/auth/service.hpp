// Accounts, sessions and tokens behind /auth/v1.
#pragma once

#include <httplib.h>

#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>
#include <string>

#include "auth/gate.hpp"
#include "auth/rate_limit.hpp"
#include "http/settings.hpp"
#include "store/store.hpp"

namespace auth {

// An error the hosted auth service would answer: HTTP status, its error code and message.
struct ApiError : std::runtime_error {
  // HTTP status of the answer, for example 400, 403, 422 or 429.
  int status;
  // Machine-readable error code, also sent in the x-sb-error-code header.
  std::string code;
  // Extra detail; send_error forwards it only for weak_password, where it holds the reasons.
  nlohmann::json extra;
  ApiError(int st, std::string c, const std::string& msg, nlohmann::json x = nullptr)
      : std::runtime_error(msg), status(st), code(std::move(c)), extra(std::move(x)) {}
};

bool valid_email(const std::string& email);

// Holds references to the store and the settings, so both must outlive it. The two limiters are
// shared across requests and guard the password grant.
class Service {
 public:
  Service(store::Store& st, const http::Settings& s);

  nlohmann::json signup(const std::string& email, const std::string& password, const nlohmann::json& data,
                        const std::string& redirect_to, const std::string& ip);
  nlohmann::json password_grant(const std::string& email, const std::string& password, const std::string& ip);
  nlohmann::json refresh_grant(const std::string& refresh_token);
  nlohmann::json get_user(const Principal& p);
  nlohmann::json update_user(const Principal& p, const nlohmann::json& body);
  void logout(const Principal& p, const std::string& scope);
  // Confirms a sign-up; returns where to send the browser.
  std::string verify(const std::string& token, const std::string& type, const std::string& redirect_to);
  // Returns wanted when its origin is one of the allowed origins, else a fallback page of this
  // service; send_confirmation and verify pass every redirect through it.
  std::string safe_redirect(const std::string& wanted) const;

 private:
  struct UserRow;
  // where_col is pasted into the SQL text, so only fixed column names may be passed.
  std::optional<UserRow> load_user(store::Db& db, const std::string& where_col, const std::string& v);
  nlohmann::json user_json(const UserRow& u) const;
  nlohmann::json issue_session(store::Db& db, const UserRow& u, const std::string& session_id,
                               const std::string& amr_method);
  void send_confirmation(store::Db& db, const UserRow& u, const std::string& redirect_to);
  void check_password_strength(const std::string& pw) const;

  store::Store& st_;
  const http::Settings& s_;
  FailureLimiter by_email_;
  FailureLimiter by_ip_;
  // Hash of a random secret, checked against when the e-mail is unknown.
  std::string dummy_hash_;
};

// Registers /auth/v1/* on the server.
void register_routes(httplib::Server& srv, Service& svc, const Gate& gate);

}  // namespace auth
