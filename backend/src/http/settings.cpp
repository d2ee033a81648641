/*
 * Builds the backend's Settings from environment variables, starting from the struct's defaults
 * and overriding each field whose variable is set and non-empty. from_env resolves the data folder
 * first and creates it with owner-only permissions. Only then does it read or create the signing
 * secret file inside that folder, so that order must stay. split_list turns a comma list into
 * trimmed items and is also used for request header values.
 */
#include "http/settings.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <sodium.h>

namespace http {

namespace {
// An unset variable and an empty one are treated alike, so `VAR=` falls back to the default.
std::optional<std::string> env(const char* k) {
  const char* v = std::getenv(k);
  if (!v || !*v) return std::nullopt;
  return std::string(v);
}

// Reuses the file's first line when it has at least 32 characters. Otherwise it makes 48 random
// bytes, hex-encodes them to 96 characters and overwrites the file with them plus a newline.
std::string load_or_make_secret(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string s;
  if (in && std::getline(in, s) && s.size() >= 32) return s;
  if (sodium_init() < 0) throw std::runtime_error("libsodium init failed");
  unsigned char raw[48];
  randombytes_buf(raw, sizeof raw);
  // Two hex characters per byte plus the terminating NUL: 97 bytes.
  char hex[sizeof raw * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, raw, sizeof raw);
  s = hex;
  // The 0600 mode only applies when the file is created, so the following fchmod also tightens a
  // file that already existed.
  int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) throw std::runtime_error("cannot write " + file.string());
  ::fchmod(fd, 0600);
  std::string line = s + "\n";
  // A short write or a failed fsync counts as failure, so a partly stored secret is never
  // returned.
  bool ok = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size()) && ::fsync(fd) == 0;
  ::close(fd);
  if (!ok) throw std::runtime_error("cannot write " + file.string());
  return s;
}
}  // namespace

// Trims spaces and tabs from the front and spaces, tabs and slashes from the end, dropping items
// left empty. For example " a/ , ,b" gives {"a", "b"}.
std::vector<std::string> split_list(const std::string& s) {
  std::vector<std::string> out;
  std::stringstream ss(s);
  std::string item;
  while (std::getline(ss, item, ',')) {
    auto b = item.find_first_not_of(" \t");
    auto e = item.find_last_not_of(" \t/");
    if (b != std::string::npos && e != std::string::npos && e >= b) out.push_back(item.substr(b, e - b + 1));
  }
  return out;
}

Settings Settings::from_env() {
  Settings s;
  if (auto v = env("TARVELON_BIND")) s.bind = *v;
  if (auto v = env("TARVELON_PORT")) {
    try {
      // std::stoi takes a leading number, so "80x" becomes 80; only text with no leading digits,
      // or beyond int range, throws.
      s.port = std::stoi(*v);
    } catch (...) {
      throw std::runtime_error("TARVELON_PORT is not a number");
    }
    if (s.port < 0 || s.port > 65535) throw std::runtime_error("TARVELON_PORT out of range");
  }
  if (auto v = env("TARVELON_DATA_DIR")) {
    s.data_dir = *v;
  } else if (auto x = env("XDG_DATA_HOME")) {
    s.data_dir = std::filesystem::path(*x) / "tarvelon" / "backend";
  } else if (auto h = env("HOME")) {
    s.data_dir = std::filesystem::path(*h) / ".local" / "share" / "tarvelon" / "backend";
  } else {
    throw std::runtime_error("set TARVELON_DATA_DIR, XDG_DATA_HOME or HOME");
  }
  std::filesystem::create_directories(s.data_dir);
  ::chmod(s.data_dir.c_str(), 0700);
  if (auto v = env("TARVELON_ANON_KEY")) s.anon_key = *v;
  if (auto v = env("TARVELON_JWT_SECRET")) {
    if (v->size() < 32) throw std::runtime_error("TARVELON_JWT_SECRET must be at least 32 characters");
    s.jwt_secret = *v;
  } else {
    s.jwt_secret = load_or_make_secret(s.data_dir / "jwt-secret");
  }
  if (auto v = env("TARVELON_AUTOCONFIRM")) {
    std::string x = *v;
    for (auto& c : x) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Every value except 0/false/off/no, in any case, enables autoconfirm; "Disabled" gives true.
    s.autoconfirm = !(x == "0" || x == "false" || x == "off" || x == "no");
  }
  if (auto v = env("TARVELON_ALLOWED_ORIGINS"))
    s.allowed_origins = split_list(*v);
  else
    s.allowed_origins = {"tarvelon://localhost", "http://127.0.0.1:8080", "http://localhost:8080",
                         "http://localhost:3000", "http://127.0.0.1:3000"};
  s.director_secret = env("TARVELON_DIRECTOR_SECRET");
  return s;
}

std::string Settings::base_url() const {
  std::string host = bind.find(':') != std::string::npos ? "[" + bind + "]" : bind;
  return "http://" + host + ":" + std::to_string(port);
}

}  // namespace http
