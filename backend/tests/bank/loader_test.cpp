// The bank file format against real SQLite databases: validation with line numbers, all-or-nothing
// imports, idempotent reloads, and the store's own schema.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "bank/generator.hpp"
#include "bank/loader.hpp"
#ifdef BANK_TEST_WITH_STORE
#include "store/store.hpp"
#endif

using namespace tarvelon::bank;

namespace {

// The bank table as the backend's store defines it (text ids, exam and section columns).
const char* kTextIdSchema = R"SQL(
CREATE TABLE sat_question_bank (
  id TEXT PRIMARY KEY, question_text TEXT NOT NULL, raw_original_text TEXT, options TEXT,
  correct_answer TEXT, rationale TEXT, domain TEXT, difficulty TEXT,
  is_spr INTEGER NOT NULL DEFAULT 0, image_url TEXT, module TEXT, exam TEXT, section TEXT,
  template_id TEXT, params TEXT);)SQL";

// A hosted-style table with integer ids and no extra columns.
const char* kIntIdSchema = R"SQL(
CREATE TABLE sat_question_bank (
  id INTEGER PRIMARY KEY, question_text TEXT NOT NULL, raw_original_text TEXT, options TEXT,
  correct_answer TEXT, rationale TEXT, domain TEXT, difficulty TEXT, is_spr INTEGER, image_url TEXT,
  module TEXT);)SQL";

// Each Db opens its own in-memory SQLite database and runs the given schema, so every test starts
// from an empty bank table that no other test can see; the destructor closes the handle.
struct Db {
  sqlite3* h = nullptr;
  explicit Db(const char* schema) {
    sqlite3_open(":memory:", &h);
    sqlite3_exec(h, schema, nullptr, nullptr, nullptr);
  }
  ~Db() { sqlite3_close(h); }
  // Runs a query and returns the first column of its first row as an integer, or -1 when the query
  // yields no row, so a count of 0 and a missing row stay distinguishable.
  long long scalar(const std::string& sql) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(h, sql.c_str(), -1, &s, nullptr);
    long long v = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : -1;
    sqlite3_finalize(s);
    return v;
  }
  // Returns the first column of the first row as text, or an empty string when there is no row or
  // the value is NULL.
  std::string text(const std::string& sql) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(h, sql.c_str(), -1, &s, nullptr);
    std::string v = sqlite3_step(s) == SQLITE_ROW && sqlite3_column_text(s, 0) ? reinterpret_cast<const char*>(sqlite3_column_text(s, 0)) : "";
    sqlite3_finalize(s);
    return v;
  }
  // Every row's content in id order, to prove a rejected import changed nothing.
  std::string dump() { return text("SELECT group_concat(id || question_text || options || correct_answer, '|') FROM (SELECT * FROM sat_question_bank ORDER BY id)"); }
};

const std::string kGood =
    R"({"exam":"SAT","domain":"Craft and Structure","difficulty":"Easy","raw_original_text":"The guide was ______: she answered every question twice, slowly.","question_text":"Which choice completes the text with the most logical and precise word?","options":["patient","hasty","silent","absent"],"correct_answer":"patient","rationale":"Answering twice, slowly, shows patience."})"
    "\n\n"
    R"({"id":"t-act-1","exam":"ACT","module":"English","domain":"Conventions of Standard English","difficulty":"Medium","raw_original_text":"The team [have won] every game.","question_text":"Which choice is best for the bracketed portion?","options":["NO CHANGE","has won","having won","to win"],"correct_answer":"has won","rationale":"Team is singular."})"
    "\n"
    R"({"id":"t-spr-1","exam":"SAT","domain":"Algebra","difficulty":"Hard","question_text":"If $3x = 12$, what is $x$?","correct_answer":4,"is_spr":true,"rationale":"Divide by 3."})"
    "\n";

}  // namespace

TEST(Loader, ParsesTheDocumentedFormat) {
  ParseResult r = parse_jsonl(kGood);
  ASSERT_TRUE(r.errors.empty()) << r.errors[0].line << ": " << r.errors[0].reason;
  ASSERT_EQ(r.items.size(), 3u);
  EXPECT_EQ(r.lines, (std::vector<size_t>{1, 3, 4}));
  EXPECT_EQ(r.items[0].module, "Reading_Writing");  // derived when absent
  EXPECT_EQ(r.items[0].id.rfind("imp-", 0), 0u);    // content id when absent
  EXPECT_EQ(r.items[2].correct_answer, "4");        // a number key becomes its text
  EXPECT_TRUE(r.items[2].is_spr);
  // Content ids are stable across parses, and a line written back reads the same.
  EXPECT_EQ(parse_jsonl(kGood).items[0].id, r.items[0].id);
  // Each item is written back with to_jsonl and parsed alone; text, options and id must survive
  // unchanged, including the generated "imp-" id of the first item, which comes out the same
  // because it depends only on content.
  for (const auto& it : r.items) {
    ParseResult back = parse_jsonl(to_jsonl(it));
    ASSERT_EQ(back.items.size(), 1u);
    EXPECT_EQ(back.items[0].question_text, it.question_text);
    EXPECT_EQ(back.items[0].options, it.options);
    EXPECT_EQ(back.items[0].id, it.id);
  }
}

TEST(Loader, RejectsBadRowsWithLineNumbersAndReasons) {
  struct Bad { const char* line; const char* reason; };
  const std::vector<Bad> bad{
      {R"({"exam":"SAT","domain":"Algebra","difficulty":"Easy",)", "not valid JSON"},
      {R"({"exam":"SAT","domain":"Algebra & Geometry","difficulty":"Easy","question_text":"Q?","options":["1","2"],"correct_answer":"1"})", "unknown SAT domain"},
      {R"({"exam":"SAT","domain":"Algebra","difficulty":"Tricky","question_text":"Q?","options":["1","2"],"correct_answer":"1"})", "difficulty must be"},
      {R"({"exam":"SAT","domain":"Algebra","difficulty":"Easy","question_text":"Q?","options":["1","$1$"],"correct_answer":"1"})", "options match the key"},
      {R"({"exam":"SAT","domain":"Algebra","difficulty":"Easy","question_text":"Q?","options":["1","2"],"correct_answer":"3"})", "no option matches the key"},
      {R"({"exam":"SAT","domain":"Algebra","difficulty":"Easy","question_text":"Q?","options":["e-mail","2"],"correct_answer":"2"})", "prefix stripping"},
      {R"({"exam":"ACT","module":"Reading","domain":"Algebra","difficulty":"Easy","question_text":"Q?","options":["1","2"],"correct_answer":"1"})", "unknown ACT domain"},
      {R"({"exam":"ACT","module":"Reading","domain":"Production of Writing","difficulty":"Easy","question_text":"Q?","options":["1","2"],"correct_answer":"1"})", "module must be \"English\""},
      {R"({"exam":"SAT","domain":"Algebra","difficulty":"Easy","question_text":"Q?","options":["1","2"],"correct_answer":"1","colour":"red"})", "unknown field \"colour\""},
      {R"({"exam":"SAT","domain":"Algebra","difficulty":"Easy","question_text":"Q?","options":["1","2"],"correct_answer":"1","is_spr":true})", "no options"},
      {R"({"exam":"SAT","domain":"Algebra","difficulty":"Easy","options":["1","2"],"correct_answer":"1"})", "missing \"question_text\""},
      {R"({"id":"t-act-1","exam":"SAT","domain":"Algebra","difficulty":"Easy","question_text":"Other?","options":["1","2"],"correct_answer":"1"})", "repeats line"},
      {R"({"id":"bad id!","exam":"SAT","domain":"Algebra","difficulty":"Easy","question_text":"Q2?","options":["1","2"],"correct_answer":"1"})", "\"id\" may hold only"},
      {R"({"exam":"SAT","domain":"Algebra","difficulty":"Easy","question_text":"Q3?","options":["1","2"],"correct_answer":"1","template_id":"sat.nope"})", "unknown template_id"},
  };
  std::string text = kGood;  // lines 1 to 4 are good
  for (const auto& b : bad) text += std::string(b.line) + "\n";
  ParseResult r = parse_jsonl(text);
  // The good lines still parse when bad rows follow, so parse_jsonl reports errors alongside items
  // instead of stopping at the first failure.
  EXPECT_EQ(r.items.size(), 3u);
  for (size_t i = 0; i < bad.size(); ++i) {
    size_t line = 5 + i;
    bool found = false;
    // A row may raise several errors; the check passes when any error on that line contains the
    // expected text.
    for (const auto& e : r.errors)
      if (e.line == line && e.reason.find(bad[i].reason) != std::string::npos) found = true;
    EXPECT_TRUE(found) << "line " << line << " should be rejected for: " << bad[i].reason;
  }
  for (const auto& e : r.errors) EXPECT_GE(e.line, 5u) << e.reason;

  // Input holding only whitespace and newlines yields no items and a single error.
  EXPECT_EQ(parse_jsonl("\n \n").errors.at(0).reason, "the file holds no questions");
}

TEST(Loader, BadFileLeavesTheBankUnchangedUnlessAskedToSkip) {
  Db db(kTextIdSchema);
  ASSERT_TRUE(import_jsonl(db.h, kGood, false).applied);
  const std::string before = db.dump();
  const std::string bad_file = kGood + R"({"exam":"SAT","domain":"Algebra","difficulty":"Easy","question_text":"New?","options":["1","2"],"correct_answer":"9"})" + "\n" +
                               R"({"id":"fresh-1","exam":"SAT","domain":"Algebra","difficulty":"Easy","question_text":"Fresh?","options":["5","6"],"correct_answer":"6"})" + "\n";
  LoadReport rejected = import_jsonl(db.h, bad_file, false);
  EXPECT_FALSE(rejected.applied);
  ASSERT_FALSE(rejected.errors.empty());
  for (const auto& e : rejected.errors) EXPECT_EQ(e.line, 5u) << e.reason;
  EXPECT_EQ(db.dump(), before);

  // With skipping on, the same errors are still reported, but the good rows are written: the three
  // rows already present count as updated and "fresh-1" counts as inserted, giving 4 rows in all.
  LoadReport skipped = import_jsonl(db.h, bad_file, true);
  EXPECT_TRUE(skipped.applied);
  EXPECT_EQ(skipped.errors.size(), rejected.errors.size());
  EXPECT_EQ(skipped.inserted, 1u);
  EXPECT_EQ(skipped.updated, 3u);
  EXPECT_EQ(db.scalar("SELECT count(*) FROM sat_question_bank"), 4);
  EXPECT_EQ(db.text("SELECT correct_answer FROM sat_question_bank WHERE id = 'fresh-1'"), "6");
}

// A second import of the same file inserts nothing and counts all three rows as updated, while the
// dump stays byte for byte the same.
TEST(Loader, GoodFileLoadsAndReloadingIsIdempotent) {
  Db db(kTextIdSchema);
  LoadReport first = import_jsonl(db.h, kGood, false);
  ASSERT_TRUE(first.applied);
  EXPECT_EQ(first.inserted, 3u);
  const std::string snapshot = db.dump();
  LoadReport second = import_jsonl(db.h, kGood, false);
  EXPECT_EQ(second.inserted, 0u);
  EXPECT_EQ(second.updated, 3u);
  EXPECT_EQ(db.dump(), snapshot);
  // Options are stored as JSON array text, and an ACT row's module lands in the section column.
  EXPECT_EQ(db.text("SELECT options FROM sat_question_bank WHERE id = 't-act-1'"), R"(["NO CHANGE","has won","having won","to win"])");
  EXPECT_EQ(db.text("SELECT section FROM sat_question_bank WHERE id = 't-act-1'"), "English");
  // The response row with no options is stored with is_spr 1 and an empty JSON array, and its
  // section comes out as "math".
  EXPECT_EQ(db.text("SELECT exam || '/' || section || '/' || is_spr || '/' || options FROM sat_question_bank WHERE id = 't-spr-1'"), "SAT/math/1/[]");
}

// The three imported rows go in first, so the final count of n + 3 shows that seeding adds exactly
// n rows and neither overwrites nor removes an imported one.
TEST(Loader, SeedBankFillsIdenticallyAndKeepsImportedRows) {
  Db db(kTextIdSchema);
  ASSERT_TRUE(import_jsonl(db.h, kGood, false).applied);
  LoadReport first = fill_seed_bank(db.h);
  ASSERT_TRUE(first.applied) << first.errors.at(0).reason;
  const size_t n = seed_bank().size();
  EXPECT_EQ(first.inserted, n);
  const std::string snapshot = db.dump();
  // Seeding a second time inserts nothing and leaves the dump unchanged.
  LoadReport again = fill_seed_bank(db.h);
  EXPECT_EQ(again.inserted, 0u);
  EXPECT_EQ(db.dump(), snapshot);
  EXPECT_EQ(db.scalar("SELECT count(*) FROM sat_question_bank"), static_cast<long long>(n + 3));
  // Generated rows carry what a variant needs.
  std::string tid = db.text("SELECT template_id FROM sat_question_bank WHERE template_id IS NOT NULL LIMIT 1");
  std::string params = db.text("SELECT params FROM sat_question_bank WHERE template_id = '" + tid + "' LIMIT 1");
  auto seed = nlohmann::json::parse(params)["seed"].get<uint64_t>();
  auto rebuilt = generate(tid, seed);
  ASSERT_TRUE(rebuilt);
  EXPECT_EQ(db.text("SELECT params FROM sat_question_bank WHERE template_id = '" + tid + "' AND params = '" + rebuilt->params + "'"), rebuilt->params);
}

TEST(Loader, InsideACallersTransactionAFailedWriteLeavesNothing) {
  Db db(kTextIdSchema);
  sqlite3_exec(db.h, "CREATE TRIGGER no_acts BEFORE INSERT ON sat_question_bank WHEN NEW.exam = 'ACT' "
                     "BEGIN SELECT RAISE(ABORT, 'ACT rows refused'); END;", nullptr, nullptr, nullptr);
  // The test opens the transaction itself, and Transaction::caller tells import_jsonl to work
  // inside it rather than starting its own.
  sqlite3_exec(db.h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  LoadReport r = import_jsonl(db.h, kGood, false, Transaction::caller);
  EXPECT_FALSE(r.applied);
  EXPECT_NE(describe(r, "mine.jsonl").find("ACT rows refused"), std::string::npos);
  // The count is already 0 before COMMIT, so the failed import leaves nothing behind within the
  // caller's transaction, and committing afterwards adds nothing either.
  EXPECT_EQ(db.scalar("SELECT count(*) FROM sat_question_bank"), 0);  // the SAT row before it is gone too
  sqlite3_exec(db.h, "COMMIT", nullptr, nullptr, nullptr);
  EXPECT_EQ(db.scalar("SELECT count(*) FROM sat_question_bank"), 0);

  // This run uses the default transaction mode; describe renders a rejected file as the file name,
  // a hint about --skip-bad-rows, and one indented line per error.
  LoadReport bad = import_jsonl(db.h, kGood + "{oops\n", false);
  EXPECT_EQ(describe(bad, "mine.jsonl"), "mine.jsonl: nothing imported; fix these rows (or pass --skip-bad-rows):\n  line 5: not valid JSON\n");
}

// On a table with integer ids, each text id is stored as numeric_id of that id. The test keeps it
// below 2^53, the range in which a double holds every integer exactly. A reimport inserts nothing,
// so the same text id maps to the same number every time.
TEST(Loader, IntegerIdTablesGetStableNumericIds) {
  Db db(kIntIdSchema);
  LoadReport r = import_jsonl(db.h, kGood, false);
  ASSERT_TRUE(r.applied) << r.errors.at(0).reason;
  EXPECT_EQ(db.scalar("SELECT id FROM sat_question_bank WHERE correct_answer = 'has won'"), numeric_id("t-act-1"));
  EXPECT_LT(numeric_id("t-act-1"), (1ll << 53));
  EXPECT_EQ(import_jsonl(db.h, kGood, false).inserted, 0u);
}

// A table without the expected columns makes the import fail with the database's message about the
// missing "id" column rather than with a crash.
TEST(Loader, StoreErrorsAndMissingFilesAreReported) {
  Db no_table("CREATE TABLE other (x INTEGER);");
  LoadReport r = import_jsonl(no_table.h, kGood, false);
  EXPECT_FALSE(r.applied);
  ASSERT_FALSE(r.errors.empty());
  EXPECT_NE(r.errors[0].reason.find("no column \"id\""), std::string::npos);

  Db db(kTextIdSchema);
  LoadReport missing = import_file(db.h, "/nonexistent/bank.jsonl", false);
  EXPECT_FALSE(missing.applied);
  EXPECT_NE(missing.errors.at(0).reason.find("cannot open"), std::string::npos);

  // The process id in the temp file name keeps test runs that happen at the same time from writing
  // to the same file.
  auto path = std::filesystem::temp_directory_path() / ("bank-import-" + std::to_string(::getpid()) + ".jsonl");
  std::ofstream(path) << kGood;
  EXPECT_EQ(import_file(db.h, path.string(), false).inserted, 3u);
  std::filesystem::remove(path);
}

#ifdef BANK_TEST_WITH_STORE
// The inner block makes the Store go out of scope before its directory is removed.
TEST(Loader, FillsTheBackendStoreInsideItsWriteTransaction) {
  auto dir = std::filesystem::temp_directory_path() / ("bank-store-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  {
    store::Store st(dir);
    // The seed fill runs inside the store's write callback with Transaction::caller; a report that
    // was not applied is thrown as an exception so that it leaves the callback as a failure.
    LoadReport r = st.write([](store::Db& db) {
      LoadReport rep = fill_seed_bank(db.handle(), Transaction::caller);
      if (!rep.applied) throw std::runtime_error(rep.errors.at(0).reason);
      return rep;
    });
    EXPECT_EQ(r.inserted, seed_bank().size());
    long long rows = st.read([](store::Db& db) {
      auto q = db.prepare("SELECT count(*) FROM sat_question_bank WHERE exam = 'ACT' AND section = 'Science'");
      q.step();
      return static_cast<long long>(q.i64(0));
    });
    // The seed bank must supply at least 40 ACT Science rows, found by exam and section in a
    // separate read.
    EXPECT_GE(rows, 40);
  }
  std::filesystem::remove_all(dir);
}
#endif
