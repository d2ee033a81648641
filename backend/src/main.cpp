// tarvelon-backend: the local stand-in for the hosted backend, on one loopback port.
#include <malloc.h>

#include <cstdio>
#include <exception>
#include <iostream>

#include "api/api.hpp"
#include "auth/gate.hpp"
#include "auth/service.hpp"
#include "http/server.hpp"
#include "http/settings.hpp"
#include "rest/routes.hpp"
#include "store/store.hpp"

int main() {
  // Reply bodies of ~100 KiB would otherwise be mmap'd and unmapped per request, and each
  // unmap stalls every thread of the process.
  mallopt(M_MMAP_THRESHOLD, 16 << 20);
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
  try {
    http::Settings settings = http::Settings::from_env();
    http::Server* running = nullptr;
    http::install_shutdown_handler([&running] {
      if (running) running->stop();
    });

    store::Store store(settings.data_dir);
    auth::Gate gate(settings);
    auth::Service auth_service(store, settings);
    rest::Handler rest_handler(store, gate);

    http::Server server(settings);
    server.add_module([&](httplib::Server& s) { auth::register_routes(s, auth_service, gate); });
    server.add_module([&](httplib::Server& s) { rest::register_routes(s, rest_handler); });
    server.add_module(api::module(store, settings, gate));
    running = &server;

    if (!server.run()) {
      std::fprintf(stderr, "error: cannot listen on %s:%d\n", settings.bind.c_str(), settings.port);
      return 1;
    }
    std::fprintf(stderr, "stopped\n");
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "error: %s\n", e.what());
    return 1;
  }
}
