/*
 * Builds the single httplib server: the constructor sets the thread pool, size and timeout limits
 * and installs the pre-routing, error, exception and logger hooks that route modules' handlers
 * then run within. A request first meets the pre-routing hook, which stamps a per-thread start
 * time, rejects disallowed origins and answers preflights; the routed handler runs next; the error
 * hook fills in a JSON body for error replies that have none; the logger then prints one line with
 * the elapsed time. install_shutdown_handler turns SIGINT or SIGTERM into a callback on its own
 * thread.
 */
#include "http/server.hpp"

#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <thread>

namespace http {

namespace {
// Per-thread, so the pre-routing hook and the logger can share the start time without locking; the
// logger clears t_started, making it print "-" when no start time was stamped since the last line.
thread_local std::chrono::steady_clock::time_point t_start;
thread_local bool t_started = false;
// Serializes stderr writes from the logger and exception handler so lines from worker threads do
// not interleave.
std::mutex g_log_mu;

// Sent on a preflight only when the browser names no headers of its own.
const char* kAllowHeaders =
    "authorization, apikey, content-type, accept, accept-profile, content-profile, prefer, range, "
    "x-client-info, x-supabase-api-version, x-retry-count, x-director-secret";
const char* kExposeHeaders = "Content-Range, Content-Location, X-Supabase-Api-Version, x-sb-error-code";

std::string status_text(int status) {
  switch (status) {
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 411: return "Length Required";
    case 413: return "Payload Too Large";
    case 414: return "URI Too Long";
    case 415: return "Unsupported Media Type";
    case 416: return "Range Not Satisfiable";
    case 429: return "Too Many Requests";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    // Unlisted codes get a generic text: 418 gives "Request Error", 502 gives "Server Error".
    default: return status >= 500 ? "Server Error" : "Request Error";
  }
}
}  // namespace

void send_json_text(httplib::Response& res, int status, std::string body) {
  res.status = status;
  res.set_content(std::move(body), "application/json; charset=utf-8");
}

void send_json(httplib::Response& res, int status, const nlohmann::json& body) {
  // The replace handler substitutes invalid UTF-8 in strings instead of throwing during dump.
  send_json_text(res, status, body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

std::string client_address(const httplib::Request& req) { return req.remote_addr; }

std::string bearer_token(const httplib::Request& req) {
  auto h = req.get_header_value("Authorization");
  // Requires more than the seven prefix characters, so a bare "Bearer " yields empty; extra spaces
  // are skipped, so "Bearer   abc" gives "abc".
  if (h.size() > 7 && (h.compare(0, 7, "Bearer ") == 0 || h.compare(0, 7, "bearer ") == 0)) {
    auto t = h.substr(7);
    auto b = t.find_first_not_of(' ');
    return b == std::string::npos ? std::string() : t.substr(b);
  }
  return {};
}

Server::Server(Settings& settings) : settings_(settings) {
  int threads = settings_.threads;
  srv_.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  srv_.set_payload_max_length(settings_.max_body_bytes);
  // headers and body leave in separate writes: without this, Nagle holds the body ~40 ms
  srv_.set_tcp_nodelay(true);
  srv_.set_keep_alive_max_count(1000);
  srv_.set_keep_alive_timeout(5);
  srv_.set_read_timeout(10, 0);
  srv_.set_write_timeout(10, 0);

  srv_.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
    t_start = std::chrono::steady_clock::now();
    t_started = true;
    auto origin = req.get_header_value("Origin");
    // Requests without an Origin header pass on; a disallowed origin gets 403 without CORS
    // headers, so the browser cannot read the reply.
    if (!origin.empty() && !origin_allowed(origin)) {
      // A browser page of another origin gets nothing, and its simple requests change nothing.
      send_json(res, 403, {{"message", "origin not allowed"}});
      return httplib::Server::HandlerResponse::Handled;
    }
    add_cors(req, res);
    // Preflight answered here; Max-Age 86400 lets the browser cache it for one day.
    if (req.method == "OPTIONS") {
      res.status = 204;
      res.set_header("Access-Control-Allow-Methods", "GET, HEAD, POST, PUT, PATCH, DELETE, OPTIONS");
      auto asked = req.get_header_value("Access-Control-Request-Headers");
      res.set_header("Access-Control-Allow-Headers", asked.empty() ? kAllowHeaders : asked.c_str());
      res.set_header("Access-Control-Max-Age", "86400");
      return httplib::Server::HandlerResponse::Handled;
    }
    return httplib::Server::HandlerResponse::Unhandled;
  });

  srv_.set_error_handler(httplib::Server::HandlerWithResponse([this](const httplib::Request& req,
                                                                     httplib::Response& res) {
    // Reached for unrouted paths, for 413 before routing, and for handler replies >= 400.
    if (res.get_header_value("Access-Control-Allow-Origin").empty() && res.status != 403) add_cors(req, res);
    // A body written by a handler is kept as is.
    if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
    int st = res.status;
    nlohmann::json body;
    if (st == 413)
      body = {{"code", st}, {"error_code", "request_too_large"}, {"msg", "Request body too large"},
              {"message", "Request body too large"}};
    else
      body = {{"code", st}, {"error_code", st == 404 ? "not_found" : "request_failed"},
              {"msg", status_text(st)}, {"message", status_text(st)}};
    send_json(res, st, body);
    return httplib::Server::HandlerResponse::Handled;
  }));

  // Non-standard exceptions are logged as "unknown"; the client always gets the same generic 500
  // body, never the exception text.
  srv_.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr ep) {
    std::string what = "unknown";
    try {
      if (ep) std::rethrow_exception(ep);
    } catch (const std::exception& e) {
      what = e.what();
    } catch (...) {
    }
    {
      std::lock_guard<std::mutex> g(g_log_mu);
      std::cerr << "error: unhandled exception: " << what << std::endl;
    }
    send_json(res, 500,
              {{"code", 500}, {"error_code", "unexpected_failure"}, {"msg", "Internal Server Error"},
               {"message", "Internal Server Error"}});
  });

  srv_.set_logger([](const httplib::Request& req, const httplib::Response& res) {
    // Path only: query strings and bodies can carry addresses and tokens.
    char ms[32] = "-";
    if (t_started) {
      auto us = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t_start)
                    .count();
      // Microseconds shown as milliseconds with two decimals: 1534 gives "1.53ms".
      std::snprintf(ms, sizeof ms, "%.2fms", us / 1000.0);
      t_started = false;
    }
    std::lock_guard<std::mutex> g(g_log_mu);
    std::fprintf(stderr, "%s %s %s %d %zu %s\n", req.remote_addr.c_str(), req.method.c_str(), req.path.c_str(),
                 res.status, res.body.size(), ms);
  });

  srv_.Get("/health", [](const httplib::Request&, httplib::Response& res) {
    send_json(res, 200, {{"status", "ok"}});
  });
}

// Exact string match, so a trailing slash or different letter case makes an origin differ.
bool Server::origin_allowed(const std::string& origin) const {
  return std::find(settings_.allowed_origins.begin(), settings_.allowed_origins.end(), origin) !=
         settings_.allowed_origins.end();
}

void Server::add_cors(const httplib::Request& req, httplib::Response& res) const {
  auto origin = req.get_header_value("Origin");
  if (origin.empty() || !origin_allowed(origin)) return;
  res.set_header("Access-Control-Allow-Origin", origin);
  res.set_header("Access-Control-Allow-Credentials", "true");
  res.set_header("Access-Control-Expose-Headers", kExposeHeaders);
  // The allow-origin value depends on the request's Origin, so caches must key on it.
  res.set_header("Vary", "Origin");
}

// Returns false when binding fails; after binding, the chosen port is written back so base_url
// reports it, and listen_after_bind blocks until stop().
bool Server::run() {
  int port = settings_.port;
  if (port == 0) {
    port = srv_.bind_to_any_port(settings_.bind);
    if (port < 0) return false;
  } else if (!srv_.bind_to_port(settings_.bind, port)) {
    return false;
  }
  settings_.port = port;
  std::printf("listening on %s\n", settings_.base_url().c_str());
  std::fflush(stdout);
  return srv_.listen_after_bind();
}

void install_shutdown_handler(std::function<void()> on_signal) {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  // Threads created later inherit this mask, leaving sigwait below as the receiver of these
  // signals.
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  // Writing to a closed socket then fails with an error instead of ending the process.
  signal(SIGPIPE, SIG_IGN);
  // The thread is detached and waits once, so on_signal runs at most once.
  std::thread([set, on_signal = std::move(on_signal)] {
    int sig = 0;
    sigwait(&set, &sig);
    on_signal();
  }).detach();
}

}  // namespace http
