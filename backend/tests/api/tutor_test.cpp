// The built-in tutor: knowledge base look-ups, question chat, coach plans.
#include <gtest/gtest.h>

#include "ai/knowledge.hpp"
#include "ai/text.hpp"
#include "ai/tutor.hpp"

using nlohmann::json;

namespace {

// Wraps one line of text as a single user message.
std::vector<ai::Message> user(const std::string& s) { return {{"user", s}}; }

// Each question must resolve to the expected knowledge-base topic as the first match, and the
// tutor's reply must contain a phrase from that topic.
TEST(BuiltinTutor, AnswersCommonQuestionsFromTheKnowledgeBase) {
  struct Case {
    std::string ask, topic, must_contain;
  };
  std::vector<Case> cases = {
      {"Explain how to solve quadratic equations for the SAT", "quadratics", "Quadratic formula"},
      {"What are the key grammar rules for SAT Writing?", "conventions", "comma splice"},
      {"Help me with SAT reading comprehension strategies", "reading_strategy", "Read the question first"},
      {"Explain the difference between mean, median, and mode", "mean_median_mode", "Median"},
      {"How does the adaptive routing work on module 2?", "sat_routing", "Module 1"},
      {"How is the ACT composite calculated?", "act_scoring", "average"},
      {"How much time per question do I have on the SAT?", "pacing_sat", "71 seconds"},
      {"Tips for ACT science?", "act_science", "figures first"},
      {"What is SOH CAH TOA in trigonometry", "right_triangle_trig", "SOH-CAH-TOA"},
  };
  auto tutor = ai::make_builtin_tutor();
  for (const auto& c : cases) {
    // Labels any failure inside the loop with the question that caused it.
    SCOPED_TRACE(c.ask);
    // The second argument is empty, so matching rests on the question text alone.
    auto found = ai::find_topics(c.ask, "");
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(std::string(found[0].topic->id), c.topic);
    auto r = tutor->tutor(user(c.ask));
    ASSERT_EQ(r.outcome, ai::Outcome::ok);
    EXPECT_NE(r.value.find(c.must_contain), std::string::npos) << r.value;
  }
}

// None of these inputs names a topic, and one is empty. Every entry point must still return ok
// with non-blank text that never presents itself as an AI model.
TEST(BuiltinTutor, NeverAnswersEmptyAndNeverPosesAsAModel) {
  auto tutor = ai::make_builtin_tutor();
  json snap = {{"totalTests", 0}};
  for (std::string said : {"", "zzzz qqq", "hello", "?", "asdf jkl;"}) {
    // Five replies are built for each input: ivrel with an empty and a filled context, and
    // coach_chat with a snapshot reporting zero tests and with null.
    for (const auto& r : {tutor->tutor(user(said)), tutor->ivrel(user(said), json::object(), nullptr),
                          tutor->ivrel(user(said), {{"weak", "Algebra"}, {"predicted", 1100}, {"target", 1300}}, nullptr),
                          tutor->coach_chat(user(said), snap), tutor->coach_chat(user(said), nullptr)}) {
      EXPECT_EQ(r.outcome, ai::Outcome::ok);
      EXPECT_FALSE(ai::text::trim(r.value).empty()) << "for: " << said;
      // Lowercasing makes the two phrase checks case-insensitive.
      std::string low = ai::lower_ascii(r.value);
      EXPECT_EQ(low.find("language model"), std::string::npos);
      EXPECT_EQ(low.find("as an ai"), std::string::npos);
    }
  }
}

// A weak domain is echoed in bold with its own tips. The score gap is computed from the context. A
// request for variants is answered with an invitation to try one.
TEST(BuiltinTutor, TutorViewUsesTheStudentsContext) {
  auto tutor = ai::make_builtin_tutor();
  json ctx = {{"weak", "Geometry and Trigonometry"}, {"predicted", 1240}, {"target", 1450}, {"exam", "Digital SAT"}};
  auto weak = tutor->ivrel(user("Why am I weak in Geometry and Trigonometry?"), ctx, nullptr);
  EXPECT_NE(weak.value.find("**Geometry and Trigonometry**"), std::string::npos);
  EXPECT_NE(weak.value.find("Similar triangles"), std::string::npos) << weak.value;
  auto path = tutor->ivrel(user("Fastest path to 1450?"), ctx, nullptr);
  // 1450 − 1240 = 210.
  EXPECT_NE(path.value.find("210-point gap"), std::string::npos) << path.value;
  auto variants = tutor->ivrel(user("Make me 3 harder variants"), ctx, nullptr);
  EXPECT_NE(variants.value.find("Try a variant"), std::string::npos);
  // A predicted score of 0 means there is no prediction, so the reply points to Blueprint instead
  // of a gap.
  auto none = tutor->ivrel(user("Fastest path to 1450?"), {{"predicted", 0}, {"target", 1450}}, nullptr);
  EXPECT_NE(none.value.find("Blueprint"), std::string::npos);
}

// 20 days become a 3-week plan. Weeks go to domains from the lowest accuracy up (35, then 52), and
// the last week is reserved as the final week.
TEST(BuiltinTutor, CoachPlanIsWeekByWeekWithRealHourBudgets) {
  auto tutor = ai::make_builtin_tutor();
  ai::CoachContext c = ai::coach_context_from_json(
      {{"exam", "Digital SAT"}, {"predicted", 1100}, {"target", 1300}, {"days", 20}, {"hours", 10},
       {"domains", {{"Advanced Math", 35, "#f00"}, {"Expression of Ideas", 52, "#f80"}, {"Algebra", 71, "#ff0"}, {"Craft and Structure", 90, "#0f0"}}}});
  auto r = tutor->coach_plan(c);
  ASSERT_EQ(r.outcome, ai::Outcome::ok);
  const std::string& p = r.value;
  EXPECT_NE(p.find("# Your 3-week SAT plan to 1300"), std::string::npos) << p;
  EXPECT_NE(p.find("## Week 1 — Advanced Math"), std::string::npos) << p;
  EXPECT_NE(p.find("## Week 2 — Expression of Ideas"), std::string::npos) << p;
  EXPECT_NE(p.find("## Week 3 — final week"), std::string::npos) << p;
  EXPECT_NE(p.find("**Advanced Math** — 35% accuracy: your biggest lever"), std::string::npos);
  EXPECT_NE(p.find("Strongest: **Craft and Structure**"), std::string::npos);
  EXPECT_NE(p.find("**6 h** Advanced Math"), std::string::npos) << p;  // 60% of 10 h in week 1
  EXPECT_NE(p.find("**3 h** full-length SAT"), std::string::npos);
  EXPECT_NE(p.find("about 20 more correct answers"), std::string::npos);
  // at lands on each newline, and the next three characters must not start a level-3 heading. at +
  // 1 never exceeds the size, so compare does not throw on a trailing newline.
  for (size_t at = 0; (at = p.find('\n', at)) != std::string::npos; ++at) {
    // every line is a heading, a bullet, a paragraph or empty: nothing the coach markup cannot show
    EXPECT_NE(p.compare(at + 1, 3, "###"), 0);
  }

  // A null days value and an empty domain list are expected to give a 4-week plan, a note that no
  // date is set, and a pointer to Blueprint.
  ai::CoachContext empty = ai::coach_context_from_json({{"exam", "ACT"}, {"predicted", 0}, {"target", 34}, {"days", nullptr}, {"domains", json::array()}});
  auto e = tutor->coach_plan(empty);
  EXPECT_NE(e.value.find("# Your 4-week ACT plan to 34"), std::string::npos) << e.value;
  EXPECT_NE(e.value.find("Blueprint"), std::string::npos);
  EXPECT_NE(e.value.find("No test date is set"), std::string::npos);
  // days 0 is treated as test day, even with no exam given.
  auto past = tutor->coach_plan(ai::coach_context_from_json({{"days", 0}, {"predicted", 1200}, {"target", 1300}}));
  EXPECT_NE(past.value.find("# Test day is here"), std::string::npos);
}

// With stored reasons, the overall text is the rationale and each option's why is copied from
// q.why. Letters follow position, so index 2 is C.
TEST(BuiltinTutor, ExplainsFromStoredReasonsOnly) {
  auto tutor = ai::make_builtin_tutor();
  ai::QuestionFacts q;
  q.question = "What is 2 + 3?";
  q.options = {"4", "5", "6"};
  q.why = {"Off by one: counted 2, 3 as 2 + 2.", "", "Multiplied instead of adding."};
  q.correct = 1;
  q.rationale = "Adding 2 and 3 gives 5. Check by counting on.";
  q.stored = true;
  auto r = tutor->explain(q);
  ASSERT_EQ(r.outcome, ai::Outcome::ok);
  EXPECT_EQ(r.value.overall, q.rationale);
  ASSERT_EQ(r.value.options.size(), 3u);
  EXPECT_EQ(r.value.options[0].why, q.why[0]);
  EXPECT_EQ(r.value.options[1].verdict, "correct");
  // The stored why for the correct option is empty, and that option is expected to carry the
  // rationale instead.
  EXPECT_EQ(r.value.options[1].why, "Adding 2 and 3 gives 5. Check by counting on.");
  EXPECT_EQ(r.value.options[2].letter, "C");
  q.stored = false;
  // Without stored reasons, the built-in tutor reports failure.
  EXPECT_EQ(tutor->explain(q).outcome, ai::Outcome::failed);
}

// The exam comes from the opening sentence and the question from between the quotes, keeping its
// '|'. "Correct answer: B" becomes index 1, even though an option's own text holds a '|'.
TEST(BuiltinTutor, ReadsTheQuestionChatPrompt) {
  auto q = ai::parse_question_prompt(
      "The student is looking at this ACT question:\n\"Solve | for x\"\nOptions: A. 1 | B. 2 | C. x | y\nCorrect answer: B.");
  ASSERT_TRUE(q.has_value());
  EXPECT_EQ(q->exam, "ACT");
  EXPECT_EQ(q->question, "Solve | for x");
  EXPECT_EQ(q->correct, 1);
  // Text that is not a question prompt gives nullopt.
  EXPECT_FALSE(ai::parse_question_prompt("You are a helpful tutor.").has_value());
  struct L {
    std::string text;
    int letter;
  };
  // The index is zero-based and −1 means no letter was asked about. The article "a" in the
  // trick-question case must not be read as choice A.
  for (const auto& c : std::vector<L>{{"Why isn't B correct?", 1}, {"why not c", 2}, {"What about D?", 3}, {"I picked (a)", 0},
                                      {"Is this a trick question?", -1}, {"Explain the answer", -1}})
    EXPECT_EQ(ai::text::asked_letter(c.text, 4), c.letter) << c.text;
}

}  // namespace
