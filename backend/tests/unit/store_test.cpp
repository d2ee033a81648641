/*
 * Unit tests for store::Store opened on a data folder. It migrates to the newest schema version
 * once, runs in WAL journal mode, and rolls back a whole write on any exception. Bound values are
 * stored as data, and readers keep seeing consistent counts while writes proceed. Each test gets a
 * fresh folder from TempDir, and count reads a row count through Store::read. The last test checks
 * that normalize_iso rewrites timestamps to UTC with six fractional digits.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "store/store.hpp"

namespace fs = std::filesystem;

namespace {
struct TempDir {
  fs::path p;
  TempDir() {
    // mkdtemp rewrites the XXXXXX suffix in place, so the template must be a writable array, not a
    // string literal.
    char tmpl[] = "/tmp/tarvelon-store-XXXXXX";
    p = mkdtemp(tmpl);
  }
  // remove_all deletes the folder together with the database files the store created in it.
  ~TempDir() { fs::remove_all(p); }
};

std::int64_t count(store::Store& st, const std::string& table) {
  return st.read([&](store::Db& db) {
    // The table name is concatenated into the SQL, so callers here pass only the fixed name
    // sat_question_bank.
    auto q = db.prepare("SELECT COUNT(*) FROM " + table);
    q.step();
    return q.i64(0);
  });
}
}  // namespace

TEST(Store, MigratesOnceAndUsesWal) {
  TempDir d;
  {
    store::Store st(d.p);
    // A fresh folder is migrated up to the last entry in migrations().
    EXPECT_EQ(st.schema_version(), store::migrations().back().version);
    auto mode = st.read([](store::Db& db) {
      auto q = db.prepare("PRAGMA journal_mode");
      q.step();
      return q.text(0);
    });
    EXPECT_EQ(mode, "wal");
    st.write([](store::Db& db) {
      db.prepare("INSERT INTO sat_question_bank(id, question_text) VALUES (?, ?)").bind(1, "q1").bind(2, "text").exec();
    });
  }
  store::Store again(d.p);  // reopening runs nothing twice and keeps the data
  EXPECT_EQ(count(again, "sat_question_bank"), 1);
}

TEST(Store, FailedWriteRollsBackWhole) {
  TempDir d;
  store::Store st(d.p);
  // The second insert repeats id 'a' and throws store::Error, and the first insert must be undone
  // with it.
  EXPECT_THROW(st.write([](store::Db& db) {
    db.prepare("INSERT INTO sat_question_bank(id, question_text) VALUES ('a', 'x')").exec();
    db.prepare("INSERT INTO sat_question_bank(id, question_text) VALUES ('a', 'duplicate')").exec();
  }),
               store::Error);
  EXPECT_EQ(count(st, "sat_question_bank"), 0);
  // An exception thrown by the callback itself, not only a store error, also undoes the
  // transaction and propagates unchanged.
  EXPECT_THROW(st.write([](store::Db& db) {
    db.prepare("INSERT INTO sat_question_bank(id, question_text) VALUES ('b', 'x')").exec();
    throw std::runtime_error("caller changed its mind");
  }),
               std::runtime_error);
  EXPECT_EQ(count(st, "sat_question_bank"), 0);
}

TEST(Store, BoundValuesAreNeverSql) {
  TempDir d;
  store::Store st(d.p);
  // The quotes and semicolons would break SQL built by concatenation; bound through placeholders,
  // the value must come back unchanged.
  std::string evil = "x'); DROP TABLE sat_question_bank; --";
  st.write([&](store::Db& db) {
    db.prepare("INSERT INTO sat_question_bank(id, question_text) VALUES (?, ?)").bind(1, evil).bind(2, evil).exec();
  });
  auto back = st.read([&](store::Db& db) {
    auto q = db.prepare("SELECT question_text FROM sat_question_bank WHERE id = ?");
    q.bind(1, evil);
    return q.step() ? q.text(0) : std::string();
  });
  EXPECT_EQ(back, evil);
}

TEST(Store, SameStatementTwiceAtOnceAndConcurrentReaders) {
  TempDir d;
  store::Store st(d.p, 4);
  st.write([](store::Db& db) {
    for (int i = 0; i < 10; ++i)
      db.prepare("INSERT INTO sat_question_bank(id, question_text) VALUES (?, 'q')").bind(1, std::to_string(i)).exec();
  });
  // nested use of one SQL text gets two independent statements
  int pairs = st.read([](store::Db& db) {
    const std::string sql = "SELECT id FROM sat_question_bank ORDER BY id";
    auto a = db.prepare(sql);
    int n = 0;
    while (a.step()) {
      auto b = db.prepare(sql);
      while (b.step()) ++n;
    }
    return n;
  });
  // 10 outer rows times 10 inner rows gives 100.
  EXPECT_EQ(pairs, 100);

  std::atomic<bool> stop{false};
  std::atomic<int> bad{0};
  std::vector<std::thread> readers;
  for (int r = 0; r < 6; ++r)
    readers.emplace_back([&] {
      while (!stop) {
        auto n = count(st, "sat_question_bank");
        // Each write commits one row, so every count a reader sees must lie between 10 and 60;
        // anything else would be a partial or stale state.
        if (n < 10 || n > 60) ++bad;
      }
    });
  // 50 separate write transactions run while the six readers keep polling.
  for (int i = 10; i < 60; ++i)
    st.write([&](store::Db& db) {
      db.prepare("INSERT INTO sat_question_bank(id, question_text) VALUES (?, 'q')").bind(1, std::to_string(i)).exec();
    });
  stop = true;
  for (auto& t : readers) t.join();
  EXPECT_EQ(bad, 0);
  EXPECT_EQ(count(st, "sat_question_bank"), 60);
}

TEST(Time, NormalizesIsoTimestampsToUtcMicros) {
  const std::pair<const char*, const char*> ok[] = {
      {"2024-05-01T10:00:00Z", "2024-05-01T10:00:00.000000+00:00"},
      {"2024-05-01T10:00:00.5+02:00", "2024-05-01T08:00:00.500000+00:00"},
      {"2024-05-01 23:30:00-01:00", "2024-05-02T00:30:00.000000+00:00"},
      {"2024-05-01", "2024-05-01T00:00:00.000000+00:00"},
      {"2024-05-01T10:00:00.1234567+00:00", "2024-05-01T10:00:00.123456+00:00"},
  };
  // value_or("none") turns a rejection into a string matching no expectation. For example,
  // 10:00:00.5+02:00 becomes 08:00:00.500000 UTC, 23:30-01:00 rolls into the next day, and a
  // seventh fractional digit is truncated.
  for (auto [in, want] : ok) EXPECT_EQ(store::normalize_iso(in).value_or("none"), want) << in;
  // Rejected in turn: empty, a word, month 13, February 30, an hour without minutes, and trailing
  // text.
  for (const char* bad : {"", "yesterday", "2024-13-01", "2024-02-30", "2024-05-01T10", "2024-05-01T10:00:00Zjunk"})
    EXPECT_FALSE(store::normalize_iso(bad).has_value()) << bad;
  auto now = store::now_iso();
  // now_iso output is already in normalized form, so normalizing it again changes nothing.
  EXPECT_EQ(store::normalize_iso(now).value_or(""), now);
}
