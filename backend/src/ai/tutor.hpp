// Ivrel, the tutor persona, and the study coach: one interface, two providers.
//   - BuiltinTutor: answers from the item's stored reasons, a written knowledge base and the
//     student's figures; never claims to be a model and never answers with empty text.
//   - ModelTutor: an OpenAI-compatible chat model; when the model cannot answer (timeout,
//     refusal, unreadable reply) the built-in tutor answers instead, except for a 429, which
//     is handed back so the page can say the tutor is busy.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "ai/chat.hpp"

namespace ai {

// What is known about one question. `stored` is true when it came from the bank (so `why`
// and `rationale` are the item's own), false when only the page's copy is known.
struct QuestionFacts {
  std::string exam = "SAT";  // "SAT" or "ACT"
  std::string domain, difficulty;
  std::string question, passage, rationale;
  std::vector<std::string> options;
  std::vector<std::string> why;  // one per option when stored, may be empty
  int correct = -1;              // position of the correct choice, -1 when unknown
  std::string correct_text;      // the key as text (typed answers have no options)
  bool stored = false;
};

struct ExplainedChoice {
  std::string letter, verdict, why;
};
struct Explanation {
  std::string overall;
  std::vector<ExplainedChoice> options;
};

struct Variant {
  std::string question;
  std::vector<std::string> options;
  int correct = 0;
  std::string rationale;
};

// The coach view's standing: exam, predicted, target, days left, weekly hours and the
// domain accuracies weakest first.
struct CoachContext {
  std::string exam = "Digital SAT";
  int predicted = 0;
  int target = 0;
  std::optional<int> days;
  double hours = 8;
  std::vector<std::pair<std::string, int>> domains;  // name, percent
};
// Reads the page's context object; malformed parts fall back to their defaults.
CoachContext coach_context_from_json(const nlohmann::json& ctx);

enum class Outcome { ok, busy, failed };

template <class T>
struct Result {
  Outcome outcome = Outcome::ok;
  T value{};
  std::string message;  // for busy/failed: what the page can show
};

class Tutor {
 public:
  virtual ~Tutor() = default;
  virtual Result<Explanation> explain(const QuestionFacts& q) = 0;
  // Main-app tutor view and per-question chat. `about` is the question the chat is about,
  // when the page named one; `context` is the page's {weak, predicted, target, exam}.
  virtual Result<std::string> ivrel(const std::vector<Message>& msgs, const nlohmann::json& context,
                                    const QuestionFacts* about) = 0;
  // Standalone tutor page (also the analytics and topic pages).
  virtual Result<std::string> tutor(const std::vector<Message>& msgs) = 0;
  // Standalone coach page: the conversation and the performance snapshot (or null).
  virtual Result<std::string> coach_chat(const std::vector<Message>& msgs, const nlohmann::json& snapshot) = 0;
  // Coach view: a study plan in the coach line markup.
  virtual Result<std::string> coach_plan(const CoachContext& ctx) = 0;
  // A fresh version of a question without a template; the built-in tutor cannot write one.
  virtual Result<Variant> variant(const QuestionFacts& q) = 0;
};

std::unique_ptr<Tutor> make_builtin_tutor();
std::unique_ptr<Tutor> make_model_tutor(std::unique_ptr<ChatModel> model);
// The model tutor when TARVELON_LLM_URL and _MODEL are set, else the built-in one.
std::unique_ptr<Tutor> make_tutor_from_env();

// Choice letters by position ("A".."Z").
std::string letter_of(size_t i);

// Reads the per-question chat's system message ("The student is looking at this ... question:"
// then the quoted question, "Options: A. x | B. y" and "Correct answer: B."); nullopt when the
// message is not of that form.
std::optional<QuestionFacts> parse_question_prompt(const std::string& system_message);

}  // namespace ai
