/*
 * Wires the /auth/v1 HTTP endpoints to the auth Service. Every handler except verify and authorize
 * first lets the Gate check the public API key, then runs its work inside guarded, so a thrown
 * ApiError becomes a formatted error response and any other exception becomes a 500. Request
 * bodies pass through parse_body and str_field before reaching the Service. Endpoints that need a
 * signed-in user turn the bearer token into a Principal with require_user.
 */
#include <iostream>

#include "auth/service.hpp"
#include "http/server.hpp"

namespace auth {

using nlohmann::json;

namespace {

// Clients that announce API version 2024-01-01 or later get {code: <error code>, message};
// older ones the legacy {code: <status>, error_code, msg}.
void send_error(const httplib::Request& req, httplib::Response& res, int status, const std::string& code,
                const std::string& msg, const json& extra = nullptr) {
  std::string ver = req.get_header_value("X-Supabase-Api-Version");
  json body;
  // The header value is compared as a string, so date-formatted versions sort correctly; a request
  // without the header always gets the legacy shape.
  if (!ver.empty() && ver >= "2024-01-01") {
    res.set_header("X-Supabase-Api-Version", "2024-01-01");
    body = {{"code", code}, {"message", msg}};
  } else {
    body = {{"code", status}, {"error_code", code}, {"msg", msg}};
  }
  // Only the weak_password error carries its reasons object, which is added beside the code and
  // message in either shape.
  if (code == "weak_password" && !extra.is_null()) body["weak_password"] = extra;
  res.set_header("x-sb-error-code", code);
  http::send_json(res, status, body);
}

json parse_body(const httplib::Request& req, bool allow_empty = false) {
  if (req.body.empty() && allow_empty) return json::object();
  // With exceptions turned off, bad JSON comes back as a discarded value instead of throwing, and
  // is then mapped to a 400.
  json b = json::parse(req.body, nullptr, false);
  if (b.is_discarded())
    throw ApiError(400, "bad_json", "Could not parse request body as JSON: invalid JSON");
  if (!b.is_object()) throw ApiError(400, "bad_json", "Could not parse request body as JSON: expected an object");
  return b;
}

std::string str_field(const json& b, const char* key) {
  auto it = b.find(key);
  // A missing or null field reads as an empty string, so the Service's own empty-value checks
  // produce the answer; for example, a signup without email gets the "please provide your email"
  // error.
  if (it == b.end() || it->is_null()) return {};
  if (!it->is_string()) throw ApiError(400, "bad_json", std::string("Could not read field '") + key + "' as text");
  return it->get<std::string>();
}

// Runs a handler; turns ApiError into the service's answer and anything else into a 500.
template <class F>
void guarded(const httplib::Request& req, httplib::Response& res, F&& f) {
  try {
    f();
  } catch (const ApiError& e) {
    send_error(req, res, e.status, e.code, e.what(), e.extra);
  } catch (const std::exception& e) {
    std::cerr << "error: auth: " << e.what() << std::endl;
    send_error(req, res, 500, "unexpected_failure", "Unexpected failure, please check server logs for more information");
  }
}

Principal require_user(const Gate& gate, const httplib::Request& req) {
  Principal p;
  switch (gate.resolve(req, p)) {
    case TokenState::user:
      return p;
    case TokenState::anon:
      throw ApiError(401, "no_authorization", "This endpoint requires a valid Bearer token");
    case TokenState::expired:
      throw ApiError(403, "bad_jwt", "invalid JWT: unable to parse or verify signature, token has invalid claims: token is expired");
    // Any other token state, such as a bad signature, gets the generic signature message.
    default:
      throw ApiError(403, "bad_jwt", "invalid JWT: unable to parse or verify signature, signature is invalid");
  }
}

}  // namespace

// The handlers capture svc and gate by reference, so both must outlive the server's request
// handling.
void register_routes(httplib::Server& srv, Service& svc, const Gate& gate) {
  srv.Post("/auth/v1/signup", [&](const httplib::Request& req, httplib::Response& res) {
    if (!gate.check_apikey(req, res)) return;
    guarded(req, res, [&] {
      json b = parse_body(req);
      // Metadata is taken only when data is an object; anything else becomes an empty object.
      json data = b.contains("data") && b["data"].is_object() ? b["data"] : json::object();
      std::string redirect = req.has_param("redirect_to") ? req.get_param_value("redirect_to") : "";
      http::send_json(res, 200,
                      svc.signup(str_field(b, "email"), str_field(b, "password"), data, redirect,
                                 http::client_address(req)));
    });
  });

  srv.Post("/auth/v1/token", [&](const httplib::Request& req, httplib::Response& res) {
    if (!gate.check_apikey(req, res)) return;
    guarded(req, res, [&] {
      std::string grant = req.has_param("grant_type") ? req.get_param_value("grant_type") : "";
      if (grant == "password") {
        json b = parse_body(req);
        // A body naming only a phone is refused here, instead of failing later as a missing
        // e-mail.
        if (b.contains("phone") && !b.contains("email"))
          throw ApiError(400, "phone_provider_disabled", "Phone logins are disabled");
        http::send_json(res, 200,
                        svc.password_grant(str_field(b, "email"), str_field(b, "password"),
                                           http::client_address(req)));
      } else if (grant == "refresh_token") {
        json b = parse_body(req);
        http::send_json(res, 200, svc.refresh_grant(str_field(b, "refresh_token")));
      } else {
        // grant_type comes from the query string; a missing or unknown value ends up here.
        throw ApiError(400, "validation_failed", "unsupported_grant_type");
      }
    });
  });

  srv.Get("/auth/v1/user", [&](const httplib::Request& req, httplib::Response& res) {
    if (!gate.check_apikey(req, res)) return;
    guarded(req, res, [&] { http::send_json(res, 200, svc.get_user(require_user(gate, req))); });
  });

  srv.Put("/auth/v1/user", [&](const httplib::Request& req, httplib::Response& res) {
    if (!gate.check_apikey(req, res)) return;
    guarded(req, res, [&] {
      Principal p = require_user(gate, req);
      http::send_json(res, 200, svc.update_user(p, parse_body(req)));
    });
  });

  srv.Post("/auth/v1/logout", [&](const httplib::Request& req, httplib::Response& res) {
    if (!gate.check_apikey(req, res)) return;
    guarded(req, res, [&] {
      Principal p = require_user(gate, req);
      // With no scope parameter, every session of the user is ended.
      std::string scope = req.has_param("scope") ? req.get_param_value("scope") : "global";
      if (scope != "global" && scope != "local" && scope != "others")
        throw ApiError(400, "validation_failed", "Unsupported scope " + scope);
      svc.logout(p, scope);
      // Success answers 204 with an empty body.
      res.status = 204;
    });
  });

  // Browser navigations from a mail or a sign-in button: no public key comes with them.
  srv.Get("/auth/v1/verify", [&](const httplib::Request& req, httplib::Response& res) {
    guarded(req, res, [&] {
      auto param = [&](const char* k) { return req.has_param(k) ? req.get_param_value(k) : std::string(); };
      // Status 303 makes the browser follow with a GET; the Service's target carries either the
      // tokens or the error in the URL fragment.
      res.set_redirect(svc.verify(param("token"), param("type"), param("redirect_to")), 303);
    });
  });

  srv.Get("/auth/v1/authorize", [&](const httplib::Request& req, httplib::Response& res) {
    // No outside identity provider is configured locally; the hosted service answers so too.
    send_error(req, res, 400, "validation_failed", "Unsupported provider: provider is not enabled");
  });

  srv.Get("/auth/v1/settings", [&](const httplib::Request& req, httplib::Response& res) {
    if (!gate.check_apikey(req, res)) return;
    // mailer_autoconfirm mirrors the configured setting, which also decides whether signup returns
    // a session at once.
    http::send_json(res, 200,
                    {{"external", {{"email", true}, {"phone", false}, {"google", false}, {"anonymous_users", false}}},
                     {"disable_signup", false},
                     {"mailer_autoconfirm", gate.settings().autoconfirm},
                     {"phone_autoconfirm", false},
                     {"sms_provider", ""},
                     {"saml_enabled", false}});
  });
}

}  // namespace auth
