#pragma once
// Reading the bank's file format (JSON Lines, one question per line) and writing questions
// into the store's `sat_question_bank` table.
#include <sqlite3.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "item.hpp"

namespace tarvelon::bank {

struct RowError {
  size_t line = 0;  // 1-based line in the file; 0 for a problem with the file as a whole
  std::string reason;
};

struct ParseResult {
  std::vector<Item> items;
  std::vector<size_t> lines;  // the line each item came from
  std::vector<RowError> errors;
};

// Parses and validates every line. Blank lines are skipped. A row without "id" gets one from
// its content ("imp-" + hash), so importing the same file twice yields the same ids.
ParseResult parse_jsonl(std::string_view text);

// One item as a line of the format (the inverse of parse_jsonl).
std::string to_jsonl(const Item& item);

// own: the call runs its own BEGIN IMMEDIATE..COMMIT. caller: the caller holds a write
// transaction (the store's write()) and the call works inside a savepoint of it. Either way a
// failed write leaves nothing behind and the report says why.
enum class Transaction { own, caller };

struct LoadReport {
  size_t inserted = 0;
  size_t updated = 0;
  std::vector<RowError> errors;
  bool applied = false;  // false: nothing was written
};

// Upserts items by id in one transaction; on any store error nothing is written.
// Columns the table lacks are skipped; "exam" (or "exam_type") and "section" ("rw"/"math" for
// the SAT, the ACT section name) are filled when present.
LoadReport write_items(sqlite3* db, const std::vector<Item>& items, Transaction tx = Transaction::own);

// Validates the whole text first. With errors and skip_bad_rows false nothing is written;
// with skip_bad_rows true the valid rows are written and the errors still reported.
LoadReport import_jsonl(sqlite3* db, std::string_view text, bool skip_bad_rows,
                        Transaction tx = Transaction::own);
LoadReport import_file(sqlite3* db, const std::string& path, bool skip_bad_rows,
                       Transaction tx = Transaction::own);

// The bank every install starts from: the authored files compiled into the program plus the
// fixed-seed generation run. Identical on every machine and every start.
const std::vector<Item>& seed_bank();
// Writes seed_bank() (upsert, so it is safe on every start and leaves imported rows alone).
LoadReport fill_seed_bank(sqlite3* db, Transaction tx = Transaction::own);

// The outcome for a person: counts, then one line per rejected row ("  line 7: ...").
std::string describe(const LoadReport& report, const std::string& source);

// Items generated per template in the seed bank.
inline constexpr size_t kSeedPerTemplate = 12;

struct EmbeddedFile {
  const char* name;
  const char* data;
  size_t size;
};
// The authored files, terminated by an entry whose name is null.
const EmbeddedFile* embedded_bank_files();

// Text id -> integer id for stores whose id column is an integer: stable, positive and exact
// in JavaScript numbers.
long long numeric_id(const std::string& id);

}  // namespace tarvelon::bank
