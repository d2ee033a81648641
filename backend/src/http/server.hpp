// The one HTTP server of tarvelon-backend (cpp-httplib). Route modules (auth, rest, and
// later the service API) register their handlers on the same httplib::Server through
// add_module(); the server itself owns CORS, the body size limit, JSON error bodies for
// every 4xx/5xx without one, the per-request log line and graceful shutdown.
#pragma once

#include <httplib.h>

#include <nlohmann/json.hpp>

#include <atomic>
#include <functional>
#include <string>

#include "http/settings.hpp"

namespace http {

using RouteModule = std::function<void(httplib::Server&)>;

class Server {
 public:
  explicit Server(Settings& settings);

  void add_module(const RouteModule& m) { m(srv_); }
  httplib::Server& raw() { return srv_; }

  // Binds (port 0 picks a free one and updates settings.port), prints
  // "listening on http://HOST:PORT", then serves until stop().
  bool run();
  void stop() { srv_.stop(); }

  bool origin_allowed(const std::string& origin) const;

 private:
  void add_cors(const httplib::Request& req, httplib::Response& res) const;

  Settings& settings_;
  httplib::Server srv_;
};

// JSON helpers shared by the route modules.
void send_json(httplib::Response& res, int status, const nlohmann::json& body);
void send_json_text(httplib::Response& res, int status, std::string body);
std::string client_address(const httplib::Request& req);
std::string bearer_token(const httplib::Request& req);

// Blocks SIGINT/SIGTERM in the calling thread (call before any thread starts) and starts a
// thread that runs on_signal once one arrives.
void install_shutdown_handler(std::function<void()> on_signal);

}  // namespace http
