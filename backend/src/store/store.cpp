/*
 * Wraps SQLite for the backend. Stmt holds one compiled statement and, when destroyed, resets it
 * and hands it back to its connection's cache; Db keeps that cache keyed by SQL text; Store owns
 * one read-write connection and a pool of read-only ones. The constructor opens the writer,
 * migrates the schema, then opens the readers. Readers are leased under pool_mu_, with pool_cv_
 * for waiting, and the writer is used only under write_mu_, so each Db serves one thread at a
 * time. Timestamps are written and normalised to one fixed-width UTC text form.
 */
#include "store/store.hpp"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace store {

namespace {
// Uses the connection's own message when a handle exists, else SQLite's generic text for rc; rc is
// kept in Error so callers can test constraint().
[[noreturn]] void fail(sqlite3* h, int rc, const std::string& what) {
  throw Error(rc, what + ": " + (h ? sqlite3_errmsg(h) : sqlite3_errstr(rc)));
}
}  // namespace

// ---- Stmt

Stmt::~Stmt() {
  if (!s_) return;
  // A reset with cleared bindings lets the next prepare() of this SQL start with no open read and
  // no leftover parameter values.
  sqlite3_reset(s_);
  sqlite3_clear_bindings(s_);
  // key_ points at the key inside the owner's unordered_map, and element addresses there survive
  // rehashing while the entry exists.
  if (owner_ && key_)
    owner_->cache_[*key_].push_back(s_);
  else
    sqlite3_finalize(s_);
}

#define CHECK_BIND(rc)                                                       \
  do {                                                                       \
    int r_ = (rc);                                                           \
    if (r_ != SQLITE_OK) fail(sqlite3_db_handle(s_), r_, "bind");            \
  } while (0)

Stmt& Stmt::bind(int i, std::nullptr_t) {
  CHECK_BIND(sqlite3_bind_null(s_, i));
  return *this;
}
Stmt& Stmt::bind(int i, std::int64_t v) {
  CHECK_BIND(sqlite3_bind_int64(s_, i, v));
  return *this;
}
Stmt& Stmt::bind(int i, double v) {
  CHECK_BIND(sqlite3_bind_double(s_, i, v));
  return *this;
}
Stmt& Stmt::bind(int i, std::string_view v) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so v need not outlive the call.
  CHECK_BIND(sqlite3_bind_text64(s_, i, v.data(), v.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
  return *this;
}
Stmt& Stmt::bind(int i, const std::optional<std::string>& v) {
  return v ? bind(i, std::string_view(*v)) : bind(i, nullptr);
}
Stmt& Stmt::bind(int i, const Value& v) {
  std::visit(
      [&](auto&& x) {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, Null>)
          bind(i, nullptr);
        else if constexpr (std::is_same_v<T, std::string>)
          bind(i, std::string_view(x));
        else
          bind(i, x);
      },
      v);
  return *this;
}

// Any other code throws, so a UNIQUE clash during an insert surfaces here as an Error whose
// constraint() is true.
bool Stmt::step() {
  int rc = sqlite3_step(s_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  fail(sqlite3_db_handle(s_), rc, "step");
}

int Stmt::exec() {
  while (step()) {
  }
  // sqlite3_changes reports the connection's latest INSERT, UPDATE or DELETE, so the count means
  // something only after a statement that writes.
  return sqlite3_changes(sqlite3_db_handle(s_));
}

int Stmt::columns() const { return sqlite3_column_count(s_); }
bool Stmt::is_null(int c) const { return sqlite3_column_type(s_, c) == SQLITE_NULL; }
int Stmt::type(int c) const { return sqlite3_column_type(s_, c); }
std::int64_t Stmt::i64(int c) const { return sqlite3_column_int64(s_, c); }
double Stmt::real(int c) const { return sqlite3_column_double(s_, c); }
std::string Stmt::text(int c) const {
  auto p = reinterpret_cast<const char*>(sqlite3_column_text(s_, c));
  return p ? std::string(p, sqlite3_column_bytes(s_, c)) : std::string();
}
std::string_view Stmt::view(int c) const {
  auto p = reinterpret_cast<const char*>(sqlite3_column_text(s_, c));
  return p ? std::string_view(p, sqlite3_column_bytes(s_, c)) : std::string_view();
}
std::optional<std::string> Stmt::opt_text(int c) const {
  if (is_null(c)) return std::nullopt;
  return text(c);
}

// ---- Db

Stmt Db::prepare(const std::string& sql) {
  auto it = cache_.find(sql);
  if (it == cache_.end()) it = cache_.emplace(sql, std::vector<sqlite3_stmt*>{}).first;
  // Each SQL text keeps a list, so two live Stmts of the same SQL use two compiled statements, and
  // both return to the list later.
  if (!it->second.empty()) {
    sqlite3_stmt* s = it->second.back();
    it->second.pop_back();
    return Stmt(s, this, &it->first);
  }
  sqlite3_stmt* s = nullptr;
  int rc = sqlite3_prepare_v3(h_, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                              &s, nullptr);
  if (rc != SQLITE_OK) fail(h_, rc, "prepare");
  return Stmt(s, this, &it->first);
}

void Db::exec_script(const char* sql) {
  char* err = nullptr;
  // sqlite3_exec runs each statement of the script in turn and stops at the first error, which
  // lets one migration step hold many statements.
  int rc = sqlite3_exec(h_, sql, nullptr, nullptr, &err);
  if (rc != SQLITE_OK) {
    std::string m = err ? err : sqlite3_errstr(rc);
    sqlite3_free(err);
    throw Error(rc, m);
  }
}

std::int64_t Db::last_insert_rowid() const { return sqlite3_last_insert_rowid(h_); }

// ---- Store

Store::Lease::Lease(Store& st) : s(st) {
  std::unique_lock<std::mutex> g(s.pool_mu_);
  // Blocks until a reader is handed back, so read() needs a Store built with at least one reader.
  s.pool_cv_.wait(g, [&] { return !s.free_.empty(); });
  db = s.free_.back();
  s.free_.pop_back();
}
Store::Lease::~Lease() {
  {
    std::lock_guard<std::mutex> g(s.pool_mu_);
    s.free_.push_back(db);
  }
  s.pool_cv_.notify_one();
}

std::unique_ptr<Db> Store::open_conn(bool readonly) {
  sqlite3* h = nullptr;
  // NOMUTEX turns off SQLite's per-connection locking, leaving Store's mutexes to keep each
  // connection on one thread at a time; a read-only open never creates the file, so the writer
  // opens first.
  int flags = (readonly ? SQLITE_OPEN_READONLY : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) |
              SQLITE_OPEN_NOMUTEX;
  int rc = sqlite3_open_v2(path_.c_str(), &h, flags, nullptr);
  if (rc != SQLITE_OK) {
    std::string m = h ? sqlite3_errmsg(h) : sqlite3_errstr(rc);
    sqlite3_close_v2(h);
    throw Error(rc, "open " + path_.string() + ": " + m);
  }
  // On a lock conflict SQLite retries for up to 5000 ms before returning SQLITE_BUSY.
  sqlite3_busy_timeout(h, 5000);
  auto db = std::make_unique<Db>(h);
  if (!readonly) {
    // WAL mode is stored in the database file, so readers opened later use it too.
    db->exec_script("PRAGMA journal_mode=WAL");
    // FULL: an acknowledged insert survives power loss, not only a killed process
    db->exec_script("PRAGMA synchronous=FULL");
  }
  // Foreign keys are off by default on each SQLite connection, and the ON DELETE CASCADE rules
  // depend on this setting.
  db->exec_script("PRAGMA foreign_keys=ON");
  return db;
}

Store::Store(const std::filesystem::path& dir, int readers) {
  std::filesystem::create_directories(dir);
  path_ = dir / "tarvelon.db";
  writer_ = open_conn(false);
  // Migrating before the readers open means every reader starts on the full schema.
  migrate();
  for (int i = 0; i < readers; ++i) {
    readers_.push_back(open_conn(true));
    free_.push_back(readers_.back().get());
  }
}

Store::~Store() {
  // Cached statements are finalized first, since sqlite3_close_v2 keeps a connection open until
  // all its statements are finalized.
  auto close = [](std::unique_ptr<Db>& d) {
    if (!d) return;
    for (auto& [k, v] : d->cache_)
      for (auto* s : v) sqlite3_finalize(s);
    d->cache_.clear();
    sqlite3_close_v2(d->h_);
  };
  for (auto& r : readers_) close(r);
  // Readers are closed first so this TRUNCATE checkpoint can copy the whole log into the database
  // and empty the WAL file; its result is not checked.
  if (writer_) sqlite3_exec(writer_->h_, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
  close(writer_);
}

int Store::schema_version() {
  std::lock_guard<std::mutex> g(write_mu_);
  auto q = writer_->prepare("PRAGMA user_version");
  q.step();
  return static_cast<int>(q.i64(0));
}

void Store::migrate() {
  int have;
  {
    auto q = writer_->prepare("PRAGMA user_version");
    q.step();
    have = static_cast<int>(q.i64(0));
  }
  for (const auto& m : migrations()) {
    if (m.version <= have) continue;
    // Each step and its user_version bump commit together; a failing script rolls both back and
    // its Error leaves the constructor, with user_version at the last good step.
    write([&](Db& db) {
      db.exec_script(m.sql);
      // user_version takes no bound parameter; the value is our own constant
      std::string v = "PRAGMA user_version=" + std::to_string(m.version);
      db.exec_script(v.c_str());
    });
    have = m.version;
  }
}

// ---- time

std::string now_iso() {
  using namespace std::chrono;
  auto now = system_clock::now();
  auto us = duration_cast<microseconds>(now.time_since_epoch()).count();
  std::time_t secs = static_cast<std::time_t>(us / 1000000);
  std::tm tm{};
  gmtime_r(&secs, &tm);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%06lld+00:00", tm.tm_year + 1900,
                tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                static_cast<long long>(us % 1000000));
  return buf;
}

std::optional<std::string> normalize_iso(std::string_view s) {
  auto num = [&](size_t pos, size_t len, int& out) {
    if (pos + len > s.size()) return false;
    auto r = std::from_chars(s.data() + pos, s.data() + pos + len, out);
    return r.ec == std::errc() && r.ptr == s.data() + pos + len;
  };
  int Y, M, D, h = 0, m = 0, sec = 0;
  if (!num(0, 4, Y) || s.size() < 10 || s[4] != '-' || !num(5, 2, M) || s[7] != '-' || !num(8, 2, D))
    return std::nullopt;
  size_t p = 10;
  long long micros = 0;
  int offset_min = 0;
  if (p < s.size() && (s[p] == 'T' || s[p] == ' ')) {
    if (!num(p + 1, 2, h) || p + 3 >= s.size() || s[p + 3] != ':' || !num(p + 4, 2, m)) return std::nullopt;
    p += 6;
    if (p < s.size() && s[p] == ':') {
      if (!num(p + 1, 2, sec)) return std::nullopt;
      p += 3;
      if (p < s.size() && s[p] == '.') {
        ++p;
        int digits = 0;
        while (p < s.size() && s[p] >= '0' && s[p] <= '9') {
          // Digits past the sixth are read but dropped, so .1234567 keeps 123456 microseconds.
          if (digits < 6) micros = micros * 10 + (s[p] - '0');
          ++digits, ++p;
        }
        if (digits == 0) return std::nullopt;
        // Pads short fractions: '.5' reads 5, then five multiplications give 500000 microseconds.
        for (int d = digits; d < 6; ++d) micros *= 10;
      }
    }
    if (p < s.size()) {
      if (s[p] == 'Z' || s[p] == 'z') {
        ++p;
      } else if (s[p] == '+' || s[p] == '-') {
        int sign = s[p] == '-' ? -1 : 1, oh = 0, om = 0;
        if (!num(p + 1, 2, oh)) return std::nullopt;
        p += 3;
        // Accepts +05:30, +0530 and +05, the last with zero minutes.
        if (p < s.size() && s[p] == ':') ++p;
        if (p < s.size()) {
          if (!num(p, 2, om)) return std::nullopt;
          p += 2;
        }
        offset_min = sign * (oh * 60 + om);
      }
    }
  }
  if (p != s.size()) return std::nullopt;
  if (M < 1 || M > 12 || D < 1 || D > 31 || h > 23 || m > 59 || sec > 60) return std::nullopt;
  std::tm tm{};
  tm.tm_year = Y - 1900;
  tm.tm_mon = M - 1;
  tm.tm_mday = D;
  tm.tm_hour = h;
  tm.tm_min = m;
  tm.tm_sec = sec;
  // Example: 2024-05-01T14:30:00.5+02:00 has offset_min 120, so 14:30 moves back to 12:30 and the
  // result is 2024-05-01T12:30:00.500000+00:00.
  std::time_t t = timegm(&tm) - offset_min * 60;
  std::tm out{};
  gmtime_r(&t, &out);
  // timegm rolls invalid days over, so with a zero offset a changed day or month marks a date that
  // does not exist.
  if (offset_min == 0 && (out.tm_mday != D || out.tm_mon != M - 1)) return std::nullopt;  // e.g. Feb 30
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%06lld+00:00", out.tm_year + 1900,
                out.tm_mon + 1, out.tm_mday, out.tm_hour, out.tm_min, out.tm_sec, micros);
  return std::string(buf);
}

}  // namespace store
