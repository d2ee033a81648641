/*
 * Runs a live backend inside the test process so API tests can call it over loopback HTTP. Backend
 * builds settings over a fresh random temp directory, wires the store, gate, auth service and API
 * module into an HTTP server, and starts it on its own thread. Tests call get, post and post_raw,
 * which parse each reply as JSON. add_items, add_result and count seed and read state directly,
 * and sign_up_and_in mixes an HTTP signup with a direct token grant. fixture_items supplies a
 * fixed question bank plus template-generated items, and the destructor stops the server and
 * deletes the directory.
 */
#include "harness.hpp"

#include <sodium.h>
#include <sqlite3.h>

#include <chrono>
#include <stdexcept>

#include "api/api.hpp"
#include "bank/generator.hpp"
#include "bank/loader.hpp"

namespace apitest {

namespace {
// Eight random bytes hex-encode to 16 characters, and hex holds 17 for the terminating NUL; the
// random suffix keeps concurrent test runs in separate directories.
std::filesystem::path temp_dir() {
  unsigned char r[8];
  randombytes_buf(r, sizeof r);
  char hex[17];
  sodium_bin2hex(hex, sizeof hex, r, sizeof r);
  auto p = std::filesystem::temp_directory_path() / (std::string("tarvelon-api-test-") + hex);
  std::filesystem::create_directories(p);
  return p;
}

// A transport failure throws, but a non-JSON body does not: parse is called with exceptions off,
// so body becomes a discarded value and tests can still inspect raw.
Reply to_reply(const httplib::Result& r) {
  Reply out;
  if (!r) throw std::runtime_error("request failed: " + httplib::to_string(r.error()));
  out.status = r->status;
  out.raw = r->body;
  out.headers = r->headers;
  out.body = json::parse(r->body, nullptr, false);
  return out;
}
}  // namespace

// sodium_init must succeed before temp_dir calls randombytes_buf. The store is created before the
// gate and auth service because they take references to it or to settings, and those members must
// outlive the server that holds the route modules.
Backend::Backend(std::optional<std::string> director_secret, std::shared_ptr<ai::Tutor> tutor) {
  if (sodium_init() < 0) throw std::runtime_error("sodium");
  dir_ = temp_dir();
  settings.data_dir = dir_;
  settings.port = 0;
  settings.threads = 8;
  settings.jwt_secret = std::string(64, 'k');
  settings.allowed_origins = {"http://127.0.0.1:8080"};
  settings.director_secret = director_secret;
  store = std::make_unique<store::Store>(dir_);
  gate = std::make_unique<auth::Gate>(settings);
  auth = std::make_unique<auth::Service>(*store, settings);
  server_ = std::make_unique<http::Server>(settings);
  // The lambda captures by reference, so it reaches the auth and gate members through this rather
  // than copying them.
  server_->add_module([&](httplib::Server& s) { auth::register_routes(s, *auth, *gate); });
  api::Options opts;
  opts.tutor = std::move(tutor);
  server_->add_module(api::module(*store, settings, *gate, opts));
  thread_ = std::thread([this] { server_->run(); });
  // Polls at most 500 times at 10 ms, about five seconds, for the listener to come up before
  // giving up.
  for (int i = 0; i < 500 && !server_->raw().is_running(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (!server_->raw().is_running()) throw std::runtime_error("backend did not start");
}

// stop comes before join so run returns and the thread can end. The server is reset before auth
// and store because its routes refer to them, and the store before removal so the database file is
// closed. The error_code overload keeps a failed removal from throwing in a destructor.
Backend::~Backend() {
  server_->stop();
  thread_.join();
  server_.reset();
  auth.reset();
  store.reset();
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

// Each call makes a new client on the settings port with a 20-second read timeout, passing the
// caller's headers through.
Reply Backend::get(const std::string& path, const httplib::Headers& h) {
  httplib::Client c("127.0.0.1", settings.port);
  c.set_read_timeout(20, 0);
  return to_reply(c.Get(path, h));
}

Reply Backend::post(const std::string& path, const json& body, const httplib::Headers& h) {
  return post_raw(path, body.dump(), h);
}

// post_raw sends the body as given, always labelled application/json, which lets tests send
// malformed JSON; post only serialises and delegates here.
Reply Backend::post_raw(const std::string& path, const std::string& body, const httplib::Headers& h) {
  httplib::Client c("127.0.0.1", settings.port);
  c.set_read_timeout(20, 0);
  return to_reply(c.Post(path, h, body, "application/json"));
}

// Writes bank items into the SQLite file in the data directory over a separate connection; the
// 5000 ms busy timeout waits out locks held by the running server. The connection closes before
// the report is checked, and a rejected write throws with the first error reason, or an empty one
// if there is none.
void Backend::add_items(const std::vector<tarvelon::bank::Item>& items) {
  sqlite3* db = nullptr;
  if (sqlite3_open((dir_ / "tarvelon.db").c_str(), &db) != SQLITE_OK) throw std::runtime_error("open db");
  sqlite3_busy_timeout(db, 5000);
  auto rep = tarvelon::bank::write_items(db, items);
  sqlite3_close(db);
  if (!rep.applied) throw std::runtime_error("bank fixture not written: " + (rep.errors.empty() ? "" : rep.errors[0].reason));
}

// Signup goes over HTTP with a fixed display name, but the token comes straight from the auth
// service's password grant. Returns the user id and the access token, in that order.
std::pair<std::string, std::string> Backend::sign_up_and_in(const std::string& email, const std::string& password) {
  auto r = post("/api/auth/signup", {{"email", email}, {"password", password}, {"name", "Test Student"}});
  if (r.status != 200) throw std::runtime_error("signup failed: " + r.raw);
  json s = auth->password_grant(email, password, "127.0.0.1");
  return {s["user"]["id"].get<std::string>(), s["access_token"].get<std::string>()};
}

// Inserts one user_test_sessions row and returns its rowid. i turns a missing or null key into SQL
// NULL, a boolean into 0 or 1 and anything else into an integer; t passes strings through and
// dumps other JSON as text. For example {"rw_higher_path": true, "answers": [1]} binds 1 and the
// text "[1]", and completed_at defaults to now_iso.
long long Backend::add_result(const std::string& user_id, const json& row) {
  return store->write([&](store::Db& db) {
    auto i = [&](const char* k) -> store::Value {
      if (!row.contains(k) || row[k].is_null()) return store::Null{};
      if (row[k].is_boolean()) return static_cast<std::int64_t>(row[k].get<bool>());
      return static_cast<std::int64_t>(row[k].get<long long>());
    };
    auto t = [&](const char* k) -> store::Value {
      if (!row.contains(k) || row[k].is_null()) return store::Null{};
      return row[k].is_string() ? row[k].get<std::string>() : row[k].dump();
    };
    db.prepare(
          "INSERT INTO user_test_sessions(user_id, completed_at, exam_type, rw_score, math_score, composite_score, "
          "rw_higher_path, math_higher_path, total_time_seconds, answers, domain_scores) "
          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
        .bind(1, user_id)
        .bind(2, row.value("completed_at", store::now_iso()))
        .bind(3, t("exam_type"))
        .bind(4, i("rw_score"))
        .bind(5, i("math_score"))
        .bind(6, i("composite_score"))
        .bind(7, i("rw_higher_path"))
        .bind(8, i("math_higher_path"))
        .bind(9, i("total_time_seconds"))
        .bind(10, t("answers"))
        .bind(11, t("domain_scores"))
        .exec();
    return db.last_insert_rowid();
  });
}

// Runs a query with exactly one string parameter at position 1, steps once and returns the first
// column of that row as an integer.
long long Backend::count(const std::string& sql, const std::string& bind) {
  return store->read([&](store::Db& db) {
    auto q = db.prepare(sql);
    q.bind(1, bind);
    q.step();
    return q.i64(0);
  });
}

std::vector<tarvelon::bank::Item> fixture_items() {
  using tarvelon::bank::Item;
  // passage defaults to empty and is stored as raw_original_text; an empty why leaves the item
  // with no per-choice explanations.
  auto mk = [](std::string id, std::string exam, std::string module, std::string domain, std::string diff,
               std::string q, std::vector<std::string> opts, std::string key, std::string rationale,
               std::vector<std::string> why, std::string passage = "") {
    Item it;
    it.id = std::move(id);
    it.exam = std::move(exam);
    it.module = std::move(module);
    it.domain = std::move(domain);
    it.difficulty = std::move(diff);
    it.question_text = std::move(q);
    it.options = std::move(opts);
    it.correct_answer = std::move(key);
    it.rationale = std::move(rationale);
    it.choice_why = std::move(why);
    it.raw_original_text = std::move(passage);
    return it;
  };
  std::vector<Item> v = {
      mk("rw-1", "SAT", "Reading_Writing", "Information and Ideas", "Easy",
         "Which choice best states the main idea of the text?",
         {"Beekeepers now track hive health with sensors.", "Bees dislike sensors.", "Honey prices rose.",
          "Sensors are cheap."},
         "Beekeepers now track hive health with sensors.",
         "The passage describes how sensors let beekeepers watch hive health from afar.",
         {"It restates the passage's point.", "The text never says how bees react.", "Prices are not discussed.",
          "Cost is not mentioned."},
         "Across the valley, beekeepers have begun fitting hives with small sensors that report temperature and "
         "humidity, so a failing colony can be spotted before it collapses."),
      mk("rw-2", "SAT", "Reading_Writing", "Craft and Structure", "Medium",
         "As used in the text, what does the word \"sound\" most nearly mean?",
         {"noisy", "reliable", "healthy", "deep"}, "reliable",
         "A sound argument is one that can be relied on.",
         {"The text is about an argument, not noise.", "A sound argument is a reliable one.",
          "Health fits bodies, not arguments.", "Depth is not the sense here."},
         "The committee accepted the engineer's plan because her argument was sound: every claim rested on test data."),
      mk("rw-3", "SAT", "Reading_Writing", "Expression of Ideas", "Hard",
         "Which choice completes the text with the most logical transition?",
         {"However,", "For example,", "Therefore,", "Similarly,"}, "Therefore,",
         "The second sentence is a result of the first, so a cause-and-effect transition fits.",
         {"Nothing is contrasted.", "No example follows.", "The closure follows from the flooding.",
          "The sentences are not alike."}),
      mk("rw-4", "SAT", "Reading_Writing", "Standard English Conventions", "Easy",
         "Which choice conforms to the conventions of Standard English? The museum reopened last spring ___ "
         "visitors lined up for hours.",
         {", and", ",", " and,", ";and"}, ", and",
         "Two complete sentences joined by a comma need a coordinating conjunction.",
         {"A comma plus and joins two sentences correctly.", "A comma alone makes a comma splice.",
          "The comma is on the wrong side of and.", "A semicolon should not be followed by and here."}),
      mk("rw-5", "SAT", "Reading_Writing", "Standard English Conventions", "Hard",
         "Which choice conforms to the conventions of Standard English? The list of finalists ___ posted today.",
         {"was", "were", "are", "have been"}, "was",
         "The subject is list, which is singular.",
         {"Singular verb for the singular subject list.", "Were agrees with finalists, not list.",
          "Are is plural.", "Have been is plural."}),
      mk("m-1", "SAT", "Math", "Algebra", "Easy", "If 3x + 5 = 20, what is the value of x?",
         {"3", "5", "15", "25"}, "5", "Subtract 5 from both sides to get 3x = 15, then divide by 3.",
         {"Divided 15 by 5 instead of 3.", "3(5) + 5 = 20.", "This is 3x, not x.", "Added 5 instead of subtracting."}),
      mk("m-2", "SAT", "Math", "Advanced Math", "Hard",
         "What is the sum of the solutions of x^2 - 7x + 10 = 0?", {"-7", "7", "10", "-10"}, "7",
         "The solutions are 2 and 5, whose sum is 7 (also -b/a).",
         {"Sign error on -b/a.", "2 + 5 = 7.", "That is the product.", "Sign error on the product."}),
      mk("m-3", "SAT", "Math", "Problem-solving and Data Analysis", "Medium",
         "The table shows the number of books read by members of a club.\nMonth | Books\nJanuary | 12\nFebruary | 18\n"
         "What is the mean number of books per month?",
         {"12", "15", "18", "30"}, "15", "The mean is (12 + 18) / 2 = 15.",
         {"That is January only.", "(12 + 18) / 2 = 15.", "That is February only.", "That is the total."}),
      mk("act-e-1", "ACT", "English", "Conventions of Standard English", "Easy",
         "Which choice is correct? Each of the runners ___ a number.",
         {"wears", "wear", "are wearing", "have worn"}, "wears", "Each is singular.",
         {"Singular verb for each.", "Plural verb.", "Plural verb.", "Plural verb."}),
      mk("act-m-1", "ACT", "Math", "Pre-Algebra / Elementary Algebra", "Easy", "What is 25% of 80?",
         {"15", "20", "25", "40", "60"}, "20", "0.25 times 80 is 20.", {}),
      mk("act-s-1", "ACT", "Science", "Interpretation of Data", "Medium",
         "According to the data, as temperature increases, what happens to the reaction rate?",
         {"It increases.", "It decreases.", "It stays the same.", "It first rises then falls."}, "It increases.",
         "Each row with a higher temperature shows a higher rate.", {}),
  };
  // A typed-answer item: fetched by the full-test page, never sampled for the choice views.
  Item spr = mk("m-spr", "SAT", "Math", "Algebra", "Easy", "If 2x = 14, what is the value of x?", {}, "7",
                "Divide both sides by 2.", {});
  // This flag marks the item as typed-answer; it has no options.
  spr.is_spr = true;
  v.push_back(spr);
  // A template that yields nothing throws. The id is overwritten with "gen-<template>-<seed>",
  // e.g. "gen-sat.geo.pythagorean-2", so two seeds of one template get distinct ids.
  auto gen = [&](const std::string& tid, uint64_t seed) {
    auto it = tarvelon::bank::generate(tid, seed);
    if (!it) throw std::runtime_error("template did not generate: " + tid);
    it->id = "gen-" + tid + "-" + std::to_string(seed);
    v.push_back(*it);
  };
  // Seeds 1 to 6 give six linear-equation items; with the five geometry and probability items
  // below, the bank totals 23 items (11 fixed, 1 typed-answer, 11 generated).
  for (uint64_t s = 1; s <= 6; ++s) gen("sat.alg.linear_equation", s);
  gen("sat.geo.pythagorean", 1);
  gen("sat.geo.pythagorean", 2);
  gen("sat.geo.triangle_angle", 3);
  gen("sat.geo.circle_equation_radius", 1);
  gen("sat.psda.two_way_probability", 1);
  return v;
}

}  // namespace apitest
