// A real backend on loopback for the tests: temp store, the /api/ module (and /auth/v1 for
// sign-ins), a small question bank, and helpers to call it.
#pragma once

#include <httplib.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>

#include "ai/tutor.hpp"
#include "auth/gate.hpp"
#include "auth/service.hpp"
#include "bank/item.hpp"
#include "http/server.hpp"
#include "http/settings.hpp"
#include "store/store.hpp"

namespace apitest {

using nlohmann::json;

struct Reply {
  int status = 0;
  json body;
  std::string raw;
  httplib::Headers headers;
};

class Backend {
 public:
  // tutor: null for the built-in one
  explicit Backend(std::optional<std::string> director_secret = std::nullopt,
                   std::shared_ptr<ai::Tutor> tutor = nullptr);
  ~Backend();

  Reply get(const std::string& path, const httplib::Headers& h = {});
  Reply post(const std::string& path, const json& body, const httplib::Headers& h = {});
  Reply post_raw(const std::string& path, const std::string& body, const httplib::Headers& h = {});

  void add_items(const std::vector<tarvelon::bank::Item>& items);
  // A confirmed account and a signed-in session: {user id, access token}.
  std::pair<std::string, std::string> sign_up_and_in(const std::string& email, const std::string& password);
  // One saved result row; returns its id.
  long long add_result(const std::string& user_id, const json& row);
  long long count(const std::string& sql_count, const std::string& bind);

  http::Settings settings;
  std::unique_ptr<store::Store> store;
  std::unique_ptr<auth::Gate> gate;
  std::unique_ptr<auth::Service> auth;

 private:
  std::filesystem::path dir_;
  std::unique_ptr<http::Server> server_;
  std::thread thread_;
};

// A small hand-written bank: every domain and difficulty the tests filter on.
std::vector<tarvelon::bank::Item> fixture_items();

}  // namespace apitest
