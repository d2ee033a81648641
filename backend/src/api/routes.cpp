/*
 * Implements the service's HTTP API. An Api object holds the question bank, the tutor, the
 * resource library and small in-memory caches, and routes() binds each endpoint to one of its
 * member functions. Every handler runs inside guarded, so request errors thrown as BadRequest
 * become 400 replies and any other exception becomes a logged 500. Question endpoints read through
 * Bank. Tutoring endpoints first turn what the page sends into QuestionFacts via find_row and
 * facts_for, which prefer the stored item and fall back to RecentItems for variants generated
 * earlier. Figures are served either by question id, redrawn from the bank row, or by the content
 * hash of an SVG kept in FigureCache.
 */
#include <sodium.h>

#include <chrono>
#include <deque>
#include <iostream>
#include <map>
#include <mutex>
#include <unordered_map>

#include "ai/tutor.hpp"
#include "api/api.hpp"
#include "api/figures.hpp"
#include "api/platform.hpp"
#include "api/questions.hpp"
#include "api/resources.hpp"
#include "auth/password.hpp"
#include "auth/rate_limit.hpp"
#include "auth/service.hpp"
#include "bank/answer_rules.hpp"
#include "bank/generator.hpp"
#include "bank/loader.hpp"

namespace api {

using nlohmann::json;
namespace rules = tarvelon::bank::rules;

namespace {

// Upper bounds on what one request may ask for or send. Counts above kMaxSample and kMaxFetch are
// clamped, while too many review ids or oversized messages are rejected.
constexpr size_t kMaxSample = 100;
constexpr size_t kMaxFetch = 400;
constexpr size_t kMaxReviewIds = 500;
constexpr size_t kMaxExclude = 5000;
constexpr size_t kMaxMessages = 40;
constexpr size_t kMaxMessageChars = 20000;

// A request the caller got wrong: 400 with an `error` text.
struct BadRequest : std::runtime_error {
  using std::runtime_error::runtime_error;
};

void reply(httplib::Response& res, int status, const json& body) { http::send_json(res, status, body); }
void fail(httplib::Response& res, int status, const std::string& msg) { reply(res, status, {{"error", msg}}); }

// Parses without exceptions (allow_exceptions false), so malformed JSON turns into a 400 through
// BadRequest instead of reaching the generic 500 path.
json body_of(const httplib::Request& req) {
  if (req.body.empty()) throw BadRequest("The request needs a JSON body.");
  json b = json::parse(req.body, nullptr, false);
  if (b.is_discarded()) throw BadRequest("The request body is not valid JSON.");
  if (!b.is_object()) throw BadRequest("The request body must be a JSON object.");
  return b;
}

// Absent and null count as missing. A required field must also hold some non-whitespace character,
// and any field longer than max_len bytes is rejected.
std::string text_field(const json& b, const char* k, bool required, size_t max_len = 20000) {
  if (!b.contains(k) || b[k].is_null()) {
    if (required) throw BadRequest(std::string("Missing field: ") + k + ".");
    return {};
  }
  if (!b[k].is_string()) throw BadRequest(std::string("Field ") + k + " must be text.");
  std::string v = b[k].get<std::string>();
  if (v.size() > max_len) throw BadRequest(std::string("Field ") + k + " is too long.");
  if (required && v.find_first_not_of(" \t\r\n") == std::string::npos)
    throw BadRequest(std::string("Field ") + k + " must not be empty.");
  return v;
}

// Accepts numbers as well as texts, converted by dump(): 3 becomes "3" and 2.5 becomes "2.5". Any
// other element type, or more than max_items entries, is a 400.
std::vector<std::string> text_list(const json& b, const char* k, bool required, size_t max_items = 12) {
  if (!b.contains(k) || b[k].is_null()) {
    if (required) throw BadRequest(std::string("Missing field: ") + k + ".");
    return {};
  }
  if (!b[k].is_array()) throw BadRequest(std::string("Field ") + k + " must be a list of texts.");
  if (b[k].size() > max_items) throw BadRequest(std::string("Field ") + k + " has too many entries.");
  std::vector<std::string> out;
  for (const auto& v : b[k]) {
    if (v.is_string()) out.push_back(v.get<std::string>());
    else if (v.is_number()) out.push_back(v.dump());
    else throw BadRequest(std::string("Field ") + k + " must be a list of texts.");
  }
  return out;
}

// An id as its text form, whether the page holds it as a number or as text.
std::string id_text(const json& v) {
  if (v.is_string()) return v.get<std::string>();
  // Only integer ids are accepted as numbers, e.g. 7 becomes "7"; floats, booleans and objects are
  // rejected.
  if (v.is_number_integer()) return v.dump();
  throw BadRequest("Question ids must be numbers or texts.");
}

std::vector<ai::Message> messages_of(const json& b) {
  if (!b.contains("messages")) throw BadRequest("Missing field: messages.");
  const json& m = b["messages"];
  if (!m.is_array() || m.empty()) throw BadRequest("Field messages must be a non-empty list.");
  std::vector<ai::Message> out;
  for (const auto& e : m) {
    if (!e.is_object() || !e.contains("role") || !e["role"].is_string() || !e.contains("content") ||
        !e["content"].is_string())
      throw BadRequest("Each message needs a role and a content text.");
    std::string role = e["role"].get<std::string>();
    if (role != "system" && role != "user" && role != "assistant")
      throw BadRequest("A message role must be system, user or assistant.");
    std::string content = e["content"].get<std::string>();
    if (content.size() > kMaxMessageChars) throw BadRequest("A message is too long.");
    out.push_back({role, content});
  }
  // Long chats keep their system messages and the latest turns.
  if (out.size() > kMaxMessages) {
    std::vector<ai::Message> kept;
    for (const auto& x : out)
      if (x.role == "system") kept.push_back(x);
    // When system messages alone reach the limit, one non-system turn is still kept.
    size_t room = kMaxMessages > kept.size() ? kMaxMessages - kept.size() : 1;
    std::vector<ai::Message> tail;
    for (auto it = out.rbegin(); it != out.rend() && tail.size() < room; ++it)
      if (it->role != "system") tail.insert(tail.begin(), *it);
    kept.insert(kept.end(), tail.begin(), tail.end());
    out = std::move(kept);
  }
  return out;
}

// Maps a handler's exceptions to replies. Caller mistakes give their own text with 400; anything
// else is written to stderr and answered with a generic 500, so internal messages do not reach the
// client.
template <class F>
void guarded(httplib::Response& res, F&& f) {
  try {
    f();
  } catch (const BadRequest& e) {
    fail(res, 400, e.what());
  } catch (const std::exception& e) {
    std::cerr << "error: api: " << e.what() << std::endl;
    fail(res, 500, "Something went wrong on our side. Try again.");
  }
}

bool same_secret(const std::string& a, const std::string& b) {
  // Fixed-size digests first, so neither the content nor the length leaks through timing.
  unsigned char da[crypto_generichash_BYTES], db[crypto_generichash_BYTES];
  crypto_generichash(da, sizeof da, reinterpret_cast<const unsigned char*>(a.data()), a.size(), nullptr, 0);
  crypto_generichash(db, sizeof db, reinterpret_cast<const unsigned char*>(b.data()), b.size(), nullptr, 0);
  // sodium_memcmp compares in time that does not depend on where the digests differ.
  return sodium_memcmp(da, db, sizeof da) == 0;
}

uint64_t random_seed() {
  uint64_t s;
  randombytes_buf(&s, sizeof s);
  // The mask keeps the seed below 2^53, a range a double holds exactly.
  return s & ((1ull << 53) - 1);
}

// Questions generated on request (variants) are not in the bank; they are kept for a while
// so an explanation or a chat about one can still use its stored reasons.
class RecentItems {
 public:
  // Keyed by question text. A question already present keeps its first facts and is not moved.
  // Past kKeep entries, the oldest inserted one is dropped.
  void put(const ai::QuestionFacts& f) {
    std::lock_guard<std::mutex> g(mu_);
    if (map_.emplace(f.question, f).second) {
      order_.push_back(f.question);
      if (order_.size() > kKeep) {
        map_.erase(order_.front());
        order_.pop_front();
      }
    }
  }
  std::optional<ai::QuestionFacts> get(const std::string& question) {
    std::lock_guard<std::mutex> g(mu_);
    auto it = map_.find(question);
    if (it == map_.end()) return std::nullopt;
    return it->second;
  }

 private:
  static constexpr size_t kKeep = 5000;
  std::mutex mu_;
  std::unordered_map<std::string, ai::QuestionFacts> map_;
  std::deque<std::string> order_;
};

// Figures of questions that are not in the bank, by content key.
class FigureCache {
 public:
  // Key is a 16-byte generic hash of the SVG in lowercase hex: 32 characters plus the terminator,
  // matching the [0-9a-f]{32} figure route. The same SVG always gets the same key and is stored
  // once; beyond 2000 entries the oldest is dropped.
  std::string put(const std::string& svg) {
    unsigned char h[16];
    crypto_generichash(h, sizeof h, reinterpret_cast<const unsigned char*>(svg.data()), svg.size(), nullptr, 0);
    char hex[33];
    sodium_bin2hex(hex, sizeof hex, h, sizeof h);
    std::lock_guard<std::mutex> g(mu_);
    if (map_.emplace(hex, svg).second) {
      order_.push_back(hex);
      if (order_.size() > 2000) {
        map_.erase(order_.front());
        order_.pop_front();
      }
    }
    return hex;
  }
  std::optional<std::string> get(const std::string& key) {
    std::lock_guard<std::mutex> g(mu_);
    auto it = map_.find(key);
    if (it == map_.end()) return std::nullopt;
    return it->second;
  }

 private:
  std::mutex mu_;
  std::unordered_map<std::string, std::string> map_;
  std::deque<std::string> order_;
};

// Keeps letters, digits and - _ . ~ and writes every other byte as %XX in upper-case hex, e.g. a
// space becomes "%20". figure_by_id decodes this back.
std::string url_encode(const std::string& s) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : s) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') out += static_cast<char>(c);
    else out += '%', out += hex[c >> 4], out += hex[c & 15];
  }
  return out;
}

class Api {
 public:
  Api(store::Store& st, const http::Settings& s, const auth::Gate& gate, std::shared_ptr<ai::Tutor> tutor)
      : st_(st), settings_(s), gate_(gate), bank_(st), tutor_(std::move(tutor)), director_failures_(5, std::chrono::minutes(15)) {}

  // Each handler captures the shared_ptr to the Api, so the object stays alive as long as the
  // server holds its handlers. Regex routes hand their capture group to the handler as
  // req.matches[1].
  void routes(httplib::Server& s, const std::shared_ptr<Api>& self) {
    auto bind = [&](auto method) {
      return [self, method](const httplib::Request& req, httplib::Response& res) {
        guarded(res, [&] { ((*self).*method)(req, res); });
      };
    };
    s.Get("/api/practice/sample", bind(&Api::sample));
    s.Post("/api/review", bind(&Api::review));
    s.Get("/api/questions/fetch", bind(&Api::fetch));
    s.Post("/api/questions/diagram", bind(&Api::diagram));
    s.Get(R"(/api/figures/q/([^/]+)\.svg)", bind(&Api::figure_by_id));
    s.Get(R"(/api/figures/h/([0-9a-f]{32})\.svg)", bind(&Api::figure_by_hash));
    s.Post("/api/variant", bind(&Api::variant));
    s.Post("/api/quorbel", bind(&Api::quorbel));
    s.Post("/api/explain", bind(&Api::explain));
    s.Post("/api/ivrel", bind(&Api::ivrel));
    s.Post("/api/ai-tutor", bind(&Api::ai_tutor));
    s.Post("/api/ai-coach", bind(&Api::ai_coach));
    s.Post("/api/coach", bind(&Api::coach));
    s.Post("/api/auth/signup", bind(&Api::signup));
    s.Post("/api/account/delete", bind(&Api::delete_account));
    s.Get("/api/insights", bind(&Api::insights));
    s.Get("/api/resources", bind(&Api::resources));
    s.Get(R"(/api/resources/files/([a-z0-9-]+\.md))", bind(&Api::resource_file));
    s.Post("/api/newsletter", bind(&Api::newsletter));
    s.Get("/api/admin/director-stats", bind(&Api::director_stats));
  }

 private:
  // ---- questions ---------------------------------------------------------------------------

  static size_t count_param(const httplib::Request& req, const char* name, size_t dflt, size_t max) {
    // At most six digits, so stoul cannot overflow. Zero is rejected and larger values are
    // clamped: count=500 on the sample endpoint gives 100.
    if (!req.has_param(name)) return dflt;
    std::string v = req.get_param_value(name);
    size_t n = 0;
    if (v.empty() || v.size() > 6 || v.find_first_not_of("0123456789") != std::string::npos)
      throw BadRequest(std::string(name) + " must be a whole number.");
    n = std::stoul(v);
    if (n < 1) throw BadRequest(std::string(name) + " must be at least 1.");
    return std::min(n, max);
  }

  static std::string difficulty_param(const httplib::Request& req) {
    if (!req.has_param("difficulty")) return {};
    std::string v = req.get_param_value("difficulty");
    // An absent or empty difficulty, "All" or "all" all mean any difficulty.
    if (v.empty() || v == "All" || v == "all") return {};
    auto d = canonical_difficulty(v);
    if (!d) throw BadRequest("difficulty must be Easy, Medium or Hard.");
    return *d;
  }

  static json rows_json(const std::vector<QuestionRow>& rows) {
    json a = json::array();
    for (const auto& r : rows) a.push_back(r.to_json());
    return a;
  }

  void sample(const httplib::Request& req, httplib::Response& res) {
    Filter f;
    // Sampling always asks for multiple-choice items only; the exam defaults to the Digital SAT.
    f.choices_only = true;
    size_t count = count_param(req, "count", 10, kMaxSample);
    std::string exam_name = req.has_param("exam") ? req.get_param_value("exam") : "Digital SAT";
    auto exam = exam_type(exam_name);
    if (!exam) throw BadRequest("exam must be Digital SAT or ACT.");
    f.exam = *exam;
    if (req.has_param("domain") && !req.get_param_value("domain").empty()) {
      f.domains = resolve_domain(f.exam, req.get_param_value("domain"));
      if (f.domains.empty()) throw BadRequest("Unknown domain: " + req.get_param_value("domain") + ".");
    }
    f.difficulty = difficulty_param(req);
    if (req.has_param("section") && !req.get_param_value("section").empty()) {
      std::string s = req.get_param_value("section");
      if (s == "rw") f.modules = {"Reading_Writing"};
      else if (s == "math") f.modules = {"Math"};
      else throw BadRequest("section must be rw or math.");
    }
    if (req.has_param("exclude")) {
      std::string ex = req.get_param_value("exclude");
      size_t start = 0;
      // Splits the comma list and skips empty pieces: "12,,34" excludes {"12", "34"}. Parsing
      // stops at kMaxExclude ids, and an empty value yields nothing.
      while (start <= ex.size() && f.exclude.size() < kMaxExclude) {
        size_t c = ex.find(',', start);
        std::string id = ex.substr(start, c == std::string::npos ? std::string::npos : c - start);
        if (!id.empty()) f.exclude.insert(id);
        if (c == std::string::npos) break;
        start = c + 1;
      }
    }
    if (req.has_param("q")) f.words = search_words(req.get_param_value("q"));
    reply(res, 200, {{"questions", rows_json(bank_.sample(f, count))}});
  }

  void review(const httplib::Request& req, httplib::Response& res) {
    json b = body_of(req);
    if (!b.contains("ids") || !b["ids"].is_array()) throw BadRequest("Field ids must be a list of question ids.");
    if (b["ids"].size() > kMaxReviewIds) throw BadRequest("Too many ids: at most 500 per request.");
    std::vector<std::string> ids;
    for (const auto& v : b["ids"]) ids.push_back(id_text(v));
    json map = json::object();
    // The reply is an object keyed by id; ids not found in the bank are simply absent.
    for (const auto& r : bank_.by_ids(ids)) map[r.id] = r.to_json();
    reply(res, 200, {{"questions", map}});
  }

  void fetch(const httplib::Request& req, httplib::Response& res) {
    // Errors here are answered directly with an empty questions list beside the message, so this
    // endpoint's body always carries a questions field. This is why the helpers' BadRequest is
    // caught locally below.
    auto bad = [&](const std::string& msg) { reply(res, 400, {{"error", msg}, {"questions", json::array()}}); };
    std::string et = req.has_param("examType") ? req.get_param_value("examType") : "";
    if (et != "SAT" && et != "ACT") return bad("examType must be SAT or ACT.");
    Filter f;
    f.exam = et;
    // Only ACT requests need and use a section; for the SAT, section is ignored.
    if (et == "ACT") {
      std::string sec = req.has_param("section") ? req.get_param_value("section") : "";
      if (sec != "English" && sec != "Math" && sec != "Reading" && sec != "Science")
        return bad("section must be English, Math, Reading or Science for the ACT.");
      f.modules = {sec};
    }
    size_t n = req.get_param_value_count("domain");
    if (n > 12) return bad("Too many domain values.");
    // Several domain parameters are allowed, and the full names each one resolves to are
    // concatenated into one any-of list.
    for (size_t i = 0; i < n; ++i) {
      auto d = resolve_domain(et, req.get_param_value("domain", i));
      if (d.empty()) return bad("Unknown domain: " + req.get_param_value("domain", i) + ".");
      f.domains.insert(f.domains.end(), d.begin(), d.end());
    }
    try {
      f.difficulty = difficulty_param(req);
    } catch (const BadRequest& e) {
      return bad(e.what());
    }
    size_t limit;
    try {
      limit = count_param(req, "limit", 100, kMaxFetch);
    } catch (const BadRequest& e) {
      return bad(e.what());
    }
    reply(res, 200, {{"questions", rows_json(bank_.sample(f, limit))}});
  }

  void diagram(const httplib::Request& req, httplib::Response& res) {
    json b = body_of(req);
    if (!b.contains("question_id") || b["question_id"].is_null()) throw BadRequest("Missing field: question_id.");
    std::string id = id_text(b["question_id"]);
    std::string text = text_field(b, "question_text", false);
    std::optional<QuestionRow> row = bank_.by_id(id);
    // The bank row is used only when the page sends no stem or the same stem; its figure URL is by
    // id. A different stem is drawn from the page's own text, with no passage, and cached by
    // content hash.
    if (row && (text.empty() || text == row->question_text)) {
      if (draw_figure(row->question_text, row->raw_original_text))
        return reply(res, 200, {{"url", settings_.base_url() + "/api/figures/q/" + url_encode(id) + ".svg"}});
      return reply(res, 200, json::object());
    }
    if (text.empty()) throw BadRequest("Missing field: question_text.");
    if (auto fig = draw_figure(text, ""))
      return reply(res, 200, {{"url", settings_.base_url() + "/api/figures/h/" + figures_.put(fig->svg) + ".svg"}});
    reply(res, 200, json::object());
  }

  static void send_svg(httplib::Response& res, const std::string& svg) {
    res.status = 200;
    res.set_header("Cache-Control", "public, max-age=86400");
    // The SVG is served with a policy that forbids loading anything and allows only inline styles.
    res.set_header("Content-Security-Policy", "default-src 'none'; style-src 'unsafe-inline'");
    res.set_content(svg, "image/svg+xml");
  }

  void figure_by_id(const httplib::Request& req, httplib::Response& res) {
    // The id in the path was url_encode'd by diagram, so it is decoded before lookup. The figure
    // is redrawn from the bank row on every request.
    std::string id = httplib::detail::decode_url(req.matches[1], false);
    auto row = bank_.by_id(id);
    std::optional<Figure> fig = row ? draw_figure(row->question_text, row->raw_original_text) : std::nullopt;
    if (!fig) return fail(res, 404, "No figure for this question.");
    send_svg(res, fig->svg);
  }

  void figure_by_hash(const httplib::Request& req, httplib::Response& res) {
    auto svg = figures_.get(req.matches[1]);
    if (!svg) return fail(res, 404, "No such figure.");
    send_svg(res, *svg);
  }

  // ---- variants ----------------------------------------------------------------------------

  struct VariantRequest {
    std::string id, question, domain, difficulty;
    std::vector<std::string> options;
  };

  // The bank row a page's question came from: by id when given, else by its stem and, when
  // several items share the stem, by its choices.
  std::optional<QuestionRow> find_row(const std::string& id, const std::string& question,
                                      const std::vector<std::string>& options = {}) {
    // Looks up by id first. Failing that, a single row with the same stem is returned when the
    // page sends no choices. Otherwise a row must match every choice by position, either after
    // stripping the choice prefix or by answers_match. A lone row with the same stem is still
    // returned when no row matched the choices.
    if (!id.empty())
      if (auto r = bank_.by_id(id)) return r;
    auto rows = bank_.by_text(question);
    if (rows.empty()) return std::nullopt;
    if (rows.size() == 1 && options.empty()) return rows.front();
    for (auto& r : rows) {
      if (r.options.size() != options.size()) continue;
      bool same = true;
      for (size_t i = 0; i < options.size() && same; ++i)
        same = rules::strip_choice_prefix(r.options[i]) == rules::strip_choice_prefix(options[i]) ||
               rules::answers_match(r.options[i], options[i]);
      if (same) return r;
    }
    if (rows.size() == 1) return rows.front();
    return std::nullopt;
  }

  ai::QuestionFacts facts_from_item(const tarvelon::bank::Item& it) {
    ai::QuestionFacts f;
    f.exam = it.exam;
    f.domain = it.domain;
    f.difficulty = it.difficulty;
    f.question = it.question_text;
    f.passage = it.raw_original_text;
    f.rationale = it.rationale;
    f.options = it.options;
    f.why = it.choice_why;
    f.correct_text = it.correct_answer;
    f.correct = rules::correct_choice_index(it.options, it.correct_answer);
    f.stored = true;
    return f;
  }

  // Reasons per choice of a bank row: stored ones, else the template's own for generated items.
  std::vector<std::string> reasons_of(const QuestionRow& r) {
    // Stored reasons win. Next, a templated row is regenerated from the seed in its params,
    // accepted only if the regenerated stem equals the stored one. Last come the authored items
    // compiled into the build.
    if (!r.choice_why.empty()) return r.choice_why;
    if (!r.template_id.empty() && !r.params.empty()) {
      json p = json::parse(r.params, nullptr, false);
      if (p.is_object() && p.contains("seed") && p["seed"].is_number_unsigned()) {
        auto it = tarvelon::bank::generate(r.template_id, p["seed"].get<uint64_t>());
        if (it && it->question_text == r.question_text) return it->choice_why;
      }
    }
    if (auto it = authored_item(r.id)) return it->choice_why;
    return {};
  }

  // The compiled-in authored items by id (their reasons are not always in the store).
  std::optional<tarvelon::bank::Item> authored_item(const std::string& id) {
    // The embedded bank files are parsed once, on first use, and call_once makes concurrent first
    // calls wait for the same load; after that authored_ is only read.
    std::call_once(authored_once_, [this] {
      for (const auto* f = tarvelon::bank::embedded_bank_files(); f->name; ++f) {
        auto p = tarvelon::bank::parse_jsonl(std::string_view(f->data, f->size));
        for (auto& it : p.items) authored_.emplace(it.id, std::move(it));
      }
    });
    auto it = authored_.find(id);
    if (it == authored_.end()) return std::nullopt;
    return it->second;
  }

  ai::QuestionFacts facts_from_row(const QuestionRow& r) {
    ai::QuestionFacts f;
    f.exam = r.exam;
    f.domain = r.domain;
    f.difficulty = r.difficulty;
    f.question = r.question_text;
    f.passage = r.raw_original_text;
    f.rationale = r.rationale;
    f.options = r.options;
    f.why = reasons_of(r);
    f.correct_text = r.correct_answer;
    f.correct = rules::correct_choice_index(r.options, r.correct_answer);
    f.stored = true;
    return f;
  }

  // What is known about a question the page describes: the stored item when there is one,
  // re-ordered to the choices as the page shows them.
  ai::QuestionFacts facts_for(const std::string& id, const std::string& question, const std::vector<std::string>& options,
                              int correct_hint, const std::string& exam, const std::string& domain,
                              const std::string& difficulty) {
    std::optional<ai::QuestionFacts> known;
    // A bank row wins; otherwise the question text is looked up among recently generated variants.
    if (auto row = find_row(id, question, options)) known = facts_from_row(*row);
    else known = recent_.get(question);
    if (!known) {
      ai::QuestionFacts f;
      f.exam = exam.empty() ? "SAT" : exam;
      f.domain = domain;
      f.difficulty = difficulty;
      f.question = question;
      f.options = options;
      // Without stored facts, the caller's hint is trusted only when it is a valid position among
      // the given options; otherwise -1 is used.
      f.correct = correct_hint >= 0 && correct_hint < static_cast<int>(options.size()) ? correct_hint : -1;
      return f;
    }
    if (options.empty()) return *known;
    // The stored facts are re-keyed to the page's order. Example: stored choices [A, B, C, D]
    // shown as [C, A, D, B] give why[0] = stored why[2], and the correct index is found again from
    // the stored correct text, falling back to the hint.
    ai::QuestionFacts f = *known;
    f.options = options;
    f.why.assign(options.size(), "");
    for (size_t i = 0; i < options.size(); ++i)
      for (size_t j = 0; j < known->options.size(); ++j)
        if (rules::answers_match(options[i], known->options[j]) ||
            rules::strip_choice_prefix(options[i]) == rules::strip_choice_prefix(known->options[j])) {
          if (j < known->why.size()) f.why[i] = known->why[j];
          break;
        }
    int key = rules::correct_choice_index(options, known->correct_text);
    f.correct = key >= 0 ? key : (correct_hint >= 0 && correct_hint < static_cast<int>(options.size()) ? correct_hint : -1);
    return f;
  }

  // A generated variant, or the tutor's when the item has no template.
  void make_variant(const VariantRequest& vr, bool key_as_text, httplib::Response& res) {
    auto row = find_row(vr.id, vr.question, vr.options);
    // Items with a template get a fresh generated variant with a random seed. The variant is
    // remembered in recent_ so a later explanation or chat about it finds its reasons.
    if (row && !row->template_id.empty()) {
      if (auto it = tarvelon::bank::make_variant(row->template_id, row->question_text, random_seed())) {
        ai::QuestionFacts f = facts_from_item(*it);
        recent_.put(f);
        json v = {{"question", it->question_text}, {"options", it->options}, {"rationale", it->rationale}};
        // key_as_text sends the correct choice's text (quorbel); otherwise its position (variant).
        if (key_as_text) v["correctAnswer"] = f.correct >= 0 ? it->options[f.correct] : it->correct_answer;
        else v["correctAnswer"] = f.correct;
        return reply(res, 200, {{"variant", v}});
      }
    }
    ai::QuestionFacts facts = row ? facts_from_row(*row)
                                  : facts_for(vr.id, vr.question, vr.options, -1, "", vr.domain, vr.difficulty);
    // The tutor path needs at least two choices.
    if (facts.options.size() < 2)
      return fail(res, 422, "Variants are made for multiple-choice questions only.");
    auto r = tutor_->variant(facts);
    // A busy tutor gives 429 with the message under both error and message; other failures give
    // 422.
    if (r.outcome == ai::Outcome::busy) return reply(res, 429, {{"error", r.message}, {"message", r.message}});
    if (r.outcome != ai::Outcome::ok) return fail(res, 422, r.message);
    ai::QuestionFacts made;
    made.exam = facts.exam;
    made.domain = facts.domain;
    made.difficulty = facts.difficulty;
    made.question = r.value.question;
    made.options = r.value.options;
    made.correct = r.value.correct;
    made.correct_text = r.value.options[r.value.correct];
    made.rationale = r.value.rationale;
    made.stored = true;
    // Tutor-made variants are remembered too, keyed by their question text.
    recent_.put(made);
    json v = {{"question", r.value.question}, {"options", r.value.options}, {"rationale", r.value.rationale}};
    if (key_as_text) v["correctAnswer"] = made.correct_text;
    else v["correctAnswer"] = r.value.correct;
    reply(res, 200, {{"variant", v}});
  }

  // The fields both variant endpoints share; they differ only in how the key is given.
  static VariantRequest variant_request(const json& b) {
    // The stem is required, and options, domain and difficulty are optional with their own length
    // caps.
    VariantRequest vr;
    vr.question = text_field(b, "questionText", true);
    vr.options = text_list(b, "options", false);
    vr.domain = text_field(b, "domain", false, 200);
    vr.difficulty = text_field(b, "difficulty", false, 20);
    return vr;
  }

  void variant(const httplib::Request& req, httplib::Response& res) {
    json b = body_of(req);
    VariantRequest vr = variant_request(b);
    if (b.contains("correctAnswer") && !b["correctAnswer"].is_null() && !b["correctAnswer"].is_number_integer())
      throw BadRequest("Field correctAnswer must be the position of the correct choice.");
    make_variant(vr, false, res);
  }

  void quorbel(const httplib::Request& req, httplib::Response& res) {
    json b = body_of(req);
    VariantRequest vr = variant_request(b);
    // Only this endpoint reads a question id, which lets find_row look the item up directly.
    if (b.contains("questionId") && !b["questionId"].is_null()) vr.id = id_text(b["questionId"]);
    if (b.contains("correctAnswer") && !b["correctAnswer"].is_null() && !b["correctAnswer"].is_string())
      throw BadRequest("Field correctAnswer must be the text of the correct choice.");
    make_variant(vr, true, res);
  }

  // ---- explanations and tutoring -----------------------------------------------------------

  void explain(const httplib::Request& req, httplib::Response& res) {
    json b = body_of(req);
    std::string q = text_field(b, "questionText", true);
    auto options = text_list(b, "options", true);
    if (options.size() < 2) throw BadRequest("Field options must hold at least two choices.");
    // Without correctIndex, choice 0 is the hint; facts_for replaces it when the item is known.
    int correct = 0;
    if (b.contains("correctIndex") && !b["correctIndex"].is_null()) {
      if (!b["correctIndex"].is_number_integer()) throw BadRequest("Field correctIndex must be a position.");
      correct = b["correctIndex"].get<int>();
    }
    // An unknown or missing exam name falls back to "SAT".
    std::string exam = exam_type(text_field(b, "exam", false, 40)).value_or("SAT");
    auto facts = facts_for("", q, options, correct, exam, text_field(b, "domain", false, 200),
                           text_field(b, "difficulty", false, 20));
    auto r = tutor_->explain(facts);
    if (r.outcome == ai::Outcome::busy) return reply(res, 429, {{"error", r.message}, {"message", r.message}});
    if (r.outcome != ai::Outcome::ok) return fail(res, 422, r.message);
    json opts = json::array();
    for (const auto& o : r.value.options) opts.push_back({{"letter", o.letter}, {"verdict", o.verdict}, {"why", o.why}});
    reply(res, 200, {{"overall", r.value.overall}, {"options", opts}});
  }

  void ivrel(const httplib::Request& req, httplib::Response& res) {
    json b = body_of(req);
    auto msgs = messages_of(b);
    // A context that is missing or not an object is sent to the tutor as an empty object.
    json ctx = b.contains("context") && b["context"].is_object() ? b["context"] : json::object();
    std::optional<ai::QuestionFacts> about;
    // The first system message that parses as a question prompt decides which question the chat is
    // about; later ones are ignored.
    for (const auto& m : msgs)
      if (m.role == "system")
        if (auto q = ai::parse_question_prompt(m.content)) {
          about = facts_for("", q->question, q->options, q->correct, q->exam, "", "");
          break;
        }
    auto r = tutor_->ivrel(msgs, ctx, about ? &*about : nullptr);
    if (r.outcome == ai::Outcome::busy) return reply(res, 429, {{"message", r.message}, {"error", r.message}});
    // Chat failures other than busy answer 502 here, where the variant and explain endpoints use
    // 422.
    if (r.outcome != ai::Outcome::ok) return fail(res, 502, r.message);
    reply(res, 200, {{"reply", r.value}});
  }

  void ai_tutor(const httplib::Request& req, httplib::Response& res) {
    json b = body_of(req);
    auto msgs = messages_of(b);
    text_field(b, "userId", false, 100);
    auto r = tutor_->tutor(msgs);
    if (r.outcome == ai::Outcome::busy) return reply(res, 429, {{"error", r.message}, {"message", r.message}});
    if (r.outcome != ai::Outcome::ok) return fail(res, 502, r.message);
    reply(res, 200, {{"reply", r.value}});
  }

  void ai_coach(const httplib::Request& req, httplib::Response& res) {
    json b = body_of(req);
    auto msgs = messages_of(b);
    text_field(b, "userId", false, 100);
    // A missing sessionData becomes null; anything other than null or an object is a 400.
    json snap = b.contains("sessionData") ? b["sessionData"] : json(nullptr);
    if (!snap.is_null() && !snap.is_object()) throw BadRequest("Field sessionData must be an object or null.");
    auto r = tutor_->coach_chat(msgs, snap);
    if (r.outcome == ai::Outcome::busy) return reply(res, 429, {{"error", r.message}, {"message", r.message}});
    if (r.outcome != ai::Outcome::ok) return fail(res, 502, r.message);
    reply(res, 200, {{"reply", r.value}});
  }

  void coach(const httplib::Request& req, httplib::Response& res) {
    json b = body_of(req);
    if (!b.contains("context") || !b["context"].is_object()) throw BadRequest("Field context must be an object.");
    auto r = tutor_->coach_plan(ai::coach_context_from_json(b["context"]));
    if (r.outcome == ai::Outcome::busy) return reply(res, 429, {{"error", r.message}, {"message", r.message}});
    if (r.outcome != ai::Outcome::ok) return fail(res, 502, r.message);
    reply(res, 200, {{"plan", r.value}});
  }

  // ---- accounts ------------------------------------------------------------------------------

  void signup(const httplib::Request& req, httplib::Response& res) {
    json b = body_of(req);
    std::string email = text_field(b, "email", true, 320);
    std::string password = text_field(b, "password", true, 1024);
    std::string name = text_field(b, "name", false, 200);
    // text_field already refused whitespace-only input, so a non-space character exists and the
    // trim below stays in range.
    auto s = email.find_first_not_of(" \t\r\n");
    email = email.substr(s, email.find_last_not_of(" \t\r\n") - s + 1);
    for (auto& c : email) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (!auth::valid_email(email)) return fail(res, 400, "Enter a valid e-mail address.");
    size_t chars = 0;
    // Counts UTF-8 code points by skipping continuation bytes (10xxxxxx): "héllo1" is 7 bytes but
    // 6 characters, which passes.
    for (unsigned char c : password)
      if ((c & 0xc0) != 0x80) ++chars;
    if (chars < 6) return fail(res, 400, "Password should be at least 6 characters.");
    // A quick check under the read lock spares hashing for known addresses. The write below checks
    // again, because another signup for the same address can land in between.
    bool exists = st_.read([&](store::Db& db) {
      auto q = db.prepare("SELECT 1 FROM users WHERE email = ?");
      q.bind(1, email);
      return q.step();
    });
    // An existing address gets a 200 with existing true, the same reply the race case gives
    // further down.
    if (exists) return reply(res, 200, {{"existing", true}});
    std::string hash = auth::hash_password(password);  // slow: outside the write lock
    json meta = json::object();
    if (!name.empty()) meta = {{"name", name}, {"full_name", name}};
    std::string id = auth::uuid_v4();
    bool created = st_.write([&](store::Db& db) {
      auto q = db.prepare("SELECT 1 FROM users WHERE email = ?");
      q.bind(1, email);
      if (q.step()) return false;
      std::string now = store::now_iso();
      db.prepare(
            "INSERT INTO users(id, email, password_hash, user_metadata, confirmed_at, created_at, updated_at) "
            "VALUES (?, ?, ?, ?, ?, ?, ?)")
          .bind(1, id)
          .bind(2, email)
          .bind(3, hash)
          .bind(4, meta.dump())
          .bind(5, now)
          .bind(6, now)
          .bind(7, now)
          .exec();
      return true;
    });
    if (!created) return reply(res, 200, {{"existing", true}});
    reply(res, 200, {{"existing", false}, {"user", {{"id", id}, {"email", email}}}});
  }

  void delete_account(const httplib::Request& req, httplib::Response& res) {
    auth::Principal p;
    // Only a resolved user token continues; anonymous, expired and other states each get a 401
    // with their own message.
    switch (gate_.resolve(req, p)) {
      case auth::TokenState::user:
        break;
      case auth::TokenState::anon:
        return fail(res, 401, "Sign in to delete your account.");
      case auth::TokenState::expired:
        return fail(res, 401, "Your session has expired. Sign in again to delete your account.");
      default:
        return fail(res, 401, "Your session is not valid. Sign in again to delete your account.");
    }
    bool deleted = st_.write([&](store::Db& db) {
      // the token's session must still exist: a signed-out token deletes nothing
      if (!p.session_id.empty()) {
        auto q = db.prepare("SELECT 1 FROM auth_sessions WHERE id = ? AND user_id = ?");
        q.bind(1, p.session_id).bind(2, p.user_id);
        if (!q.step()) return false;
      }
      // The user's test sessions, refresh tokens and auth sessions are deleted before the user
      // row, all inside the one write. The result is true only when a users row was removed.
      db.prepare("DELETE FROM user_test_sessions WHERE user_id = ?").bind(1, p.user_id).exec();
      db.prepare("DELETE FROM refresh_tokens WHERE user_id = ?").bind(1, p.user_id).exec();
      db.prepare("DELETE FROM auth_sessions WHERE user_id = ?").bind(1, p.user_id).exec();
      return db.prepare("DELETE FROM users WHERE id = ?").bind(1, p.user_id).exec() > 0;
    });
    if (!deleted) return fail(res, 401, "Your session has ended. Sign in again to delete your account.");
    reply(res, 200, {{"deleted", true}});
  }

  // ---- platform data -------------------------------------------------------------------------

  void insights(const httplib::Request&, httplib::Response& res) {
    using clock = std::chrono::steady_clock;
    // The lock is held while recomputing, so concurrent requests wait for one computation instead
    // of each running their own.
    std::lock_guard<std::mutex> g(insights_mu_);
    // a public page: recomputed at most every 30 seconds
    if (insights_cache_.is_null() || clock::now() - insights_at_ > std::chrono::seconds(30)) {
      insights_cache_ = compute_insights(load_results(st_));
      insights_at_ = clock::now();
    }
    reply(res, 200, insights_cache_);
  }

  void resources(const httplib::Request&, httplib::Response& res) { reply(res, 200, library_.listing(settings_.base_url())); }

  void resource_file(const httplib::Request& req, httplib::Response& res) {
    // The route's pattern admits only lower-case letters, digits and dashes before ".md".
    auto page = library_.page(req.matches[1]);
    if (!page) return fail(res, 404, "No such resource.");
    res.status = 200;
    res.set_header("Cache-Control", "public, max-age=3600");
    res.set_header("Content-Security-Policy", "default-src 'none'; style-src 'unsafe-inline'");
    res.set_content(*page, "text/html; charset=utf-8");
  }

  void newsletter(const httplib::Request& req, httplib::Response& res) {
    json b = body_of(req);
    std::string email = text_field(b, "email", true, 320);
    std::string source = text_field(b, "source", false, 100);
    auto s = email.find_first_not_of(" \t\r\n");
    email = email.substr(s, email.find_last_not_of(" \t\r\n") - s + 1);
    for (auto& c : email) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (!auth::valid_email(email)) return fail(res, 400, "Enter a valid e-mail address.");
    bool added = st_.write([&](store::Db& db) {
      // An address already on the list inserts no row, so exec returns 0 and the reply reports
      // already true; both cases still answer 200.
      return db.prepare(
                   "INSERT INTO newsletter_subscribers(email, source, created_at) VALUES (?, ?, ?) "
                   "ON CONFLICT(email) DO NOTHING")
                 .bind(1, email)
                 .bind(2, source.empty() ? std::optional<std::string>() : std::optional<std::string>(source))
                 .bind(3, store::now_iso())
                 .exec() > 0;
    });
    reply(res, 200, {{"subscribed", true}, {"already", !added}});
  }

  void director_stats(const httplib::Request& req, httplib::Response& res) {
    // No configured secret, or an empty one, disables the endpoint entirely with 403.
    if (!settings_.director_secret || settings_.director_secret->empty())
      return fail(res, 403, "Director statistics are turned off on this server.");
    std::string who = http::client_address(req);
    // A blocked client is refused before its secret is compared, and each wrong or missing secret
    // counts as a failure for that client address.
    if (director_failures_.blocked(who)) return fail(res, 429, "Too many attempts. Try again in a few minutes.");
    std::string given = req.get_header_value("x-director-secret");
    if (given.empty() || !same_secret(given, *settings_.director_secret)) {
      director_failures_.record_failure(who);
      return fail(res, 401, "Invalid director password.");
    }
    reply(res, 200, compute_director_stats(load_results(st_), load_students(st_), store::now_iso()));
  }

  store::Store& st_;
  const http::Settings& settings_;
  const auth::Gate& gate_;
  Bank bank_;
  std::shared_ptr<ai::Tutor> tutor_;
  Library library_;
  RecentItems recent_;
  FigureCache figures_;
  auth::FailureLimiter director_failures_;
  // Guards the one-time load of authored_ in authored_item.
  std::once_flag authored_once_;
  std::unordered_map<std::string, tarvelon::bank::Item> authored_;
  std::mutex insights_mu_;
  // Insights reply and the time it was computed; both are read and written only under
  // insights_mu_.
  json insights_cache_;
  std::chrono::steady_clock::time_point insights_at_;
};

}  // namespace

http::RouteModule module(store::Store& st, const http::Settings& settings, const auth::Gate& gate, Options opts) {
  // libsodium is initialised before any Api exists, since hashing, random seeds and secret
  // comparison all use it.
  if (sodium_init() < 0) throw std::runtime_error("libsodium init failed");
  // A tutor passed in through the options is used as given; otherwise one is built from the
  // environment.
  std::shared_ptr<ai::Tutor> tutor = opts.tutor ? opts.tutor : std::shared_ptr<ai::Tutor>(ai::make_tutor_from_env());
  auto api = std::make_shared<Api>(st, settings, gate, tutor);
  return [api](httplib::Server& s) { api->routes(s, api); };
}

}  // namespace api
