// tarvelon-serve: the embedded asset table over loopback HTTP, for browsers and end-to-end tests.
#include <httplib.h>

#include <csignal>
#include <memory>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "assets/asset_service.hpp"

namespace {

httplib::Server* g_server = nullptr;

void stop(int) {
  if (g_server != nullptr) g_server->stop();
}

std::string env_or(const char* name, const char* fallback) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0' ? v : fallback;
}

}  // namespace

int main() {
  const std::string host = env_or("TARVELON_SERVE_BIND", "127.0.0.1");
  const std::string port_text = env_or("TARVELON_SERVE_PORT", "8080");
  char* end = nullptr;
  const long port = std::strtol(port_text.c_str(), &end, 10);
  if (end == port_text.c_str() || *end != '\0' || port < 0 || port > 65535) {
    std::fprintf(stderr, "tarvelon-serve: TARVELON_SERVE_PORT is not a port number: %s\n", port_text.c_str());
    return 2;
  }
  tarvelon::assets::tune_allocator_for_responses();
  const auto& table = tarvelon::assets::embedded_assets();

  httplib::Server server;
  // httplib answers HEAD through the GET handler and drops the body itself.
  server.Get(R"(.*)", [&](const httplib::Request& req, httplib::Response& res) {
    // The raw target, not httplib's decoded path: the asset service does its own decoding.
    auto r = tarvelon::assets::serve_asset(table, req.target.empty() ? req.path : req.target);
    res.status = r.status;
    // A sized content provider goes out as it is: httplib would otherwise re-compress every
    // text body with Brotli per request, which costs far more than the table's own decoding.
    const std::size_t size = r.body.size();
    auto body = std::make_shared<tarvelon::assets::Bytes>(std::move(r.body));
    res.set_content_provider(size, r.content_type.c_str(),
                             [body](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                               return sink.write(body->data() + offset, length);
                             });
  });

  g_server = &server;
  std::signal(SIGINT, stop);
  std::signal(SIGTERM, stop);
  int bound = static_cast<int>(port);
  if (port == 0) bound = server.bind_to_any_port(host.c_str());
  else if (!server.bind_to_port(host.c_str(), bound)) bound = -1;
  if (bound <= 0) {
    std::fprintf(stderr, "tarvelon-serve: cannot listen on %s:%ld\n", host.c_str(), port);
    return 1;
  }
  std::printf("listening on http://%s:%d\n", host.c_str(), bound);
  std::fflush(stdout);
  return server.listen_after_bind() ? 0 : 1;
}
