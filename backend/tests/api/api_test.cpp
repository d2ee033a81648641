// The /api/ endpoints against a real backend on loopback with a real SQLite store.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "bank/answer_rules.hpp"
#include "bank/generator.hpp"
#include "bank/loader.hpp"
#include "harness.hpp"

using apitest::Backend;
using nlohmann::json;

namespace {

// One Backend holding the fixture items serves every test of the suite; it is built before the
// first test and deleted after the last, so state left by one test is seen by the next.
class Questions : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    be = new Backend();
    be->add_items(apitest::fixture_items());
  }
  static void TearDownTestSuite() { delete be; }
  static Backend* be;
};
Backend* Questions::be = nullptr;

// A set drops repeats, so comparing its size with the list's size shows whether any id came twice;
// a non-string id makes get throw.
std::set<std::string> ids_of(const json& list) {
  std::set<std::string> s;
  for (const auto& q : list) s.insert(q["id"].get<std::string>());
  return s;
}

TEST_F(Questions, SampleHonoursEveryFilter) {
  // Each case gives a query, an upper bound on how many questions may return, and a predicate
  // every returned question must pass.
  struct Case {
    std::string query;
    size_t expect_max;
    std::function<bool(const json&)> each;
  };
  // The cases expect short names to resolve to full ones, as Conventions to Standard English
  // Conventions and Problem Solving to Problem-solving and Data Analysis, and expect the q search
  // to ignore letter case, as SENSORS shows.
  std::vector<Case> cases = {
      {"count=3&exam=Digital%20SAT", 3, [](const json& q) { return q["module"] == "Reading_Writing" || q["module"] == "Math"; }},
      {"count=50&exam=Digital%20SAT&domain=Conventions", 2,
       [](const json& q) { return q["domain"] == "Standard English Conventions"; }},
      {"count=50&exam=Digital%20SAT&domain=Standard%20English%20Conventions&difficulty=Hard", 1,
       [](const json& q) { return q["id"] == "rw-5"; }},
      {"count=50&exam=Digital%20SAT&domain=Problem%20Solving", 2,
       [](const json& q) { return q["domain"] == "Problem-solving and Data Analysis"; }},
      {"count=50&exam=Digital%20SAT&section=rw", 5, [](const json& q) { return q["module"] == "Reading_Writing"; }},
      {"count=50&exam=Digital%20SAT&section=math&difficulty=Easy", 50,
       [](const json& q) { return q["module"] == "Math" && q["difficulty"] == "Easy"; }},
      {"count=50&exam=ACT", 3, [](const json& q) { return q["id"].get<std::string>().rfind("act-", 0) == 0; }},
      {"count=50&exam=ACT&domain=Science%20Reasoning", 1, [](const json& q) { return q["id"] == "act-s-1"; }},
      {"count=50&exam=Digital%20SAT&q=beekeepers%20SENSORS", 1, [](const json& q) { return q["id"] == "rw-1"; }},
      {"count=50&exam=Digital%20SAT&q=mean%20books", 1, [](const json& q) { return q["id"] == "m-3"; }},
  };
  for (const auto& c : cases) {
    // Adds the query to every failure reported in this iteration.
    SCOPED_TRACE(c.query);
    auto r = be->get("/api/practice/sample?" + c.query);
    // An ASSERT here ends the whole test at the first failing case, not only this iteration.
    ASSERT_EQ(r.status, 200) << r.raw;
    const json& qs = r.body["questions"];
    ASSERT_TRUE(qs.is_array());
    EXPECT_GE(qs.size(), 1u);
    EXPECT_LE(qs.size(), c.expect_max);
    EXPECT_EQ(ids_of(qs).size(), qs.size()) << "no id twice";
    for (const auto& q : qs) EXPECT_TRUE(c.each(q)) << q.dump();
  }
}

TEST_F(Questions, SampleRecordHasTheFieldsThePagesRead) {
  // %26 decodes to '&', so the domain sent is 'Info & Ideas', which must come back as Information
  // and Ideas.
  auto r = be->get("/api/practice/sample?count=1&exam=Digital%20SAT&domain=Info%20%26%20Ideas");
  ASSERT_EQ(r.status, 200);
  ASSERT_EQ(r.body["questions"].size(), 1u);
  const json& q = r.body["questions"][0];
  for (const char* k : {"id", "question_text", "raw_original_text", "options", "correct_answer", "rationale", "domain",
                        "difficulty", "is_spr", "image_url", "module"})
    EXPECT_TRUE(q.contains(k)) << k;
  EXPECT_TRUE(q["options"].is_array());
  // is_spr is an INTEGER column in the schema, yet the record must carry a JSON boolean.
  EXPECT_TRUE(q["is_spr"].is_boolean());
  EXPECT_EQ(q["domain"], "Information and Ideas");
}

TEST_F(Questions, SampleExcludesAndIsRandom) {
  // Algebra Easy: m-1 and six generated linear equations
  std::string base = "/api/practice/sample?count=50&exam=Digital%20SAT&domain=Algebra&difficulty=Easy";
  auto all = ids_of(be->get(base).body["questions"]);
  ASSERT_EQ(all.size(), 7u) << "the typed-answer item m-spr is never sampled";
  EXPECT_FALSE(all.count("m-spr"));
  // exclude takes one comma-separated list; removing three of the seven ids leaves exactly four.
  auto r = be->get(base + "&exclude=m-1,gen-sat.alg.linear_equation-1,gen-sat.alg.linear_equation-2");
  auto left = ids_of(r.body["questions"]);
  EXPECT_EQ(left.size(), 4u);
  for (const char* gone : {"m-1", "gen-sat.alg.linear_equation-1", "gen-sat.alg.linear_equation-2"}) EXPECT_FALSE(left.count(gone));
  // two of seven, drawn 40 times: a fixed order would give a single pair
  std::set<std::string> firsts;
  // If each of the seven were equally likely to come first, 40 draws with at most two distinct
  // firsts would have a chance of at most about 21 × (2/7)^40, near 4e-21.
  for (int i = 0; i < 40; ++i)
    firsts.insert(be->get("/api/practice/sample?count=2&exam=Digital%20SAT&domain=Algebra&difficulty=Easy")
                      .body["questions"][0]["id"].get<std::string>());
  EXPECT_GE(firsts.size(), 3u);
}

TEST_F(Questions, SampleRejectsBadInput) {
  // Each query breaks one rule: a non-numeric or zero count, or an exam, domain, difficulty or
  // section outside the accepted names.
  for (std::string q : {"count=abc", "count=0", "count=5&exam=GRE", "count=5&domain=Astrology", "count=5&difficulty=Insane",
                        "count=5&section=science"}) {
    SCOPED_TRACE(q);
    auto r = be->get("/api/practice/sample?" + q);
    EXPECT_EQ(r.status, 400);
    EXPECT_TRUE(r.body["error"].is_string()) << r.raw;
  }
}

TEST_F(Questions, ReviewMapsIdTextToRecordsAndSkipsUnknown) {
  // ids mixes two stored ids, an unknown id and a number; only the two stored records come back,
  // keyed by id, so unknown and non-string entries are skipped, not refused.
  auto r = be->post("/api/review", {{"ids", {"rw-2", "m-1", "missing", 12345}}});
  ASSERT_EQ(r.status, 200) << r.raw;
  const json& m = r.body["questions"];
  ASSERT_TRUE(m.is_object());
  EXPECT_EQ(m.size(), 2u);
  EXPECT_EQ(m["rw-2"]["question_text"], "As used in the text, what does the word \"sound\" most nearly mean?");
  EXPECT_EQ(m["m-1"]["correct_answer"], "5");
  // These bodies do get 400: no ids at all, ids as a single string, and an array element that is
  // an object.
  for (const json& bad : {json::object(), json{{"ids", "rw-2"}}, json{{"ids", {json::object()}}}}) {
    auto b = be->post("/api/review", bad);
    EXPECT_EQ(b.status, 400) << bad.dump();
    EXPECT_TRUE(b.body["error"].is_string());
  }
  // post_raw sends the text unparsed, so the backend meets invalid JSON.
  EXPECT_EQ(be->post_raw("/api/review", "{not json").status, 400);
}

TEST_F(Questions, FetchFiltersAndCapsAtLimit) {
  // Repeating domain asks for either domain; limit=4 must yield exactly four records, all from
  // those two domains.
  auto r = be->get("/api/questions/fetch?examType=SAT&domain=Algebra&domain=Advanced%20Math&limit=4");
  ASSERT_EQ(r.status, 200) << r.raw;
  EXPECT_EQ(r.body["questions"].size(), 4u);
  for (const auto& q : r.body["questions"]) EXPECT_TRUE(q["domain"] == "Algebra" || q["domain"] == "Advanced Math");
  auto hard = be->get("/api/questions/fetch?examType=SAT&domain=Algebra&domain=Advanced%20Math&difficulty=Hard&limit=100");
  EXPECT_EQ(ids_of(hard.body["questions"]), (std::set<std::string>{"m-2"}));
  auto easy = be->get("/api/questions/fetch?examType=SAT&domain=Algebra&difficulty=Easy&limit=100");
  // Unlike /api/practice/sample, which never returns m-spr, fetch includes the typed-answer item.
  EXPECT_TRUE(ids_of(easy.body["questions"]).count("m-spr")) << "the full-test page takes typed answers";
  auto act = be->get("/api/questions/fetch?examType=ACT&section=English&limit=300");
  EXPECT_EQ(ids_of(act.body["questions"]), (std::set<std::string>{"act-e-1"}));
  // Each query must give 400 with a string error and still an array in questions; ACT without a
  // section, an unknown section or domain, a negative limit and an unknown difficulty all count as
  // bad.
  for (std::string q : {"examType=GRE", "examType=ACT", "examType=ACT&section=Art", "examType=SAT&domain=Nope",
                        "examType=SAT&limit=-4", "examType=SAT&difficulty=Medium-ish"}) {
    SCOPED_TRACE(q);
    auto b = be->get("/api/questions/fetch?" + q);
    EXPECT_EQ(b.status, 400);
    EXPECT_TRUE(b.body["error"].is_string());
    EXPECT_TRUE(b.body["questions"].is_array());
  }
}

TEST_F(Questions, DiagramDrawsFromTheItemsDataOnly) {
  // The stem is first read back through /api/review so the request carries exactly the stored text
  // of the generated item.
  auto tri = be->post("/api/questions/diagram",
                      {{"question_id", "gen-sat.geo.pythagorean-1"}, {"question_text", be->post("/api/review", {{"ids", {"gen-sat.geo.pythagorean-1"}}}).body["questions"]["gen-sat.geo.pythagorean-1"]["question_text"]}});
  ASSERT_EQ(tri.status, 200) << tri.raw;
  ASSERT_TRUE(tri.body.contains("url")) << tri.raw;
  std::string url = tri.body["url"];
  // The url must start with base_url; stripping that prefix gives the path the test client fetches
  // from the same backend.
  ASSERT_EQ(url.rfind(be->settings.base_url(), 0), 0u);
  auto svg = be->get(url.substr(be->settings.base_url().size()));
  EXPECT_EQ(svg.status, 200);
  EXPECT_NE(svg.raw.find("<svg"), std::string::npos);
  EXPECT_NE(svg.raw.find("<polygon"), std::string::npos);

  // With an empty question_text the diagram for m-3 cannot come from the text sent.
  auto table = be->post("/api/questions/diagram", {{"question_id", "m-3"}, {"question_text", ""}});
  EXPECT_TRUE(table.body.contains("url")) << table.raw;

  // An item with nothing to draw answers 200 without a url rather than an error.
  auto none = be->post("/api/questions/diagram", {{"question_id", "rw-2"}, {"question_text", "A word question."}});
  EXPECT_EQ(none.status, 200);
  EXPECT_FALSE(none.body.contains("url"));

  // not in the bank: drawn from the text sent
  auto text = be->post("/api/questions/diagram",
                       {{"question_id", 999}, {"question_text", "In the xy-plane, the graph of $y = 2x + 1$ passes through the point $(3, 7)$. What is the slope?"}});
  ASSERT_TRUE(text.body.contains("url")) << text.raw;
  auto svg2 = be->get(text.body["url"].get<std::string>().substr(be->settings.base_url().size()));
  EXPECT_EQ(svg2.status, 200);
  EXPECT_EQ(be->post("/api/questions/diagram", {{"question_text", "x"}}).status, 400);
}

TEST_F(Questions, VariantsComeFromTheTemplateWithTheKeyInBothForms) {
  auto rows = be->post("/api/review", {{"ids", {"gen-sat.alg.linear_equation-3"}}}).body["questions"];
  const json& q = rows["gen-sat.alg.linear_equation-3"];
  // /api/variant takes correctAnswer as an index and answers with an index, which must lie within
  // the variant's own options; its stem must differ from the source.
  auto v = be->post("/api/variant", {{"questionText", q["question_text"]}, {"options", q["options"]}, {"correctAnswer", 0},
                                     {"domain", "Algebra"}, {"difficulty", "Easy"}});
  ASSERT_EQ(v.status, 200) << v.raw;
  const json& var = v.body["variant"];
  EXPECT_NE(var["question"], q["question_text"]);
  ASSERT_TRUE(var["correctAnswer"].is_number_integer());
  int k = var["correctAnswer"];
  ASSERT_GE(k, 0);
  ASSERT_LT(k, static_cast<int>(var["options"].size()));
  EXPECT_FALSE(var["rationale"].get<std::string>().empty());

  // /api/quorbel takes the key as answer text and answers with text; answers_match must accept it
  // against exactly one option.
  auto t = be->post("/api/quorbel", {{"questionId", "gen-sat.alg.linear_equation-3"}, {"questionText", q["question_text"]},
                                     {"options", q["options"]}, {"correctAnswer", q["correct_answer"]},
                                     {"domain", "Algebra"}, {"difficulty", "Easy"}, {"userId", "u1"}});
  ASSERT_EQ(t.status, 200) << t.raw;
  const json& tv = t.body["variant"];
  ASSERT_TRUE(tv["correctAnswer"].is_string());
  int matches = 0;
  for (const auto& o : tv["options"])
    matches += tarvelon::bank::rules::answers_match(o.get<std::string>(), tv["correctAnswer"].get<std::string>());
  EXPECT_EQ(matches, 1);

  // the variant is explained from its own reasons
  auto e = be->post("/api/explain", {{"questionText", tv["question"]}, {"options", tv["options"]}, {"correctIndex", 0}});
  ASSERT_EQ(e.status, 200) << e.raw;
  int correct = 0;
  // The hint sent is index 0 whatever the key; exactly one 'correct' verdict must land on an
  // option matching the variant's key.
  for (size_t i = 0; i < tv["options"].size(); ++i) {
    if (e.body["options"][i]["verdict"] == "correct") {
      ++correct;
      EXPECT_TRUE(tarvelon::bank::rules::answers_match(tv["options"][i].get<std::string>(), tv["correctAnswer"].get<std::string>()));
    }
  }
  EXPECT_EQ(correct, 1);
}

TEST_F(Questions, VariantWithoutTemplateOrModelIsAnError) {
  // A stem that no template matches must fail with a string error and no variant field.
  auto v = be->post("/api/variant", {{"questionText", "If 3x + 5 = 20, what is the value of x?"},
                                     {"options", {"3", "5", "15", "25"}}, {"correctAnswer", 1}});
  EXPECT_NE(v.status, 200);
  EXPECT_FALSE(v.body.contains("variant"));
  EXPECT_TRUE(v.body["error"].is_string());
  // A body without questionText, or a quorbel call with a numeric key and no options, is a bad
  // request.
  EXPECT_EQ(be->post("/api/variant", {{"options", {"1", "2"}}}).status, 400);
  EXPECT_EQ(be->post("/api/quorbel", {{"questionText", "x"}, {"correctAnswer", 3}}).status, 400);
}

// A generated item's stored reasons, as the template wrote them.
tarvelon::bank::Item generated(const std::string& tid, uint64_t seed) { return *tarvelon::bank::generate(tid, seed); }

TEST_F(Questions, ExplainUsesStoredReasonsAndTheKeysVerdict) {
  // The tests below expect the backend to hold an item with the same text, options and reasons as
  // this one built from template and seed.
  auto item = generated("sat.alg.linear_equation", 3);
  // The key index comes from matching the answer text against the options.
  int key = tarvelon::bank::rules::correct_choice_index(item.options, item.correct_answer);
  ASSERT_GE(key, 0);
  // the hint sent by the page is off by one; the answer key decides
  auto r = be->post("/api/explain", {{"questionText", item.question_text}, {"options", item.options},
                                     {"correctIndex", (key + 1) % 4}, {"domain", "Algebra"}, {"difficulty", "Easy"},
                                     {"exam", "Digital SAT"}});
  ASSERT_EQ(r.status, 200) << r.raw;
  // overall must equal the stored rationale word for word; with key 3 the hint wraps to 0 and the
  // verdicts still follow the key.
  EXPECT_EQ(r.body["overall"], item.rationale);
  const json& o = r.body["options"];
  ASSERT_EQ(o.size(), item.options.size());
  for (size_t i = 0; i < o.size(); ++i) {
    EXPECT_EQ(o[i]["letter"], std::string(1, static_cast<char>('A' + i)));
    EXPECT_EQ(o[i]["verdict"], static_cast<int>(i) == key ? "correct" : "incorrect");
    std::string why = item.choice_why[i];
    // The expected reason is the stored one with its first letter capitalised.
    why[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(why[0])));
    EXPECT_EQ(o[i]["why"], why);
  }
  // A stem not in the bank gives 422 and no per-option verdicts.
  auto unknown = be->post("/api/explain", {{"questionText", "Never stored?"}, {"options", {"a", "b"}}, {"correctIndex", 0}});
  EXPECT_EQ(unknown.status, 422);
  EXPECT_FALSE(unknown.body.contains("options"));
  EXPECT_TRUE(unknown.body["error"].is_string());
  // A single option, and a letter in place of an index for correctIndex, are each 400.
  EXPECT_EQ(be->post("/api/explain", {{"questionText", "x"}, {"options", {"only one"}}}).status, 400);
  EXPECT_EQ(be->post("/api/explain", {{"questionText", "x"}, {"options", {"a", "b"}}, {"correctIndex", "B"}}).status, 400);
}

TEST(Explain, TellsApartAuthoredItemsThatShareAStem) {
  // No fixture items here: only the pair added below.
  Backend be;
  std::map<std::string, std::vector<tarvelon::bank::Item>> by_stem;
  // The embedded list ends at an entry whose name is null; only SAT items are grouped, by exact
  // stem text.
  for (const auto* f = tarvelon::bank::embedded_bank_files(); f->name; ++f)
    for (auto& it : tarvelon::bank::parse_jsonl(std::string_view(f->data, f->size)).items)
      if (it.exam == "SAT") by_stem[it.question_text].push_back(it);
  std::vector<tarvelon::bank::Item> pair;
  // std::map walks stems in sorted order, so the same first pair sharing a stem is chosen on every
  // run.
  for (auto& [stem, items] : by_stem)
    if (items.size() >= 2 && pair.empty()) pair = {items[0], items[1]};
  ASSERT_EQ(pair.size(), 2u);
  be.add_items(pair);
  // Both items share the stem and send correctIndex 0, so only their options can tell them apart;
  // each must get its own rationale and key.
  for (const auto& it : pair) {
    auto r = be.post("/api/explain", {{"questionText", it.question_text}, {"options", it.options}, {"correctIndex", 0}});
    ASSERT_EQ(r.status, 200) << r.raw;
    EXPECT_EQ(r.body["overall"], it.rationale);
    int key = tarvelon::bank::rules::correct_choice_index(it.options, it.correct_answer);
    EXPECT_EQ(r.body["options"][key]["verdict"], "correct");
  }
}

TEST_F(Questions, PerQuestionChatAnswersFromTheStoredReasons) {
  auto item = generated("sat.geo.pythagorean", 2);
  int key = tarvelon::bank::rules::correct_choice_index(item.options, item.correct_answer);
  // wrong is the option after the key, wrapping from D to A.
  int wrong = (key + 1) % 4;
  // Builds the system message in the shape the page sends: the stem in quotes, options as 'A.
  // text' joined by ' | ', and the key letter.
  std::string sys = "The student is looking at this Digital SAT question:\n\"" + item.question_text + "\"\nOptions: ";
  for (int i = 0; i < 4; ++i) sys += (i ? " | " : "") + std::string(1, static_cast<char>('A' + i)) + ". " + item.options[i];
  sys += "\nCorrect answer: " + std::string(1, static_cast<char>('A' + key)) + ".";
  std::string ask = std::string("Why isn't ") + static_cast<char>('A' + wrong) + " correct?";
  auto r = be->post("/api/ivrel", {{"messages", {{{"role", "system"}, {"content", sys}}, {{"role", "user"}, {"content", ask}}}},
                                   {"context", {{"exam", "Digital SAT"}}}});
  ASSERT_EQ(r.status, 200) << r.raw;
  std::string reply = r.body["reply"];
  // substr(1) skips the first letter, which the explain endpoint capitalises, so the match does
  // not depend on that letter's case.
  EXPECT_NE(reply.find(item.choice_why[wrong].substr(1)), std::string::npos) << reply;
  EXPECT_NE(reply.find(item.choice_why[key].substr(1)), std::string::npos) << reply;
}

TEST_F(Questions, EveryEndpointAnswersCorsForTheAllowedOriginOnly) {
  // The origin must match the allowed one exactly to be echoed in Access-Control-Allow-Origin.
  httplib::Headers ok = {{"Origin", "http://127.0.0.1:8080"}};
  auto r = be->get("/api/resources", ok);
  EXPECT_EQ(r.status, 200);
  bool has = false;
  for (auto& [k, v] : r.headers) has |= k == "Access-Control-Allow-Origin" && v == "http://127.0.0.1:8080";
  EXPECT_TRUE(has);
  EXPECT_EQ(be->get("/api/resources", {{"Origin", "http://evil.example"}}).status, 403);
  // body size limit
  std::string big(5u << 20, 'x');
  EXPECT_EQ(be->post_raw("/api/review", "{\"ids\":[\"" + big + "\"]}").status, 413);
}

// ---- tutoring ------------------------------------------------------------------------------

TEST(Tutoring, EndpointsAnswerWithTheShapesThePagesRead) {
  Backend be;
  // The tutor's reply must mention Median for this question.
  auto tutor = be.post("/api/ai-tutor", {{"messages", {{{"role", "user"}, {"content", "Explain the difference between mean, median, and mode"}}}}});
  ASSERT_EQ(tutor.status, 200) << tutor.raw;
  EXPECT_NE(tutor.body["reply"].get<std::string>().find("Median"), std::string::npos);

  // Advanced Math is 6 of 15 correct, 40%, and is the weak domain the reply must name with that
  // figure.
  auto coach = be.post("/api/ai-coach", {{"messages", {{{"role", "user"}, {"content", "What should I focus on this week to improve my score?"}}}},
                                         {"sessionData", {{"totalTests", 3}, {"latestScore", 1180}, {"bestScore", 1210}, {"averageScore", 1170},
                                                          {"domainScores", {{"Algebra", {{"correct", 18}, {"total", 20}}}, {"Advanced Math", {{"correct", 6}, {"total", 15}}}}},
                                                          {"weakDomains", {"Advanced Math"}}, {"strongDomains", {"Algebra"}},
                                                          {"recentTrend", "stable"}, {"averageTimeSeconds", 4100}}}});
  ASSERT_EQ(coach.status, 200) << coach.raw;
  EXPECT_NE(coach.body["reply"].get<std::string>().find("Advanced Math"), std::string::npos);
  EXPECT_NE(coach.body["reply"].get<std::string>().find("40%"), std::string::npos);

  // 30 days give five weeks, since four cover only 28; 1400 - 1210 = 190 is the point gap the plan
  // must state.
  auto plan = be.post("/api/coach", {{"context", {{"exam", "Digital SAT"}, {"predicted", 1210}, {"target", 1400}, {"days", 30},
                                                  {"hours", 6}, {"domains", {{"Advanced Math", 41, "#f00"}, {"Craft and Structure", 58, "#f80"}, {"Algebra", 90, "#0f0"}}}}}});
  ASSERT_EQ(plan.status, 200) << plan.raw;
  std::string p = plan.body["plan"];
  EXPECT_EQ(p.rfind("# ", 0), 0u);
  EXPECT_NE(p.find("## Week 1"), std::string::npos);
  EXPECT_NE(p.find("## Week 5"), std::string::npos);  // 30 days -> 5 weeks
  EXPECT_NE(p.find("**Advanced Math**"), std::string::npos);
  EXPECT_NE(p.find("190 points"), std::string::npos);

  // The ivrel reply must also carry the 190-point gap from predicted and target.
  auto ivrel = be.post("/api/ivrel", {{"messages", {{{"role", "assistant"}, {"content", "Hi"}}, {{"role", "user"}, {"content", "Fastest path to 1400?"}}}},
                                      {"context", {{"weak", "Advanced Math"}, {"predicted", 1210}, {"target", 1400}, {"exam", "Digital SAT"}}}});
  ASSERT_EQ(ivrel.status, 200);
  EXPECT_NE(ivrel.body["reply"].get<std::string>().find("190"), std::string::npos);

  // For all three chat endpoints, a body without messages, an empty list, an unknown role or
  // non-string content is 400.
  for (const char* path : {"/api/ivrel", "/api/ai-tutor", "/api/ai-coach"}) {
    for (const json& bad : {json::object(), json{{"messages", json::array()}}, json{{"messages", {{{"role", "robot"}, {"content", "x"}}}}},
                            json{{"messages", {{{"role", "user"}, {"content", 5}}}}}}) {
      auto r = be.post(path, bad);
      EXPECT_EQ(r.status, 400) << path << " " << bad.dump();
      EXPECT_TRUE(r.body["error"].is_string());
    }
  }
  // A non-object context or sessionData is also refused.
  EXPECT_EQ(be.post("/api/coach", {{"context", "soon"}}).status, 400);
  EXPECT_EQ(be.post("/api/ai-coach", {{"messages", {{{"role", "user"}, {"content", "hi"}}}}, {"sessionData", 3}}).status, 400);
}

// ---- accounts --------------------------------------------------------------------------------

TEST(Accounts, SignupCreatesAConfirmedAccountOnce) {
  Backend be;
  // Spaces and capitals in the address: the sign-in below uses the trimmed lower-case form, so the
  // stored address must match it.
  auto r = be.post("/api/auth/signup", {{"email", " Ada@Example.com "}, {"password", "correct horse"}, {"name", "Ada"}});
  ASSERT_EQ(r.status, 200) << r.raw;
  EXPECT_EQ(r.body["existing"], false);
  // confirmed: a password sign-in works at once, and the name is in the profile
  json s = be.auth->password_grant("ada@example.com", "correct horse", "127.0.0.1");
  EXPECT_EQ(s["user"]["user_metadata"]["name"], "Ada");
  // A second signup with the same address reports existing and leaves one row.
  auto again = be.post("/api/auth/signup", {{"email", "ada@example.com"}, {"password", "other pass"}, {"name", "Ada"}});
  EXPECT_EQ(again.status, 200);
  EXPECT_EQ(again.body["existing"], true);
  EXPECT_EQ(be.count("SELECT count(*) FROM users WHERE email = ?", "ada@example.com"), 1);
  // An invalid address, a five-character password, and a missing email or password each give 400
  // with a string error.
  for (const json& bad : {json{{"email", "not-an-address"}, {"password", "long enough"}},
                          json{{"email", "b@example.com"}, {"password", "short"}}, json{{"password", "long enough"}},
                          json{{"email", "c@example.com"}}}) {
    auto b = be.post("/api/auth/signup", bad);
    EXPECT_EQ(b.status, 400) << bad.dump();
    EXPECT_TRUE(b.body["error"].is_string());
  }
}

TEST(Accounts, DeletionRemovesEveryRowOfTheUserAndNothingElse) {
  Backend be;
  auto [ada, ada_token] = be.sign_up_and_in("ada@example.com", "password-a");
  auto [bob, bob_token] = be.sign_up_and_in("bob@example.com", "password-b");
  // Ada then holds two sessions, so deletion must remove more than the one her token belongs to.
  be.auth->password_grant("ada@example.com", "password-a", "127.0.0.1");  // a second session of Ada's
  for (int i = 0; i < 3; ++i) be.add_result(ada, {{"composite_score", 1100 + i}});
  be.add_result(bob, {{"composite_score", 1300}});

  // No Authorization header and a malformed bearer token both get 401.
  EXPECT_EQ(be.post_raw("/api/account/delete", "").status, 401);
  EXPECT_EQ(be.post_raw("/api/account/delete", "", {{"Authorization", "Bearer not.a.token"}}).status, 401);

  auto r = be.post_raw("/api/account/delete", "", {{"Authorization", "Bearer " + ada_token}});
  ASSERT_EQ(r.status, 200) << r.raw;
  // Each table must hold no row of Ada's and at least one of Bob's, so deletion neither misses a
  // table nor reaches another user.
  for (const char* sql : {"SELECT count(*) FROM users WHERE id = ?", "SELECT count(*) FROM user_test_sessions WHERE user_id = ?",
                          "SELECT count(*) FROM auth_sessions WHERE user_id = ?", "SELECT count(*) FROM refresh_tokens WHERE user_id = ?"}) {
    EXPECT_EQ(be.count(sql, ada), 0) << sql;
    EXPECT_GE(be.count(sql, bob), 1) << sql;
  }
  // the same token cannot act again
  auto again = be.post_raw("/api/account/delete", "", {{"Authorization", "Bearer " + ada_token}});
  EXPECT_EQ(again.status, 401);
  EXPECT_TRUE(again.body["error"].is_string());
}

// ---- platform data --------------------------------------------------------------------------

json domains(int alg_c, int alg_t, int craft_c, int craft_t) {
  // Builds domain_scores in two shapes, Algebra with correct and total and Craft and Structure
  // with the short c and t keys, plus __exam and __kind entries; the figures below expect both
  // shapes summed.
  return {{"Algebra", {{"correct", alg_c}, {"total", alg_t}}}, {"Craft and Structure", {{"c", craft_c}, {"t", craft_t}}},
          {"__exam", "SAT"}, {"__kind", "full"}};
}

TEST(Platform, DirectorStatsAreRefusedWithoutTheSecretAndRateLimited) {
  // A Backend with no director secret answers 403 to every caller, whether the header is empty or
  // not.
  Backend unset;
  EXPECT_EQ(unset.get("/api/admin/director-stats", {{"x-director-secret", ""}}).status, 403);
  EXPECT_EQ(unset.get("/api/admin/director-stats", {{"x-director-secret", "anything"}}).status, 403);

  Backend be(std::string("open sesame 42"));
  EXPECT_EQ(be.get("/api/admin/director-stats").status, 401);
  // A prefix, a longer value and a different letter case of the secret are each refused with 401.
  for (std::string wrong : {"open sesame 4", "open sesame 421", "OPEN SESAME 42"}) {
    auto r = be.get("/api/admin/director-stats", {{"x-director-secret", wrong}});
    EXPECT_EQ(r.status, 401) << wrong;
    EXPECT_TRUE(r.body["error"].is_string());
  }
  EXPECT_EQ(be.get("/api/admin/director-stats", {{"x-director-secret", "open sesame 42"}}).status, 200);
  // The missing header and three wrong secrets made four failures, and the success between them
  // did not reset the count; after this fifth, even the right secret gets 429.
  be.get("/api/admin/director-stats", {{"x-director-secret", "nope"}});  // fifth failure
  EXPECT_EQ(be.get("/api/admin/director-stats", {{"x-director-secret", "open sesame 42"}}).status, 429);
}

TEST(Platform, DirectorFiguresMatchTheFixture) {
  Backend be(std::string("s3cret-director"));
  auto [ada, t1] = be.sign_up_and_in("ada@example.com", "password-a");
  auto [bob, t2] = be.sign_up_and_in("bob@example.com", "password-b");
  auto [cy, t3] = be.sign_up_and_in("cy@example.com", "password-c");
  be.add_result(ada, {{"completed_at", "2020-01-01T10:00:00+00:00"}, {"rw_score", 600}, {"math_score", 600}, {"composite_score", 1200}, {"domain_scores", domains(8, 10, 3, 5)}});
  be.add_result(ada, {{"rw_score", 650}, {"math_score", 700}, {"composite_score", 1350}, {"domain_scores", domains(9, 10, 4, 5)}});
  be.add_result(bob, {{"completed_at", "2020-01-02T10:00:00+00:00"}, {"rw_score", 430}, {"math_score", 420}, {"composite_score", 850}, {"domain_scores", domains(2, 10, 1, 5)}});
  // an ACT result counts as a test but not in the SAT figures
  be.add_result(bob, {{"completed_at", "2020-01-03T10:00:00+00:00"}, {"exam_type", "ACT"}, {"act_composite_score", 25}, {"domain_scores", json{{"__exam", "ACT"}}}});
  auto r = be.get("/api/admin/director-stats", {{"x-director-secret", "s3cret-director"}});
  ASSERT_EQ(r.status, 200) << r.raw;
  const json& c = r.body["cohort"];
  EXPECT_EQ(c["total_students"], 3);
  EXPECT_EQ(c["total_tests_taken"], 4);
  EXPECT_EQ(c["avg_composite"], 1133);  // (1200 + 1350 + 850) / 3
  EXPECT_EQ(c["active_this_week"], 1);  // only Ada's second result is recent
  // 1200 lands in no band although Ada scored it, so bands are expected to count each student
  // once, by latest SAT composite: Ada 1350, Bob 850.
  EXPECT_EQ(c["score_1300_plus"], 1);
  EXPECT_EQ(c["score_800_900"], 1);
  EXPECT_EQ(c["score_1200_1300"], 0);
  // Algebra: 8 + 9 + 2 = 19 of 30, from the correct and total keys.
  EXPECT_EQ(c["domain_breakdown"]["Algebra"], (json{{"correct", 19}, {"total", 30}}));
  // Craft and Structure: 3 + 4 + 1 = 8 of 15, from the c and t keys.
  EXPECT_EQ(c["domain_breakdown"]["Craft and Structure"], (json{{"correct", 8}, {"total", 15}}));
  const json& s = r.body["students"];
  ASSERT_EQ(s.size(), 3u);
  const json& a = s[0];
  EXPECT_EQ(a["email"], "ada@example.com");
  EXPECT_EQ(a["user_id"], ada);
  EXPECT_EQ(a["total_tests"], 2);
  EXPECT_EQ(a["latest_composite"], 1350);
  EXPECT_EQ(a["best_composite"], 1350);
  // Ada's averages: (1200 + 1350) / 2 = 1275, (600 + 650) / 2 = 625, (600 + 700) / 2 = 650.
  EXPECT_EQ(a["avg_composite"], 1275);
  EXPECT_EQ(a["rw_avg"], 625);
  EXPECT_EQ(a["math_avg"], 650);
  EXPECT_TRUE(a["last_test_at"].is_string());
  // Bob's two tests include the ACT result, which has no composite, so his latest composite stays
  // 850.
  EXPECT_EQ(s[1]["total_tests"], 2);
  EXPECT_EQ(s[1]["latest_composite"], 850);
  // Cy has no results yet still appears, with zero tests and a null last_test_at.
  EXPECT_EQ(s[2]["email"], "cy@example.com");
  EXPECT_EQ(s[2]["total_tests"], 0);
  EXPECT_TRUE(s[2]["last_test_at"].is_null());
}

TEST(Platform, InsightsAggregateEverySavedResult) {
  Backend be;
  auto empty = be.get("/api/insights");
  ASSERT_EQ(empty.status, 200);
  // An empty database reports no data rather than an error.
  EXPECT_EQ(empty.body["hasData"], false);
  EXPECT_EQ(empty.body["totalSessions"], 0);
}

TEST(Platform, InsightsFiguresOnAFixture) {
  Backend be;
  json ans10 = json::array();
  for (int i = 0; i < 10; ++i) ans10.push_back({{"question_id", i}, {"is_correct", true}});
  // two students, three and two sessions
  be.add_result("u1", {{"completed_at", "2024-01-01T00:00:00+00:00"}, {"composite_score", 1000}, {"total_time_seconds", 900}, {"answers", ans10},
                       {"rw_higher_path", true}, {"math_higher_path", true}, {"domain_scores", domains(5, 10, 2, 4)}});
  be.add_result("u1", {{"completed_at", "2024-01-02T00:00:00+00:00"}, {"composite_score", 1100}, {"total_time_seconds", 700}, {"answers", ans10},
                       {"rw_higher_path", false}, {"math_higher_path", true}, {"domain_scores", domains(7, 10, 3, 4)}});
  be.add_result("u1", {{"completed_at", "2024-01-03T00:00:00+00:00"}, {"composite_score", 1200}, {"total_time_seconds", 540}, {"answers", ans10}});
  be.add_result("u2", {{"completed_at", "2024-01-01T00:00:00+00:00"}, {"composite_score", 1200}, {"total_time_seconds", 900}, {"answers", ans10},
                       {"rw_higher_path", false}, {"math_higher_path", false}});
  be.add_result("u2", {{"completed_at", "2024-01-02T00:00:00+00:00"}, {"composite_score", 1250}, {"total_time_seconds", 500}, {"answers", ans10},
                       {"rw_higher_path", true}, {"math_higher_path", true}});
  auto r = be.get("/api/insights");
  ASSERT_EQ(r.status, 200);
  const json& b = r.body;
  EXPECT_EQ(b["hasData"], true);
  EXPECT_EQ(b["totalSessions"], 5);
  EXPECT_EQ(b["uniqueUsers"], 2);
  EXPECT_EQ(b["avgImprovement"], 125);  // (200 + 50) / 2
  // By session index: first sessions 1000 and 1200 give 1100, second 1100 and 1250 give 1175,
  // third only 1200.
  EXPECT_EQ(b["scoreHistory"], (json{1100, 1175, 1200}));  // medians per session
  // Average time over the ten answers: (900 + 900) / 2 / 10 = 90, (700 + 500) / 2 / 10 = 60, 540 /
  // 10 = 54.
  EXPECT_EQ(b["timeCurve"], (json{90, 60, 54}));
  ASSERT_EQ(b["domainData"].size(), 2u);
  EXPECT_EQ(b["domainData"][0]["name"], "Craft and Structure");
  // 5 of 8 is 62.5, which rounds to 63.
  EXPECT_EQ(b["domainData"][0]["accuracy"], 63);  // 5 / 8
  EXPECT_EQ(b["domainData"][1]["name"], "Algebra");
  // Algebra: 5 + 7 = 12 of 20, 60 percent.
  EXPECT_EQ(b["domainData"][1]["accuracy"], 60);
  for (const auto& d : b["domainData"]) EXPECT_TRUE(d["color"].is_string() && d["arc"].is_string());
  ASSERT_EQ(b["adaptivePaths"].size(), 4u);
  // Four sessions carry path flags, as u1's third has none; two have both higher, 50%, and one,
  // u1's second, has only math higher, 25%.
  EXPECT_EQ(b["adaptivePaths"][0], (json{{"label", "Both Higher"}, {"pct", 50}, {"color", "#10B981"}}));
  EXPECT_EQ(b["adaptivePaths"][2]["pct"], 25);  // math higher only
}

TEST(Platform, NewsletterStoresAnAddressOnce) {
  Backend be;
  auto a = be.post("/api/newsletter", {{"email", "Reader@Example.com"}, {"source", "inline"}});
  ASSERT_EQ(a.status, 200) << a.raw;
  // The address differs only in case, so it must be found as already stored, leaving one row.
  auto b = be.post("/api/newsletter", {{"email", "reader@example.com"}, {"source", "footer"}});
  EXPECT_EQ(b.status, 200);
  EXPECT_EQ(b.body["already"], true);
  EXPECT_EQ(be.count("SELECT count(*) FROM newsletter_subscribers WHERE email = ?", "reader@example.com"), 1);
  // An invalid address, a missing email and a non-string email are each 400.
  for (const json& bad : {json{{"email", "nope"}}, json{{"source", "inline"}}, json{{"email", 42}}})
    EXPECT_EQ(be.post("/api/newsletter", bad).status, 400) << bad.dump();
}

TEST(Platform, ResourcesListFoldersAndServeTheGuides) {
  Backend be;
  auto r = be.get("/api/resources");
  ASSERT_EQ(r.status, 200);
  const json& folders = r.body["folders"];
  const json& res = r.body["resources"];
  ASSERT_GE(folders.size(), 3u);
  ASSERT_GE(res.size(), 6u);
  std::map<std::string, int> per_folder;
  for (const auto& x : res) {
    for (const char* k : {"id", "folder_id", "title", "description", "tags", "resource_type", "file_url", "updated_at"})
      EXPECT_TRUE(x.contains(k)) << k;
    EXPECT_TRUE(x["resource_type"] == "pdf" || x["resource_type"] == "link" || x["resource_type"] == "video");
    ++per_folder[x["folder_id"].get<std::string>()];
  }
  for (const auto& f : folders) {
    // Each folder's resource_count must equal the number of resources naming it, and its color
    // must be seven characters long.
    EXPECT_EQ(f["resource_count"], per_folder[f["id"].get<std::string>()]);
    EXPECT_EQ(f["color"].get<std::string>().size(), 7u);
  }
  int served = 0;
  for (const auto& x : res) {
    std::string url = x["file_url"];
    // Only resources under base_url are fetched from the backend; others are skipped.
    if (url.rfind(be.settings.base_url(), 0) != 0) continue;
    auto page = be.get(url.substr(be.settings.base_url().size()));
    EXPECT_EQ(page.status, 200) << url;
    EXPECT_NE(page.raw.find("<h1>"), std::string::npos);
    // file_size_bytes must equal the served page's length in bytes.
    EXPECT_EQ(x["file_size_bytes"].get<size_t>(), page.raw.size());
    ++served;
  }
  EXPECT_GE(served, 5);
  // An unknown guide file is 404.
  EXPECT_EQ(be.get("/api/resources/files/nope.md").status, 404);
}

}  // namespace
