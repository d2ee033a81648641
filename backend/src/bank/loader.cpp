/*
 * Moves question rows between JSON Lines text and the SQLite table sat_question_bank. parse_jsonl
 * checks each nonblank line for field types, unknown keys, verify_item's rules, and repeated ids
 * or repeated passage-and-question pairs, and gives rows without an id one derived from their
 * content. import_jsonl and import_file hand the surviving rows to write_items, which shapes its
 * upsert to whatever columns the table has and runs it inside one transaction or savepoint.
 * seed_bank joins the embedded files with generated items once per process, and describe turns a
 * LoadReport into readable lines.
 */
#include "loader.hpp"

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <stdexcept>

#include "generator.hpp"
#include "verify.hpp"

namespace tarvelon::bank {
namespace {

using json = nlohmann::json;

// 64-bit FNV-1a; passing the previous result as h continues one hash across several strings.
uint64_t fnv1a(std::string_view s, uint64_t h = 1469598103934665603ull) {
  for (unsigned char c : s) { h ^= c; h *= 1099511628211ull; }
  return h;
}

// Always exactly 16 lowercase hex digits, most significant first and zero-padded, e.g. 255 becomes
// 00000000000000ff.
std::string hex16(uint64_t v) {
  static const char* d = "0123456789abcdef";
  std::string s(16, '0');
  for (int i = 15; i >= 0; --i) { s[static_cast<size_t>(i)] = d[v & 15]; v >>= 4; }
  return s;
}

// The cast to unsigned char keeps bytes above 127 from reaching isalnum as negative values; any
// such byte fails the check.
bool valid_id(const std::string& id) {
  if (id.empty() || id.size() > 80) return false;
  for (char c : id)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_' && c != '.' && c != ':') return false;
  return true;
}

// A row holding any key outside this set is rejected, so a misspelt field is reported rather than
// silently dropped.
const std::set<std::string>& known_fields() {
  static const std::set<std::string> f{"id", "exam", "module", "domain", "difficulty", "question_text", "raw_original_text",
                                       "options", "correct_answer", "rationale", "is_spr", "image_url", "choice_why",
                                       "template_id", "params"};
  return f;
}

// Reads one row into `it`; appends a reason for each field problem.
void read_row(const json& j, Item& it, std::vector<std::string>& why) {
  if (!j.is_object()) { why.push_back("a line must hold one JSON object"); return; }
  for (auto& [k, v] : j.items())
    if (!known_fields().count(k)) why.push_back("unknown field \"" + k + "\"");
  // An absent or null field counts as missing only when required; a non-text value is reported and
  // leaves the target untouched.
  auto text = [&](const char* k, std::string& out, bool required) {
    auto f = j.find(k);
    if (f == j.end() || f->is_null()) {
      if (required) why.push_back(std::string("missing \"") + k + "\"");
      return;
    }
    if (!f->is_string()) { why.push_back(std::string("\"") + k + "\" must be text"); return; }
    out = f->get<std::string>();
  };
  // Stops at the first non-text element, so the row fails even though earlier elements were
  // already appended.
  auto texts = [&](const char* k, std::vector<std::string>& out) {
    auto f = j.find(k);
    if (f == j.end() || f->is_null()) return;
    if (!f->is_array()) { why.push_back(std::string("\"") + k + "\" must be a list of texts"); return; }
    for (const auto& e : *f) {
      if (!e.is_string()) { why.push_back(std::string("\"") + k + "\" must be a list of texts"); return; }
      out.push_back(e.get<std::string>());
    }
  };
  text("id", it.id, false);
  text("exam", it.exam, true);
  text("module", it.module, false);
  text("domain", it.domain, true);
  text("difficulty", it.difficulty, true);
  text("question_text", it.question_text, true);
  text("raw_original_text", it.raw_original_text, false);
  texts("options", it.options);
  // A numeric key is kept as its JSON text, e.g. 12 becomes "12" and 2.5 becomes "2.5"; any other
  // type goes through the text rules.
  if (auto f = j.find("correct_answer"); f != j.end() && f->is_number()) it.correct_answer = f->dump();
  else text("correct_answer", it.correct_answer, true);
  text("rationale", it.rationale, false);
  if (auto f = j.find("is_spr"); f != j.end() && !f->is_null()) {
    if (f->is_boolean()) it.is_spr = f->get<bool>();
    else why.push_back("\"is_spr\" must be true or false");
  }
  text("image_url", it.image_url, false);
  texts("choice_why", it.choice_why);
  text("template_id", it.template_id, false);
  if (auto f = j.find("params"); f != j.end() && !f->is_null()) {
    // Stored as compact JSON text; to_jsonl later parses this text back.
    if (f->is_object()) it.params = f->dump();
    else why.push_back("\"params\" must be a JSON object");
  }
  if (!it.id.empty() && !valid_id(it.id)) why.push_back("\"id\" may hold only letters, digits and - _ . : (up to 80)");
  // A template id is accepted only when the generator knows it, since variants are built from it.
  if (!it.template_id.empty() && !find_template(it.template_id)) why.push_back("unknown template_id \"" + it.template_id + "\"");
  // Runs last so that an explicit module always wins; otherwise module_for fills it from exam and
  // domain.
  if (it.module.empty()) it.module = module_for(it.exam, it.domain);
}

// Hashes exam, domain, question, passage and options, each joined by a 0x1f separator so that
// field boundaries count ("ab"+"c" differs from "a"+"bc"). Difficulty, key and rationale are left
// out, so re-importing an edited row without an id updates the same record.
std::string content_id(const Item& it) {
  uint64_t h = fnv1a(it.exam);
  h = fnv1a("\x1f" + it.domain, h);
  h = fnv1a("\x1f" + it.question_text, h);
  h = fnv1a("\x1f" + it.raw_original_text, h);
  for (const auto& o : it.options) h = fnv1a("\x1f" + o, h);
  return "imp-" + hex16(h);
}

// Finalizes on scope exit, including every early return in write_items; finalizing a null
// statement does nothing in SQLite.
struct Stmt {
  sqlite3_stmt* s = nullptr;
  ~Stmt() { sqlite3_finalize(s); }
};

std::string sqlite_error(sqlite3* db) { return sqlite3_errmsg(db); }

// The value the sample and fetch requests filter on: "rw"/"math" for the SAT, the ACT section name.
std::string section_key(const Item& it) {
  if (it.exam == "SAT") return it.module == "Math" ? "math" : "rw";
  return it.module;
}

}  // namespace

// Keeps 53 bits so the id stays exact as a JSON number, and maps 0 to 1, so the result always lies
// in 1 … 2^53−1.
long long numeric_id(const std::string& id) {
  uint64_t v = fnv1a(id) & ((1ull << 53) - 1);
  return static_cast<long long>(v ? v : 1);
}

// Lines are numbered from 1, blank lines included, so reported numbers match an editor's. Every
// problem on a row is collected, and a row becomes an item only when it has none.
ParseResult parse_jsonl(std::string_view text) {
  ParseResult r;
  std::map<std::string, size_t> ids, stems;
  size_t line_no = 0, pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++line_no;
    // Strips a trailing carriage return so files with Windows line endings parse the same.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
    std::vector<std::string> why;
    Item it;
    // The non-throwing parse returns a discarded value on bad JSON, so one bad line does not stop
    // the rest.
    json j = json::parse(line, nullptr, false);
    if (j.is_discarded()) {
      why.push_back("not valid JSON");
    } else {
      read_row(j, it, why);
      if (why.empty()) {
        // Ids and stems below are recorded even when verification failed here, so a later row
        // reusing them is reported against this line.
        for (auto& e : verify_item(it)) why.push_back(e);
        // The id is assigned before the duplicate check, so two id-less rows with identical
        // content collide on their derived id.
        if (it.id.empty()) it.id = content_id(it);
        if (auto [at, fresh] = ids.emplace(it.id, line_no); !fresh)
          why.push_back("id \"" + it.id + "\" repeats line " + std::to_string(at->second));
        // The key is exam, passage and question joined by 0x1f, so the same question under a
        // different passage is allowed.
        if (auto [at, fresh] = stems.emplace(it.exam + "\x1f" + it.raw_original_text + "\x1f" + it.question_text, line_no); !fresh)
          why.push_back("same passage and question as line " + std::to_string(at->second));
      }
    }
    if (why.empty()) {
      r.items.push_back(std::move(it));
      r.lines.push_back(line_no);
    } else {
      for (auto& w : why) r.errors.push_back({line_no, std::move(w)});
    }
  }
  if (r.items.empty() && r.errors.empty()) r.errors.push_back({0, "the file holds no questions"});
  return r;
}

// Leaves out empty optional fields, options for student-produced responses, and params unless
// template_id is set. params must then hold valid JSON, because json::parse throws on anything
// else.
std::string to_jsonl(const Item& it) {
  json j = json::object();
  j["id"] = it.id;
  j["exam"] = it.exam;
  j["module"] = it.module;
  j["domain"] = it.domain;
  j["difficulty"] = it.difficulty;
  if (!it.raw_original_text.empty()) j["raw_original_text"] = it.raw_original_text;
  j["question_text"] = it.question_text;
  if (!it.is_spr) j["options"] = it.options;
  j["correct_answer"] = it.correct_answer;
  j["rationale"] = it.rationale;
  if (it.is_spr) j["is_spr"] = true;
  if (!it.image_url.empty()) j["image_url"] = it.image_url;
  if (!it.choice_why.empty()) j["choice_why"] = it.choice_why;
  if (!it.template_id.empty()) {
    j["template_id"] = it.template_id;
    j["params"] = json::parse(it.params);
  }
  // The replace handler swaps invalid UTF-8 for U+FFFD instead of throwing, and the false flag
  // keeps non-ASCII text as UTF-8 rather than escapes.
  return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Reads the table's columns first and writes only those this format knows, so older or narrower
// schemas still load. Every item is written with ON CONFLICT(id) DO UPDATE, and the whole batch is
// kept or undone as a unit.
LoadReport write_items(sqlite3* db, const std::vector<Item>& items, Transaction tx) {
  LoadReport rep;
  const bool own = tx == Transaction::own;
  std::map<std::string, std::string> cols;  // name -> declared type
  {
    Stmt info;
    if (sqlite3_prepare_v2(db, "PRAGMA table_info(sat_question_bank)", -1, &info.s, nullptr) != SQLITE_OK) {
      rep.errors.push_back({0, "cannot read the question table: " + sqlite_error(db)});
      return rep;
    }
    while (sqlite3_step(info.s) == SQLITE_ROW)
      cols[reinterpret_cast<const char*>(sqlite3_column_text(info.s, 1))] =
          sqlite3_column_text(info.s, 2) ? reinterpret_cast<const char*>(sqlite3_column_text(info.s, 2)) : "";
  }
  for (const char* need : {"id", "question_text", "options", "correct_answer", "domain", "difficulty", "module"})
    if (!cols.count(need)) {
      rep.errors.push_back({0, std::string("the question table has no column \"") + need + "\""});
      return rep;
    }
  std::string idtype = cols["id"];
  for (auto& c : idtype) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // A declared type containing INT means integer ids, which are then stored as numeric_id hashes
  // of the text ids.
  const bool int_ids = idtype.find("INT") != std::string::npos;
  // exam_type is preferred over exam; with neither column the exam is not stored.
  const char* exam_col = cols.count("exam_type") ? "exam_type" : (cols.count("exam") ? "exam" : nullptr);

  // Every column this item format knows and the table has, in a fixed order.
  std::vector<std::string> use;
  for (const char* c : {"id", "question_text", "raw_original_text", "options", "correct_answer", "rationale", "domain",
                        "difficulty", "is_spr", "image_url", "module", "template_id", "params", "choice_why", "section"})
    if (cols.count(c)) use.push_back(c);
  if (exam_col) use.push_back(exam_col);

  // Every column but id goes into the update list as "col = excluded.col", so a row whose id
  // already exists is overwritten in place.
  std::string sql = "INSERT INTO sat_question_bank (", vals, upd;
  for (size_t i = 0; i < use.size(); ++i) {
    sql += (i ? ", " : "") + use[i];
    vals += i ? ", ?" : "?";
    if (use[i] != "id") upd += (upd.empty() ? "" : ", ") + use[i] + " = excluded." + use[i];
  }
  sql += ") VALUES (" + vals + ") ON CONFLICT(id) DO UPDATE SET " + upd;

  // Inside the caller's transaction a savepoint keeps a failed write from leaving half a file.
  if (sqlite3_exec(db, own ? "BEGIN IMMEDIATE" : "SAVEPOINT bank_write", nullptr, nullptr, nullptr) != SQLITE_OK) {
    rep.errors.push_back({0, "cannot start a transaction: " + sqlite_error(db)});
    return rep;
  }
  // exists is checked before each insert only to count rows as updated rather than inserted.
  Stmt ins, exists;
  bool ok = sqlite3_prepare_v2(db, sql.c_str(), -1, &ins.s, nullptr) == SQLITE_OK &&
            sqlite3_prepare_v2(db, "SELECT 1 FROM sat_question_bank WHERE id = ?", -1, &exists.s, nullptr) == SQLITE_OK;
  for (size_t n = 0; ok && n < items.size(); ++n) {
    const Item& it = items[n];
    auto bind_id = [&](sqlite3_stmt* s, int at) {
      if (int_ids) sqlite3_bind_int64(s, at, numeric_id(it.id));
      else sqlite3_bind_text(s, at, it.id.c_str(), -1, SQLITE_TRANSIENT);
    };
    // Both statements must be reset before they can be stepped again for the next item.
    sqlite3_reset(exists.s);
    bind_id(exists.s, 1);
    bool existed = sqlite3_step(exists.s) == SQLITE_ROW;
    sqlite3_reset(ins.s);
    sqlite3_clear_bindings(ins.s);
    for (size_t i = 0; i < use.size(); ++i) {
      int at = static_cast<int>(i) + 1;
      const std::string& c = use[i];
      // Empty text is stored as NULL rather than as an empty string.
      auto text_or_null = [&](const std::string& v) {
        if (v.empty()) sqlite3_bind_null(ins.s, at);
        else sqlite3_bind_text(ins.s, at, v.c_str(), -1, SQLITE_TRANSIENT);
      };
      // SQLITE_TRANSIENT makes SQLite copy each value, which matters because the dumped JSON and
      // section_key results are temporaries destroyed at the end of their statement.
      if (c == "id") bind_id(ins.s, at);
      else if (c == "question_text") sqlite3_bind_text(ins.s, at, it.question_text.c_str(), -1, SQLITE_TRANSIENT);
      else if (c == "raw_original_text") text_or_null(it.raw_original_text);
      else if (c == "options") sqlite3_bind_text(ins.s, at, json(it.options).dump().c_str(), -1, SQLITE_TRANSIENT);
      else if (c == "correct_answer") sqlite3_bind_text(ins.s, at, it.correct_answer.c_str(), -1, SQLITE_TRANSIENT);
      else if (c == "rationale") text_or_null(it.rationale);
      else if (c == "domain") sqlite3_bind_text(ins.s, at, it.domain.c_str(), -1, SQLITE_TRANSIENT);
      else if (c == "difficulty") sqlite3_bind_text(ins.s, at, it.difficulty.c_str(), -1, SQLITE_TRANSIENT);
      else if (c == "is_spr") sqlite3_bind_int(ins.s, at, it.is_spr ? 1 : 0);
      else if (c == "image_url") text_or_null(it.image_url);
      else if (c == "module") sqlite3_bind_text(ins.s, at, it.module.c_str(), -1, SQLITE_TRANSIENT);
      else if (c == "template_id") text_or_null(it.template_id);
      else if (c == "params") text_or_null(it.params);
      else if (c == "choice_why") text_or_null(it.choice_why.empty() ? std::string() : json(it.choice_why).dump());
      else if (c == "section") sqlite3_bind_text(ins.s, at, section_key(it).c_str(), -1, SQLITE_TRANSIENT);
      else sqlite3_bind_text(ins.s, at, it.exam.c_str(), -1, SQLITE_TRANSIENT);  // exam column
    }
    if (sqlite3_step(ins.s) != SQLITE_DONE) {
      rep.errors.push_back({0, "question \"" + it.id + "\" could not be stored: " + sqlite_error(db)});
      ok = false;
      break;
    }
    ++(existed ? rep.updated : rep.inserted);
  }
  // Nothing is reported as stored after a rollback. In savepoint mode the savepoint must also be
  // released, otherwise it would stay open inside the caller's transaction.
  if (!ok) {
    if (rep.errors.empty()) rep.errors.push_back({0, "cannot prepare the insert: " + sqlite_error(db)});
    sqlite3_exec(db, own ? "ROLLBACK" : "ROLLBACK TO bank_write; RELEASE bank_write", nullptr, nullptr, nullptr);
    rep.inserted = rep.updated = 0;
    return rep;
  }
  if (sqlite3_exec(db, own ? "COMMIT" : "RELEASE bank_write", nullptr, nullptr, nullptr) != SQLITE_OK) {
    rep.errors.push_back({0, "cannot commit: " + sqlite_error(db)});
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    rep.inserted = rep.updated = 0;
    return rep;
  }
  // applied becomes true only after a successful commit or release.
  rep.applied = true;
  return rep;
}

// All or nothing unless skip_bad_rows is set; with it, good rows are written and the parse errors
// are placed ahead of any write errors. A file with no valid rows writes nothing either way.
LoadReport import_jsonl(sqlite3* db, std::string_view text, bool skip_bad_rows, Transaction tx) {
  ParseResult p = parse_jsonl(text);
  LoadReport rep;
  if ((!p.errors.empty() && !skip_bad_rows) || p.items.empty()) {
    rep.errors = std::move(p.errors);
    return rep;
  }
  rep = write_items(db, p.items, tx);
  rep.errors.insert(rep.errors.begin(), p.errors.begin(), p.errors.end());
  return rep;
}

LoadReport import_file(sqlite3* db, const std::string& path, bool skip_bad_rows, Transaction tx) {
  // Binary mode keeps carriage returns intact for parse_jsonl to strip.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    LoadReport rep;
    rep.errors.push_back({0, "cannot open " + path});
    return rep;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return import_jsonl(db, ss.str(), skip_bad_rows, tx);
}

// Built once per process. The embedded list ends at an entry with a null name, and any error in an
// embedded file throws, naming that file and its first bad line. Generated items are appended
// after the authored ones.
const std::vector<Item>& seed_bank() {
  static const std::vector<Item> cached = [] {
  std::vector<Item> all;
  for (const EmbeddedFile* f = embedded_bank_files(); f->name; ++f) {
    ParseResult p = parse_jsonl(std::string_view(f->data, f->size));
    if (!p.errors.empty())
      throw std::runtime_error(std::string(f->name) + " line " + std::to_string(p.errors[0].line) + ": " + p.errors[0].reason);
    for (auto& it : p.items) all.push_back(std::move(it));
  }
  for (auto& it : seed_generation(kSeedPerTemplate)) all.push_back(std::move(it));
  return all;
  }();
  return cached;
}

LoadReport fill_seed_bank(sqlite3* db, Transaction tx) { return write_items(db, seed_bank(), tx); }

std::string describe(const LoadReport& r, const std::string& source) {
  std::string out;
  if (r.applied)
    out = source + ": " + std::to_string(r.inserted) + " questions added, " + std::to_string(r.updated) + " updated";
  else
    out = source + ": nothing imported";
  if (!r.errors.empty()) out += r.applied ? "; rejected rows skipped:" : "; fix these rows (or pass --skip-bad-rows):";
  out += "\n";
  for (const auto& e : r.errors)
    out += (e.line ? "  line " + std::to_string(e.line) + ": " : "  ") + e.reason + "\n";
  return out;
}

}  // namespace tarvelon::bank
