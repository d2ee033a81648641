/*
 * Serves questions from the sat_question_bank table. The Bank class turns a Filter into a list of
 * matching ids, draws a random sample from that list, then loads full rows by id through read_row
 * into QuestionRow values for JSON output. matching_ids keeps a short-lived cache of id lists,
 * guarded by a mutex and shared between callers. All reads go through the Store given to the
 * constructor. The free functions normalise exam names, domain names, difficulty and search words
 * into the values the filters compare against, and rng supplies per-thread randomness for
 * sampling.
 */
#include "api/questions.hpp"

#include <sodium.h>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace api {

using nlohmann::json;

// Each thread has its own generator, seeded once from libsodium's random bytes on that thread's
// first call, so threads never share generator state.
std::mt19937_64& rng() {
  thread_local std::mt19937_64 g([] {
    uint64_t s;
    randombytes_buf(&s, sizeof s);
    return s;
  }());
  return g;
}

// An empty raw_original_text or image_url is sent as null. exam, template_id, params and
// choice_why are not included in the JSON.
json QuestionRow::to_json() const {
  json j = {{"id", id},
            {"question_text", question_text},
            {"raw_original_text", raw_original_text.empty() ? json(nullptr) : json(raw_original_text)},
            {"options", options},
            {"correct_answer", correct_answer},
            {"rationale", rationale},
            {"domain", domain},
            {"difficulty", difficulty},
            {"is_spr", is_spr},
            {"image_url", image_url.empty() ? json(nullptr) : json(image_url)},
            {"module", module}};
  return j;
}

// The match is case-insensitive but otherwise exact: "Digital SAT" gives SAT, while " sat" with a
// leading space gives nullopt.
std::optional<std::string> exam_type(const std::string& name) {
  std::string n;
  for (char c : name) n += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (n == "digital sat" || n == "sat") return "SAT";
  if (n == "act") return "ACT";
  return std::nullopt;
}

// Any exam other than "ACT" uses the SAT lists. An exact full name of the chosen exam is tried
// first, then a short focus name, then a full name of the other exam; otherwise the result is
// empty. For SAT, "Geometry" maps to "Geometry and Trigonometry", while the ACT short name
// "Rhetorical Skills" gives an empty list.
std::vector<std::string> resolve_domain(const std::string& exam, const std::string& name) {
  static const std::vector<std::string> sat = {"Information and Ideas", "Craft and Structure", "Expression of Ideas",
                                               "Standard English Conventions", "Algebra", "Advanced Math",
                                               "Problem-solving and Data Analysis", "Geometry and Trigonometry"};
  static const std::vector<std::string> act = {
      "Pre-Algebra / Elementary Algebra", "Intermediate Algebra / Coordinate Geometry", "Plane Geometry / Trigonometry",
      "Production of Writing", "Knowledge of Language", "Conventions of Standard English", "Key Ideas and Details",
      "Craft and Structure", "Integration of Knowledge and Ideas", "Interpretation of Data", "Scientific Investigation",
      "Evaluation of Models, Inferences, and Experimental Results"};
  // The exam profile's short focus names.
  static const std::unordered_map<std::string, std::vector<std::string>> sat_short = {
      {"Problem Solving", {"Problem-solving and Data Analysis"}},
      {"Geometry", {"Geometry and Trigonometry"}},
      {"Info & Ideas", {"Information and Ideas"}},
      {"Craft & Structure", {"Craft and Structure"}},
      {"Expression", {"Expression of Ideas"}},
      {"Conventions", {"Standard English Conventions"}}};
  // Some short names cover several domains, so ACT "Algebra" returns both algebra domains.
  static const std::unordered_map<std::string, std::vector<std::string>> act_short = {
      {"Pre-Algebra", {"Pre-Algebra / Elementary Algebra"}},
      {"Elementary Algebra", {"Pre-Algebra / Elementary Algebra"}},
      {"Algebra", {"Pre-Algebra / Elementary Algebra", "Intermediate Algebra / Coordinate Geometry"}},
      {"Geometry", {"Plane Geometry / Trigonometry", "Intermediate Algebra / Coordinate Geometry"}},
      {"Trigonometry", {"Plane Geometry / Trigonometry"}},
      {"Grammar & Usage", {"Conventions of Standard English"}},
      {"Rhetorical Skills", {"Production of Writing", "Knowledge of Language"}},
      {"Reading: Prose", {"Key Ideas and Details", "Craft and Structure", "Integration of Knowledge and Ideas"}},
      {"Science Reasoning",
       {"Interpretation of Data", "Scientific Investigation", "Evaluation of Models, Inferences, and Experimental Results"}}};
  bool is_act = exam == "ACT";
  const auto& full = is_act ? act : sat;
  if (std::find(full.begin(), full.end(), name) != full.end()) return {name};
  const auto& shorts = is_act ? act_short : sat_short;
  if (auto it = shorts.find(name); it != shorts.end()) return it->second;
  // a full name of the other exam is still a real domain
  const auto& other = is_act ? sat : act;
  if (std::find(other.begin(), other.end(), name) != other.end()) return {name};
  return {};
}

// The match is case-insensitive and returns the capitalised form that matching_ids compares with
// equality; anything else gives nullopt.
std::optional<std::string> canonical_difficulty(const std::string& d) {
  std::string n;
  for (char c : d) n += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (n == "easy") return "Easy";
  if (n == "medium") return "Medium";
  if (n == "hard") return "Hard";
  return std::nullopt;
}

// Splits on spaces, tabs and line breaks only, lowercasing each word. Words are cut to 40 bytes
// and only the first eight are kept; a blank query yields no words.
std::vector<std::string> search_words(const std::string& q) {
  std::vector<std::string> out;
  std::string cur;
  auto flush = [&] {
    if (!cur.empty() && out.size() < 8) out.push_back(cur.substr(0, 40));
    cur.clear();
  };
  for (char c : q) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') flush();
    else cur += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  flush();
  return out;
}

// The Store is held by reference, so it must outlive the Bank.
Bank::Bank(store::Store& st) : st_(st) {}

// This column order is the index order read_row reads by, so adding or moving a column means
// changing both.
std::string Bank::columns() {
  return std::string(
             "id, question_text, raw_original_text, options, correct_answer, rationale, domain, difficulty, is_spr, "
             "image_url, module, exam, template_id, params, choice_why");
}

namespace {
// Reads a JSON array of text. Non-string elements are kept as their JSON text, so 5 becomes "5",
// and invalid JSON or a non-array gives an empty list.
std::vector<std::string> text_list(const std::string& s) {
  std::vector<std::string> out;
  json j = json::parse(s, nullptr, false);
  if (!j.is_array()) return out;
  for (const auto& v : j) out.push_back(v.is_string() ? v.get<std::string>() : v.dump());
  return out;
}
// Prefixes %, _ and backslash with a backslash to pair with the ESCAPE '\' clause, so "50%"
// becomes "50\%" and matches literally.
std::string escape_like(const std::string& w) {
  std::string o;
  for (char c : w) {
    if (c == '%' || c == '_' || c == '\\') o += '\\';
    o += c;
  }
  return o;
}
}  // namespace

QuestionRow Bank::read_row(store::Stmt& q) {
  QuestionRow r;
  r.id = q.text(0);
  r.question_text = q.text(1);
  r.raw_original_text = q.text(2);
  r.options = text_list(q.text(3));
  r.correct_answer = q.text(4);
  r.rationale = q.text(5);
  r.domain = q.text(6);
  r.difficulty = q.text(7);
  // A NULL is_spr reads as false.
  r.is_spr = !q.is_null(8) && q.i64(8) != 0;
  r.image_url = q.text(9);
  r.module = q.text(10);
  // A NULL exam reads as SAT, the same default matching_ids applies through COALESCE.
  r.exam = q.is_null(11) ? "SAT" : q.text(11);
  r.template_id = q.text(12);
  r.params = q.text(13);
  r.choice_why = text_list(q.text(14));
  return r;
}

// Id lists are cached under a JSON key of every filter field except exclude, which sample applies
// afterwards, and an entry is reused for two seconds. Returning a shared pointer to a const list
// lets callers keep using it after the cache drops the entry.
std::shared_ptr<const std::vector<std::string>> Bank::matching_ids(const Filter& f) {
  json key = {f.exam, f.modules, f.domains, f.difficulty, f.words, f.choices_only};
  std::string k = key.dump();
  auto now = std::chrono::steady_clock::now();
  {
    std::lock_guard<std::mutex> g(ids_mu_);
    auto it = ids_cache_.find(k);
    if (it != ids_cache_.end() && now - it->second.first < std::chrono::seconds(2)) return it->second.second;
  }
  // "WHERE 1" lets every condition below start with AND.
  std::string where = " WHERE 1";
  // Values are appended in the same order as their placeholders, because they are bound by
  // position.
  std::vector<std::string> binds;
  if (!f.exam.empty()) {
    where += " AND COALESCE(exam, 'SAT') = ?";
    binds.push_back(f.exam);
  }
  auto any_of = [&](const char* col, const std::vector<std::string>& vals) {
    if (vals.empty()) return;
    where += std::string(" AND ") + col + " IN (";
    for (size_t i = 0; i < vals.size(); ++i) {
      where += i ? ", ?" : "?";
      binds.push_back(vals[i]);
    }
    where += ")";
  };
  any_of("module", f.modules);
  any_of("domain", f.domains);
  // Keeps only questions not flagged is_spr (NULL counts as not) whose options column is a valid
  // JSON array with at least two entries.
  if (f.choices_only)
    where += " AND COALESCE(is_spr, 0) = 0 AND json_valid(options) AND json_array_length(options) >= 2";
  if (!f.difficulty.empty()) {
    where += " AND difficulty = ?";
    binds.push_back(f.difficulty);
  }
  // Every word must appear, in either the question text or the raw text. search_words already
  // lowercased the words to match lower().
  for (const auto& w : f.words) {
    where += " AND (lower(question_text) LIKE ? ESCAPE '\\' OR lower(COALESCE(raw_original_text, '')) LIKE ? ESCAPE '\\')";
    std::string pat = "%" + escape_like(w) + "%";
    binds.push_back(pat);
    binds.push_back(pat);
  }
  // The mutex is released during the query, so two threads missing the same key may both query it,
  // and the later write replaces the earlier entry.
  auto ids = std::make_shared<std::vector<std::string>>(st_.read([&](store::Db& db) {
    auto q = db.prepare("SELECT id FROM sat_question_bank" + where);
    for (size_t i = 0; i < binds.size(); ++i) q.bind(static_cast<int>(i) + 1, binds[i]);
    std::vector<std::string> v;
    while (q.step()) v.push_back(q.text(0));
    return v;
  }));
  std::lock_guard<std::mutex> g(ids_mu_);
  // Once more than 512 keys build up, the whole cache is dropped rather than trimmed.
  if (ids_cache_.size() > 512) ids_cache_.clear();
  // The stored time was taken before the query, so the two-second window counts from the request.
  ids_cache_[k] = {now, ids};
  return ids;
}

std::vector<QuestionRow> Bank::sample(const Filter& f, size_t count) {
  if (count == 0) return {};
  auto ids = matching_ids(f);
  const size_t n = ids->size();
  auto& g = rng();
  std::vector<std::string> picked;
  // Random draws are used only while exclusions are fewer than half the matches; with 10 matches
  // and 6 excluded, this phase is skipped.
  if (n > 0 && f.exclude.size() < n / 2) {
    // draw positions at random, skipping repeats and exclusions
    std::uniform_int_distribution<size_t> d(0, n - 1);
    std::unordered_set<size_t> seen;
    // The loop stops on enough picks, on every position tried, or after 20·count + 64 attempts, so
    // heavy exclusion cannot make it spin indefinitely.
    for (size_t tries = 0; picked.size() < count && seen.size() < n && tries < 20 * count + 64; ++tries) {
      size_t i = d(g);
      if (!seen.insert(i).second || f.exclude.count((*ids)[i])) continue;
      picked.push_back((*ids)[i]);
    }
  }
  // Any shortfall discards the draws and runs a partial Fisher–Yates shuffle over the non-excluded
  // ids; with 4 left and count 5, all 4 come back in random order.
  if (picked.size() < count) {
    // few left after exclusions: take them all in random order
    std::vector<std::string> left;
    for (const auto& id : *ids)
      if (!f.exclude.count(id)) left.push_back(id);
    size_t k = std::min(count, left.size());
    for (size_t i = 0; i < k; ++i) {
      std::uniform_int_distribution<size_t> d(i, left.size() - 1);
      std::swap(left[i], left[d(g)]);
    }
    left.resize(k);
    picked = std::move(left);
  }
  // Rows deleted since the id list was cached are absent from by_ids, so the result can be shorter
  // than picked.
  return by_ids(picked);
}

// Output follows the order of ids and drops duplicates and ids with no row, so [b, a, b, z] with z
// absent gives [b, a].
std::vector<QuestionRow> Bank::by_ids(const std::vector<std::string>& ids) {
  if (ids.empty()) return {};
  std::string cols = columns();
  std::unordered_map<std::string, QuestionRow> found;
  st_.read([&](store::Db& db) {
    // in chunks, so the statement stays within SQLite's parameter limit and the cache stays small
    const size_t chunk = 50;
    for (size_t at = 0; at < ids.size(); at += chunk) {
      size_t n = std::min(chunk, ids.size() - at);
      std::string sql = "SELECT " + cols + " FROM sat_question_bank WHERE id IN (";
      for (size_t i = 0; i < n; ++i) sql += i ? ", ?" : "?";
      sql += ")";
      auto q = db.prepare(sql);
      for (size_t i = 0; i < n; ++i) q.bind(static_cast<int>(i) + 1, ids[at + i]);
      while (q.step()) {
        QuestionRow r = read_row(q);
        found.emplace(r.id, std::move(r));
      }
    }
  });
  std::vector<QuestionRow> out;
  std::set<std::string> seen;
  for (const auto& id : ids) {
    auto it = found.find(id);
    if (it != found.end() && seen.insert(id).second) out.push_back(it->second);
  }
  return out;
}

// This is the single-id form of by_ids; it returns nullopt when no row has that id.
std::optional<QuestionRow> Bank::by_id(const std::string& id) {
  auto v = by_ids({id});
  if (v.empty()) return std::nullopt;
  return v.front();
}

// Only exact text matches are returned. An empty text returns nothing without a query, and a limit
// of 0 returns no rows.
std::vector<QuestionRow> Bank::by_text(const std::string& text, size_t limit) {
  if (text.empty()) return {};
  std::string cols = columns();
  return st_.read([&](store::Db& db) {
    auto q = db.prepare("SELECT " + cols + " FROM sat_question_bank WHERE question_text = ? LIMIT ?");
    q.bind(1, text).bind(2, static_cast<std::int64_t>(limit));
    std::vector<QuestionRow> out;
    while (q.step()) out.push_back(read_row(q));
    return out;
  });
}

}  // namespace api
