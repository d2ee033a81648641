// tarvelon-backend: the local stand-in for the hosted backend, on one loopback port.
#include <malloc.h>

#include <cstdio>
#include <exception>
#include <iostream>
#include <stdexcept>
#include <string_view>

#include "api/api.hpp"
#include "auth/gate.hpp"
#include "auth/service.hpp"
#include "bank/loader.hpp"
#include "http/server.hpp"
#include "http/settings.hpp"
#include "rest/routes.hpp"
#include "store/store.hpp"

int main(int argc, char** argv) {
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
    // Question bank: `import FILE [--skip-bad-rows]` adds a teacher's items and exits; every start
    // writes the fixed seed bank (stable ids, imported rows untouched).
    namespace bank = tarvelon::bank;
    if (argc >= 2 && std::string_view(argv[1]) == "import") {
      if (argc < 3) {
        std::fprintf(stderr, "usage: %s import FILE.jsonl [--skip-bad-rows]\n", argv[0]);
        return 64;
      }
      const bool skip = argc >= 4 && std::string_view(argv[3]) == "--skip-bad-rows";
      auto rep = store.write([&](store::Db& db) { return bank::import_file(db.handle(), argv[2], skip, bank::Transaction::caller); });
      std::fputs(bank::describe(rep, argv[2]).c_str(), rep.applied ? stdout : stderr);
      return !rep.applied ? 1 : rep.errors.empty() ? 0 : 2;
    }
    auto seeded = store.write([](store::Db& db) { return bank::fill_seed_bank(db.handle(), bank::Transaction::caller); });
    if (!seeded.applied) throw std::runtime_error("question bank: " + seeded.errors.at(0).reason);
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
