// The one SQLite connection layer of the backend.
//
//   store::Store st(dir);                         // opens <dir>/tarvelon.db, WAL, runs migrations
//   st.read([&](store::Db& db) { ... });          // pooled read-only connection
//   st.write([&](store::Db& db) { ... });         // the single writer, inside BEGIN IMMEDIATE..COMMIT;
//                                                 // an exception rolls the whole call back
//   auto q = db.prepare("SELECT a FROM t WHERE b = ?");   // cached per connection
//   q.bind(1, value); while (q.step()) q.text(0);
//
// SQL text is always a constant or built from whitelisted identifiers; every value goes
// through bind(). Statements are reset when their Stmt handle is destroyed, so a handle must
// not outlive the callback that prepared it.
#pragma once

#include <sqlite3.h>

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace store {

struct Error : std::runtime_error {
  int code;
  Error(int c, const std::string& msg) : std::runtime_error(msg), code(c) {}
  bool constraint() const { return (code & 0xff) == SQLITE_CONSTRAINT; }
};

struct Null {};
using Value = std::variant<Null, std::int64_t, double, std::string>;

class Db;

class Stmt {
 public:
  Stmt(sqlite3_stmt* s, Db* owner, const std::string* key) : s_(s), owner_(owner), key_(key) {}
  Stmt(Stmt&& o) noexcept : s_(o.s_), owner_(o.owner_), key_(o.key_) { o.s_ = nullptr; }
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;
  ~Stmt();

  Stmt& bind(int i, std::nullptr_t);
  Stmt& bind(int i, std::int64_t v);
  Stmt& bind(int i, int v) { return bind(i, static_cast<std::int64_t>(v)); }
  Stmt& bind(int i, long long v) { return bind(i, static_cast<std::int64_t>(v)); }
  Stmt& bind(int i, double v);
  Stmt& bind(int i, std::string_view v);
  Stmt& bind(int i, const char* v) { return bind(i, std::string_view(v)); }
  Stmt& bind(int i, const std::string& v) { return bind(i, std::string_view(v)); }
  Stmt& bind(int i, const std::optional<std::string>& v);
  Stmt& bind(int i, const Value& v);

  // true while a row is available
  bool step();
  // runs to completion; returns sqlite3_changes of the connection
  int exec();

  int columns() const;
  bool is_null(int c) const;
  int type(int c) const;  // SQLITE_INTEGER, ...
  std::int64_t i64(int c) const;
  double real(int c) const;
  std::string text(int c) const;
  // valid until the next step() or reset of this statement
  std::string_view view(int c) const;
  std::optional<std::string> opt_text(int c) const;

 private:
  sqlite3_stmt* s_;
  Db* owner_;
  const std::string* key_;
};

class Db {
 public:
  explicit Db(sqlite3* h) : h_(h) {}
  Stmt prepare(const std::string& sql);
  // for DDL and transaction control only: no values
  void exec_script(const char* sql);
  std::int64_t last_insert_rowid() const;
  sqlite3* handle() const { return h_; }

 private:
  sqlite3* h_;
  // idle compiled statements by SQL text; a Stmt gives its statement back when destroyed
  std::unordered_map<std::string, std::vector<sqlite3_stmt*>> cache_;
  friend class Store;
  friend class Stmt;
};

class Store {
 public:
  explicit Store(const std::filesystem::path& dir, int readers = 8);
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  template <class F>
  auto read(F&& f) {
    Lease l(*this);
    return f(*l.db);
  }

  template <class F>
  auto write(F&& f) {
    std::lock_guard<std::mutex> g(write_mu_);
    writer_->exec_script("BEGIN IMMEDIATE");
    try {
      if constexpr (std::is_void_v<decltype(f(*writer_))>) {
        f(*writer_);
        writer_->exec_script("COMMIT");
      } else {
        auto r = f(*writer_);
        writer_->exec_script("COMMIT");
        return r;
      }
    } catch (...) {
      sqlite3_exec(writer_->h_, "ROLLBACK", nullptr, nullptr, nullptr);
      throw;
    }
  }

  int schema_version();
  const std::filesystem::path& path() const { return path_; }

 private:
  struct Lease {
    Store& s;
    Db* db;
    explicit Lease(Store& st);
    ~Lease();
  };
  std::unique_ptr<Db> open_conn(bool readonly);
  void migrate();

  std::filesystem::path path_;
  std::unique_ptr<Db> writer_;
  std::mutex write_mu_;
  std::vector<std::unique_ptr<Db>> readers_;
  std::vector<Db*> free_;
  std::mutex pool_mu_;
  std::condition_variable pool_cv_;
};

// Versioned schema steps; Store applies the ones above PRAGMA user_version in order.
struct Migration {
  int version;
  const char* sql;
};
const std::vector<Migration>& migrations();

// UTC timestamp with microseconds, "2024-05-01T12:00:00.123456+00:00": sorts as text.
std::string now_iso();
// Parses an ISO 8601 date-time (Z, +hh:mm or none = UTC) into the form of now_iso().
std::optional<std::string> normalize_iso(std::string_view s);

}  // namespace store
