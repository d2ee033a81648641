// The tutor behind an OpenAI-compatible chat model, falling back to the built-in tutor.
#include <iostream>
#include <mutex>
#include <set>

#include "ai/knowledge.hpp"
#include "ai/text.hpp"
#include "ai/tutor.hpp"

namespace ai {

using nlohmann::json;

namespace {

// System prompt shared by every model request; explain and variant put it in their own system
// message, the chat-based methods pass it to chat as the system text, sometimes with more
// appended.
const char* kPersona =
    "You are Ivrel, the tutor inside Tarvelon, a study app for the digital SAT and the ACT. "
    "Be accurate, specific and brief; use Markdown with short paragraphs and bullets, and $...$ for math. "
    "Never invent a student's scores: use only the figures given to you. If you are unsure of a fact about "
    "the tests, say so and point to the official College Board or ACT materials.";

// Prefers the busy text the model client supplied and uses the fixed sentence only when that is
// empty.
std::string busy_text(const ChatResult& r) {
  return r.busy_message.empty() ? "Ivrel is busy right now — try again in a moment." : r.busy_message;
}

// Plain-text description of a question pasted into prompts; passage, key, worked solution and
// reasons appear only when known. Example: options {"4","5"} with correct 1 give lines "A. 4", "B.
// 5" and "Correct choice: B".
std::string question_block(const QuestionFacts& q) {
  std::string s = "Exam: " + q.exam + "\nDomain: " + q.domain + "\nDifficulty: " + q.difficulty + "\n";
  if (!q.passage.empty()) s += "Passage: " + q.passage + "\n";
  s += "Question: " + q.question + "\nChoices:\n";
  for (size_t i = 0; i < q.options.size(); ++i) {
    s += letter_of(i) + ". " + q.options[i] + "\n";
  }
  if (q.correct >= 0) s += "Correct choice: " + letter_of(q.correct) + "\n";
  if (!q.rationale.empty()) s += "Worked solution: " + q.rationale + "\n";
  // The reasons block is written only if at least one reason is non-empty; the loop stops at the
  // shorter of why and options, so extra reasons are dropped.
  bool any_why = false;
  for (const auto& w : q.why) any_why |= !w.empty();
  if (any_why) {
    s += "Stored reason per choice:\n";
    for (size_t i = 0; i < q.why.size() && i < q.options.size(); ++i) s += letter_of(i) + ": " + q.why[i] + "\n";
  }
  return s;
}

// The JSON object inside a reply that may wrap it in prose or a code fence.
json json_object_in(const std::string& t) {
  // Takes the span from the first '{' to the last '}', so a reply like "Sure: ```json {...}```"
  // still parses.
  auto b = t.find('{');
  auto e = t.rfind('}');
  if (b == std::string::npos || e == std::string::npos || e < b) return json();
  // Parsing with exceptions off yields a discarded value on bad text, which the is_object check
  // turns into a null json.
  json j = json::parse(t.substr(b, e - b + 1), nullptr, false);
  return j.is_object() ? j : json();
}

// Each method asks the chat model first; a busy status is returned to the caller as Outcome::busy,
// while any other failure or unusable reply makes the method answer through builtin_ with the same
// inputs.
class ModelTutor : public Tutor {
 public:
  explicit ModelTutor(std::unique_ptr<ChatModel> m) : model_(std::move(m)), builtin_(make_builtin_tutor()) {}

  Result<Explanation> explain(const QuestionFacts& q) override {
    // Questions with fewer than two choices, such as typed answers, skip the model because the
    // reply format is per choice.
    if (q.options.size() < 2) return builtin_->explain(q);
    std::vector<Message> msgs = {
        {"system", std::string(kPersona)},
        {"user", "Explain every answer choice of this question to a student.\n\n" + question_block(q) +
                     "\nReply with a JSON object only: {\"overall\": one or two sentences on what the question "
                     "tests and how to solve it, \"options\": [{\"letter\": \"A\", \"verdict\": \"correct\" or "
                     "\"incorrect\", \"why\": one or two sentences}] with one entry per choice in order}."}};
    ChatOptions o;
    o.json_reply = true;
    // Low temperature keeps explanations close to the given question and key.
    o.temperature = 0.2;
    ChatResult r = model_->complete(msgs, o);
    if (r.status == ChatStatus::busy) return busy<Explanation>(r);
    if (r.status == ChatStatus::ok) {
      json j = json_object_in(r.text);
      // The reply is used only if it has exactly one entry per choice; any count mismatch sends
      // the whole request to the built-in tutor.
      if (j.is_object() && j.contains("options") && j["options"].is_array() && j["options"].size() == q.options.size()) {
        Explanation e;
        if (j.contains("overall") && j["overall"].is_string()) e.overall = j["overall"].get<std::string>();
        bool ok = true;
        for (size_t i = 0; i < q.options.size(); ++i) {
          const json& it = j["options"][i];
          // A single entry without a string "why" rejects the whole reply rather than mixing model
          // and built-in text.
          if (!it.is_object() || !it.contains("why") || !it["why"].is_string()) {
            ok = false;
            break;
          }
          // the verdict comes from the answer key, never from the model
          std::string verdict = q.correct < 0 ? (it.contains("verdict") && it["verdict"].is_string() &&
                                                         lower_ascii(it["verdict"].get<std::string>()) == "correct"
                                                     ? "correct"
                                                     : "incorrect")
                                              : (static_cast<int>(i) == q.correct ? "correct" : "incorrect");
          // The letter comes from the position, never from the model's "letter" field. When the
          // key is unknown (correct is -1), the verdict is the model's, matched case-insensitively
          // against "correct".
          e.options.push_back({letter_of(i), verdict, it["why"].get<std::string>()});
        }
        // A blank overall sentence rejects the reply even when every choice parsed.
        if (ok && !text::trim(e.overall).empty()) {
          Result<Explanation> out;
          out.value = std::move(e);
          return out;
        }
      }
      // Reached for malformed JSON, a wrong entry count, a bad entry or an empty overall.
      log("explain", "the model's explanation was not the JSON asked for");
    } else {
      log("explain", r.detail);
    }
    // Every non-busy failure path ends in the built-in explanation.
    return builtin_->explain(q);
  }

  // The system text grows with the question block only when `about` is given, and with the context
  // only when it is a non-empty object.
  Result<std::string> ivrel(const std::vector<Message>& msgs, const json& context, const QuestionFacts* about) override {
    std::string sys = std::string(kPersona);
    if (about) sys += "\n\nThe conversation is about this question:\n" + question_block(*about);
    if (context.is_object() && !context.empty()) sys += "\n\nWhat the app knows about the student: " + context.dump();
    // The fallback captures by reference and runs only inside chat, while msgs, context and about
    // are still alive.
    return chat("ivrel", sys, msgs, [&] { return builtin_->ivrel(msgs, context, about); });
  }

  Result<std::string> tutor(const std::vector<Message>& msgs) override {
    return chat("ai-tutor", kPersona, msgs, [&] { return builtin_->tutor(msgs); });
  }

  Result<std::string> coach_chat(const std::vector<Message>& msgs, const json& snapshot) override {
    std::string sys = std::string(kPersona) +
                      " You are acting as the student's study coach: give concrete plans with hour budgets.";
    // Anything other than an object, such as null, tells the model the student has no saved
    // results.
    sys += snapshot.is_object() ? "\n\nThe student's performance snapshot: " + snapshot.dump()
                                : "\n\nThe student has no saved results yet.";
    return chat("ai-coach", sys, msgs, [&] { return builtin_->coach_chat(msgs, snapshot); });
  }

  Result<std::string> coach_plan(const CoachContext& c) override {
    // Packs the coach context as JSON for the prompt; missing days become null.
    json ctx = {{"exam", c.exam}, {"predicted", c.predicted}, {"target", c.target},
                {"days_left", c.days ? json(*c.days) : json(nullptr)}, {"hours_per_week", c.hours}};
    json d = json::array();
    // Keeps the order of c.domains, which the prompt labels weakest first.
    for (auto& [n, p] : c.domains) d.push_back({{"domain", n}, {"accuracy_percent", p}});
    ctx["domains_weakest_first"] = d;
    std::vector<Message> msgs = {
        {"user", "Write a week-by-week study plan for this student: " + ctx.dump() +
                     "\nFormat: lines starting with '# ' or '## ' for headings, '- ' for bullets, **bold** for "
                     "emphasis, no other Markdown. Name the weakest domains, give hour budgets that add up to the "
                     "weekly hours, and include full practice tests."}};
    return chat("coach", kPersona, msgs, [&] { return builtin_->coach_plan(c); });
  }

  // There is no built-in fallback here. Any failure returns Outcome::failed with a message the
  // page can show, and busy returns Outcome::busy.
  Result<Variant> variant(const QuestionFacts& q) override {
    Result<Variant> out;
    std::vector<Message> msgs = {
        {"system", std::string(kPersona)},
        {"user", "Write one new question that tests exactly the same skill as this one, with different "
                 "numbers, names or wording, and the same number of choices (" +
                     std::to_string(q.options.size()) + ").\n\n" + question_block(q) +
                     "\nReply with a JSON object only: {\"question\": text, \"options\": [texts], "
                     "\"correctIndex\": position of the correct choice from 0, \"rationale\": a short worked "
                     "solution}. Exactly one choice may be correct."}};
    ChatOptions o;
    o.json_reply = true;
    // Higher temperature than explain, so that the new question differs in numbers and wording.
    o.temperature = 0.7;
    ChatResult r = model_->complete(msgs, o);
    if (r.status == ChatStatus::busy) return busy<Variant>(r);
    if (r.status != ChatStatus::ok) {
      log("variant", r.detail);
      out.outcome = Outcome::failed;
      out.message = "Could not make a variant — try again.";
      return out;
    }
    json j = json_object_in(r.text);
    Variant v;
    // question, options and an integer correctIndex are required; rationale is optional.
    bool ok = j.is_object() && j.contains("question") && j["question"].is_string() && j.contains("options") &&
              j["options"].is_array() && j.contains("correctIndex") && j["correctIndex"].is_number_integer();
    if (ok) {
      v.question = text::trim(j["question"].get<std::string>());
      std::set<std::string> seen;
      // Each option is trimmed. An empty or non-string option marks failure but the loop
      // continues. Duplicates are compared after lower-casing, so "Paris" and "paris " count as
      // the same choice.
      for (const auto& x : j["options"]) {
        if (!x.is_string() || text::trim(x.get<std::string>()).empty()) ok = false;
        else {
          v.options.push_back(text::trim(x.get<std::string>()));
          ok = ok && seen.insert(lower_ascii(v.options.back())).second;
        }
      }
      v.correct = j["correctIndex"].get<int>();
      if (j.contains("rationale") && j["rationale"].is_string()) v.rationale = j["rationale"].get<std::string>();
      // The question must be non-empty and differ from the original text, and it must have 2 to 6
      // choices with correctIndex in range. The count is not compared with the original's.
      ok = ok && !v.question.empty() && v.question != q.question && v.options.size() >= 2 && v.options.size() <= 6 &&
           v.correct >= 0 && v.correct < static_cast<int>(v.options.size());
    }
    if (!ok) {
      log("variant", "the model's variant was not a usable question");
      out.outcome = Outcome::failed;
      out.message = "Could not make a variant — try again.";
      return out;
    }
    out.value = std::move(v);
    return out;
  }

 private:
  // Builds a busy result whose value stays default-constructed.
  template <class T>
  static Result<T> busy(const ChatResult& r) {
    Result<T> out;
    out.outcome = Outcome::busy;
    out.message = busy_text(r);
    return out;
  }

  // Shared path for the free-text methods: it prepends the system message and uses default
  // options. An ok reply is returned as is, without trimming or an empty check; busy is passed up;
  // any other status is logged and the fallback answers.
  template <class F>
  Result<std::string> chat(const char* what, const std::string& system, const std::vector<Message>& msgs, F fallback) {
    std::vector<Message> all;
    all.push_back({"system", system});
    for (const auto& m : msgs) all.push_back(m);
    ChatResult r = model_->complete(all, ChatOptions{});
    if (r.status == ChatStatus::ok) {
      Result<std::string> out;
      out.value = r.text;
      return out;
    }
    if (r.status == ChatStatus::busy) return busy<std::string>(r);
    log(what, r.detail);
    return fallback();
  }

  static void log(const char* what, const std::string& detail) {
    // A function-local static mutex serialises writes to stderr so that lines from concurrent
    // requests do not interleave.
    static std::mutex mu;
    std::lock_guard<std::mutex> g(mu);
    std::cerr << "warning: " << what << ": " << detail << "; answering with the built-in tutor" << std::endl;
  }

  // model_ owns the chat client; builtin_ is created in the constructor and answers whenever the
  // model cannot.
  std::unique_ptr<ChatModel> model_;
  std::unique_ptr<Tutor> builtin_;
};

}  // namespace

std::unique_ptr<Tutor> make_model_tutor(std::unique_ptr<ChatModel> model) {
  return std::make_unique<ModelTutor>(std::move(model));
}

// When LlmConfig::from_env yields a config, the tutor is built on an OpenAiChat client; otherwise
// the built-in tutor is returned directly.
std::unique_ptr<Tutor> make_tutor_from_env() {
  if (auto cfg = LlmConfig::from_env()) return make_model_tutor(std::make_unique<OpenAiChat>(*cfg));
  return make_builtin_tutor();
}

}  // namespace ai
