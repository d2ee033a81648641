// Backend settings, all from the environment (see ARCHITECTURE.md "Settings").
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace http {

struct Settings {
  std::string bind = "127.0.0.1";
  int port = 54321;
  std::filesystem::path data_dir;
  std::string anon_key = "tarvelon-local-anon-key";  // public client key, not a secret
  std::string jwt_secret;
  bool autoconfirm = true;
  std::vector<std::string> allowed_origins;
  std::optional<std::string> director_secret;
  std::size_t max_body_bytes = 4u << 20;
  int access_token_ttl_s = 3600;
  int threads = 32;

  // Reads TARVELON_*; makes the data folder and, when no secret is set, the 0600 secret file.
  static Settings from_env();
  // "http://HOST:PORT" with the port actually bound.
  std::string base_url() const;
};

std::vector<std::string> split_list(const std::string& s);

}  // namespace http
