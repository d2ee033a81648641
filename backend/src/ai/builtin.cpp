// The built-in tutor: stored reasons, the written knowledge base and the student's figures.
#include <algorithm>
#include <cmath>
#include <sstream>

#include "ai/knowledge.hpp"
#include "ai/text.hpp"
#include "ai/tutor.hpp"

namespace ai {

using nlohmann::json;

// Answers tutoring requests without a language model, building every reply from stored per-choice
// reasons, the written knowledge base and the student's saved figures. Builtin implements Tutor:
// explain labels each choice, the chat methods route the last user message by keyword checks in a
// fixed order and fall back to find_topics matches that score at least 2, the coach methods turn a
// JSON snapshot or a CoachContext into a plan, and variant always fails. The free functions
// coach_context_from_json and parse_question_prompt turn request JSON and a system prompt into
// those inputs, and make_builtin_tutor hands out the instance. Choice letters run A to Z for
// indexes 0 to 25, and past that the label is the 1-based number, so index 26 becomes "27".
std::string letter_of(size_t i) { return i < 26 ? std::string(1, static_cast<char>('A' + i)) : std::to_string(i + 1); }

namespace {

// Picks ACT only when the lowered name contains "act" and not "sat", so "ACT" gives ACT, "SAT/ACT"
// gives SAT, and an empty or unrelated name falls back to SAT.
std::string exam_short(const std::string& exam) {
  std::string e = lower_ascii(exam);
  return e.find("act") != std::string::npos && e.find("sat") == std::string::npos ? "ACT" : "SAT";
}

// Reads a field as an int whether it arrives as a number or a string; returns dflt when j is not
// an object or the key is absent.
int json_int(const json& j, const char* k, int dflt = 0) {
  if (!j.is_object() || !j.contains(k)) return dflt;
  const json& v = j[k];
  // Numbers are rounded rather than truncated, so 2.5 gives 3 and 71.4 gives 71.
  if (v.is_number()) return static_cast<int>(std::lround(v.get<double>()));
  if (v.is_string()) {
    try {
      // std::stoi reads a leading number, so "12abc" gives 12, while text with no leading digits
      // or a value beyond int range throws and falls through to dflt.
      return std::stoi(v.get<std::string>());
    } catch (...) {
    }
  }
  return dflt;
}
std::string json_str(const json& j, const char* k) {
  // Missing keys and non-string values both come back as an empty string, which callers treat as
  // "not given".
  if (!j.is_object() || !j.contains(k) || !j[k].is_string()) return {};
  return text::trim(j[k].get<std::string>());
}

std::string topics_menu() {
  return "I can help with:\n"
         "- **How the tests work:** format, adaptive routing, scoring, pacing, SAT or ACT\n"
         "- **Reading and Writing:** main ideas and evidence, words in context, transitions, grammar rules\n"
         "- **Math:** linear equations, quadratics, exponents, percents, statistics, geometry, circles, trig, "
         "the graphing calculator\n"
         "- **ACT sections:** English, Math, Reading and Science strategies\n"
         "- **Your plan:** what to study next, test-day strategy\n\n"
         "Ask about one of these, or paste a question and tell me which choice you picked.";
}

// Why one choice is right or wrong, from the stored reasons when there are any.
std::string choice_reason(const QuestionFacts& q, size_t i) {
  bool right = static_cast<int>(i) == q.correct;
  // A non-blank stored reason for this exact choice wins over everything else; the generic wording
  // below only fills gaps.
  if (i < q.why.size() && !text::trim(q.why[i]).empty()) return text::capitalize(text::trim(q.why[i]));
  // Names the key as letter plus text, for example "B (12)", and only when the key index points
  // inside the options; otherwise it says "the key".
  std::string key = q.correct >= 0 && q.correct < static_cast<int>(q.options.size())
                        ? letter_of(q.correct) + " (" + q.options[q.correct] + ")"
                        : "the key";
  if (right) return q.rationale.empty() ? "It is the answer the question asks for." : text::first_sentences(q.rationale, 2);
  // A wrong "no change" option gets a lead saying the original wording is faulty, since that
  // choice means leaving the sentence as it is.
  std::string lead = lower_ascii(text::trim(i < q.options.size() ? q.options[i] : "")) == "no change"
                         ? "The original wording has a problem that one of the revisions fixes."
                         : "This choice does not fit what the question asks.";
  return lead + (q.rationale.empty() ? "" : " " + text::first_sentences(q.rationale, 1)) + " The answer is " + key + ".";
}

std::string domain_tip(const std::string& domain) {
  // Takes the first bullet of the domain's knowledge-base topic; an unknown domain or a topic with
  // no bullets gives an empty tip, which every caller checks before printing.
  const Topic* t = topic_for_domain(domain);
  if (!t) return {};
  auto b = text::bullets(t->body);
  return b.empty() ? std::string() : b.front();
}

class Builtin : public Tutor {
 public:
  Result<Explanation> explain(const QuestionFacts& q) override {
    Result<Explanation> r;
    // Fewer than two options leaves nothing to compare, so the request fails before the stored
    // flag is even checked.
    if (q.options.size() < 2) {
      r.outcome = Outcome::failed;
      r.message = "This question has no answer choices to explain.";
      return r;
    }
    // Unstored questions are refused here instead of guessed at; the chat path can still talk
    // about them.
    if (!q.stored) {
      r.outcome = Outcome::failed;
      r.message = "I have no stored explanation for this question yet. Ask me about it in the chat below.";
      return r;
    }
    Explanation e;
    for (size_t i = 0; i < q.options.size(); ++i)
      e.options.push_back({letter_of(i), static_cast<int>(i) == q.correct ? "correct" : "incorrect", choice_reason(q, i)});
    if (!q.rationale.empty()) {
      // Rationales up to 420 characters are shown whole; longer ones are cut to their first three
      // sentences.
      e.overall = q.rationale.size() <= 420 ? q.rationale : text::first_sentences(q.rationale, 3);
    } else if (q.correct >= 0) {
      e.overall = "The answer is " + letter_of(q.correct) + ": " + choice_reason(q, q.correct);
    } else {
      e.overall = "This " + (q.domain.empty() ? std::string("question") : q.domain + " question") +
                  " has no single matching choice for its key; compare each reason below.";
    }
    r.value = std::move(e);
    return r;
  }

  // Replies with the question's context first when one is given, then checks the message against
  // keyword groups in order: empty input, variants, weakness, path to target, a knowledge-base
  // match, and finally the topics menu. Order matters, since a message such as "variant for my
  // target" takes the variant branch.
  Result<std::string> ivrel(const std::vector<Message>& msgs, const json& context, const QuestionFacts* about) override {
    Result<std::string> r;
    std::string said = text::last_user(msgs);
    std::string t = lower_ascii(said);
    // Without an exam in the context the exam is taken to be SAT.
    std::string exam = exam_short(json_str(context, "exam").empty() ? "SAT" : json_str(context, "exam"));
    if (about) {
      r.value = about_question(*about, said, exam);
      return r;
    }
    std::string weak = json_str(context, "weak");
    int predicted = json_int(context, "predicted");
    int target = json_int(context, "target");

    if (said.empty()) {
      r.value = "Ask me anything about your " + exam + " prep — a domain, a rule, pacing, or your plan.";
      return r;
    }
    if (text::contains_any(t, {"variant"})) {
      std::string where = weak.empty() ? "any domain" : "**" + weak + "**";
      r.value = "Here is how to get harder variants: start a Practice set on " + where +
                " with difficulty **Hard**, answer a question, then press **Try a variant** — each one keeps the "
                "method and changes the numbers, and **Another** makes the next. Do three in a row without a miss "
                "before moving on.\n\n" +
                std::string(topic_by_id("morvane")->body);
      return r;
    }
    // The weakness branch needs a weak domain in the context; without one such messages fall
    // through to the later checks.
    if (!weak.empty() && text::contains_any(t, {"weak", "why am i", "struggl", "bad at"})) {
      const Topic* dt = topic_for_domain(weak);
      std::ostringstream o;
      o << "**" << weak << "** is your lowest domain right now, so it is where the next points are cheapest. "
        << "The usual causes are a few specific rules or question types, not the whole domain — here is what "
           "to check:\n\n";
      if (dt) o << dt->body << "\n\n";
      o << "**Next step:** drill 10 " << weak
        << " questions in learn mode and write down the rule behind each miss. Then retake a scored set so I can "
           "see the change.";
      r.value = o.str();
      return r;
    }
    // The bare word "target" routes here only when a positive target is known, while phrases such
    // as "path to" route here regardless and path_answer copes with missing numbers.
    if (text::contains_any(t, {"fastest", "path to", "reach my target", "hit my target", "get to"}) ||
        (text::contains_any(t, {"target"}) && target > 0)) {
      r.value = path_answer(exam, predicted, target, weak);
      return r;
    }
    auto found = find_topics(said, exam);
    if (!found.empty() && found[0].score >= 2) {
      r.value = found[0].topic->body;
      // The weakest-domain pointer is skipped for the predicted-score topic.
      if (!weak.empty() && found[0].topic->id != std::string("predicted_score")) {
        r.value += "\n\nFor you, the place to apply this first is **" + weak + "**, your weakest domain.";
      }
      return r;
    }
    std::ostringstream o;
    // The standing line appears only with a positive prediction; the target is printed as read, so
    // it shows 0 when none was sent.
    if (predicted > 0)
      o << "You are at **" << predicted << "** with a target of " << target << ". ";
    o << topics_menu();
    r.value = o.str();
    return r;
  }

  Result<std::string> tutor(const std::vector<Message>& msgs) override {
    Result<std::string> r;
    std::string said = text::last_user(msgs);
    if (said.empty()) {
      r.value = topics_menu();
      return r;
    }
    auto found = find_topics(said, "");
    // A weak or missing match on the last message alone triggers a second search over the recent
    // user messages joined together.
    if (found.empty() || found[0].score < 2) {
      // a follow-up ("and for the ACT?") leans on what was asked before
      std::string recent;
      int n = 0;
      // Walks back from the newest message and keeps at most three user turns, so the current
      // message is included along with up to two earlier ones.
      for (auto it = msgs.rbegin(); it != msgs.rend() && n < 3; ++it)
        if (it->role == "user") recent += " " + it->content, ++n;
      found = find_topics(recent, "");
    }
    if (!found.empty() && found[0].score >= 2) {
      std::string out = found[0].topic->body;
      // A second topic is appended only when it scores at least as high as the first and is a
      // different topic, so ties show both answers.
      if (found.size() > 1 && found[1].score >= found[0].score && found[1].topic != found[0].topic)
        out += "\n\n---\n\n" + std::string(found[1].topic->body);
      r.value = out;
      return r;
    }
    r.value = "I don't have a written answer for that one. " + topics_menu();
    return r;
  }

  Result<std::string> coach_chat(const std::vector<Message>& msgs, const json& snap) override {
    Result<std::string> r;
    std::string said = text::last_user(msgs);
    std::string t = lower_ascii(said);
    int tests = json_int(snap, "totalTests");
    // With no saved tests the coach cannot use the snapshot, so it answers a matching
    // knowledge-base question or gives the study-method topic behind a notice.
    if (tests <= 0) {
      std::string lead =
          "I don't see any saved tests yet, so I can't coach from your data. Take a full practice test (or the "
          "10-question Blueprint) and I'll build everything from your real results.\n\n";
      auto found = find_topics(said, "");
      if (!found.empty() && found[0].score >= 2) r.value = lead + "Meanwhile, on your question:\n\n" + found[0].topic->body;
      else r.value = lead + topic_by_id("study_method")->body;
      return r;
    }
    Snapshot s = read_snapshot(snap);
    // Keyword groups are checked in this order, so "create a study plan to improve" gets the 7-day
    // plan, not the focus answer.
    if (text::contains_any(t, {"7-day", "7 day", "seven day", "week plan", "study plan", "schedule", "create a"}))
      r.value = seven_day_plan(s);
    else if (text::contains_any(t, {"trend", "feedback", "analy", "performance", "how am i doing", "progress"}))
      r.value = analysis(s);
    else if (text::contains_any(t, {"test day", "test-day", "strateg"}))
      r.value = test_day(s);
    else if (text::contains_any(t, {"focus", "this week", "improve", "what should i"}))
      r.value = focus(s);
    else {
      auto found = find_topics(said, "");
      if (!found.empty() && found[0].score >= 2)
        r.value = std::string(found[0].topic->body) + "\n\n" + one_line_standing(s);
      else
        r.value = focus(s);
    }
    return r;
  }

  Result<std::string> coach_plan(const CoachContext& c) override {
    Result<std::string> r;
    r.value = build_plan(c);
    return r;
  }

  Result<Variant> variant(const QuestionFacts&) override {
    Result<Variant> r;
    r.outcome = Outcome::failed;
    r.message = "This question has no template to vary, and no AI model is configured to write one.";
    return r;
  }

 private:
  // Per-domain tally read from the snapshot; pct rounds to the nearest percent, so 7 of 9 gives
  // 78, and zero total gives 0.
  struct DomainStat {
    std::string name;
    int correct = 0, total = 0;
    int pct() const { return total > 0 ? static_cast<int>(std::lround(100.0 * correct / total)) : 0; }
  };
  struct Snapshot {
    int tests = 0, latest = 0, best = 0, average = 0, avg_time = 0;
    std::string trend;
    std::vector<DomainStat> domains;  // weakest first
    std::vector<std::string> weak, strong;
    bool act = false;
  };

  // Turns the coach snapshot JSON into a Snapshot, accepting missing fields as zeros or empties.
  static Snapshot read_snapshot(const json& j) {
    Snapshot s;
    s.tests = json_int(j, "totalTests");
    s.latest = json_int(j, "latestScore");
    s.best = json_int(j, "bestScore");
    s.average = json_int(j, "averageScore");
    s.avg_time = json_int(j, "averageTimeSeconds");
    s.trend = json_str(j, "recentTrend");
    if (j.contains("domainScores") && j["domainScores"].is_object())
      for (auto& [k, v] : j["domainScores"].items()) {
        // Keys starting with "__" are skipped, as are entries that are not objects.
        if (k.rfind("__", 0) == 0 || !v.is_object()) continue;
        // Each count accepts a long key or a one-letter key, with the long key winning; domains
        // with no answered questions are dropped.
        DomainStat d{k, json_int(v, "correct", json_int(v, "c")), json_int(v, "total", json_int(v, "t"))};
        if (d.total > 0) s.domains.push_back(d);
      }
    // Orders domains by ascending percent, so front() is the weakest; stable_sort keeps the
    // items() order among equal percents.
    std::stable_sort(s.domains.begin(), s.domains.end(),
                     [](const DomainStat& a, const DomainStat& b) { return a.pct() < b.pct(); });
    auto names = [&](const char* k, std::vector<std::string>& out) {
      if (j.contains(k) && j[k].is_array())
        for (auto& v : j[k])
          if (v.is_string()) out.push_back(v.get<std::string>());
    };
    names("weakDomains", s.weak);
    names("strongDomains", s.strong);
    // Without a weakDomains list from the client, every domain under 65% counts as weak, in the
    // weakest-first order just sorted.
    if (s.weak.empty())
      for (auto& d : s.domains)
        if (d.pct() < 65) s.weak.push_back(d.name);
    // A best score of 1 to 36 is read as an ACT composite; anything higher is taken as SAT scale.
    s.act = s.best > 0 && s.best <= 36;
    return s;
  }

  static std::string one_line_standing(const Snapshot& s) {
    std::ostringstream o;
    o << "**Your standing:** latest " << s.latest << ", best " << s.best << ", average " << s.average << " over "
      << s.tests << (s.tests == 1 ? " test" : " tests") << ".";
    if (!s.weak.empty()) o << " Weakest: **" << s.weak.front() << "**.";
    return o.str();
  }

  static std::string focus(const Snapshot& s) {
    std::ostringstream o;
    if (s.domains.empty()) {
      o << one_line_standing(s) << "\n\nYour saved tests carry no per-domain results yet, so this week: take one "
                                   "full test in Tarvelon — it records accuracy for every domain — then ask me again.";
      return o.str();
    }
    // Focus uses the lowest-percent domain from the counts, not the weak list, so the two can name
    // different domains.
    const DomainStat& w = s.domains.front();
    o << "**This week, focus on " << w.name << "** — you are at " << w.pct() << "% (" << w.correct << "/" << w.total
      << "), the lowest of your domains.\n\n";
    if (const Topic* t = topic_for_domain(w.name)) {
      auto b = text::bullets(t->body);
      // At most three bullets from the domain's topic are shown.
      for (size_t i = 0; i < b.size() && i < 3; ++i) o << "- " << b[i] << "\n";
      o << "\n";
    }
    if (s.domains.size() > 1) {
      const DomainStat& w2 = s.domains[1];
      o << "Second priority: **" << w2.name << "** at " << w2.pct() << "%. ";
    }
    if (!s.strong.empty()) o << "Keep **" << s.strong.front() << "** warm with one short set; it is already strong. ";
    o << "\n\nAim for 4–5 sessions of 30–45 minutes: three on " << w.name
      << ", one mixed set, one mistake-log review. Then take a scored test so we can see the change.";
    return o.str();
  }

  static std::string seven_day_plan(const Snapshot& s) {
    std::vector<std::string> weak = s.weak;
    // Pads the weak list to three names with the weakest remaining domains, skipping names already
    // present.
    for (auto& d : s.domains)
      if (weak.size() < 3 && std::find(weak.begin(), weak.end(), d.name) == weak.end()) weak.push_back(d.name);
    if (weak.empty()) weak.push_back(s.act ? "your lowest ACT section" : "your lowest SAT domain");
    // Indexes wrap around, so with a single weak domain days 1, 3 and 5 all name it, and with two,
    // Day 5 returns to the first.
    auto w = [&](size_t i) { return weak[i % weak.size()]; };
    std::ostringstream o;
    o << "# Your 7-day plan\n" << one_line_standing(s) << "\n\n";
    o << "- **Day 1:** " << w(0) << " — review the core rules, then 10 questions in learn mode.\n";
    o << "- **Day 2:** " << w(0) << " — 15 timed questions; log every miss with its cause.\n";
    o << "- **Day 3:** " << w(1) << " — rules review and 10 questions.\n";
    o << "- **Day 4:** mixed practice set (all domains) at test pace.\n";
    o << "- **Day 5:** " << w(2) << " — 10 questions, then redo Day 1–3 misses.\n";
    o << "- **Day 6:** full-length " << (s.act ? "ACT" : "SAT") << " under real timing.\n";
    o << "- **Day 7:** review the full test: sort misses by domain and cause; rest.\n";
    if (s.avg_time > 0)
      o << "\nYour tests take " << s.avg_time / 60 << " minutes on average; on Day 6 check your pace against the module clock.";
    return o.str();
  }

  static std::string analysis(const Snapshot& s) {
    std::ostringstream o;
    o << "# Your performance\n";
    o << "- **Tests saved:** " << s.tests << "\n- **Latest:** " << s.latest << "\n- **Best:** " << s.best
      << "\n- **Average:** " << s.average << "\n";
    // Only the exact strings "improving", "declining" and "stable" get a reading; an empty or
    // other trend gets the not-enough-tests line.
    if (s.trend == "improving")
      o << "\n**Trend: improving.** Your recent scores are above your earlier ones — what you are doing works; "
           "keep the routine and raise the difficulty.";
    else if (s.trend == "declining")
      o << "\n**Trend: declining.** Your recent scores are below your earlier ones. Honest read: that is usually "
           "fatigue, rushing or practice that avoids the weak spots. Slow down on Module 1 and spend the next week "
           "on your weakest domain only.";
    else if (s.trend == "stable")
      o << "\n**Trend: stable.** You are holding your level but not moving it. A plateau breaks with targeted "
           "work: fewer full tests, more focused sets on the weakest domain, and a mistake log.";
    else
      o << "\n**Trend: not enough tests yet** to call a direction — take another scored test in a week.";
    // The best-versus-latest note appears only when a latest score exists and sits below the best,
    // for example best 1350 and latest 1290 give "60 below".
    if (s.best > s.latest && s.latest > 0)
      o << "\n\nYour latest is " << (s.best - s.latest) << " below your best, so the skill is there; consistency is the gap.";
    if (!s.domains.empty()) {
      o << "\n\n## By domain\n";
      for (auto& d : s.domains) o << "- **" << d.name << "** — " << d.pct() << "% (" << d.correct << "/" << d.total << ")\n";
    }
    return o.str();
  }

  static std::string test_day(const Snapshot& s) {
    std::ostringstream o;
    o << topic_by_id("test_day")->body << "\n\n";
    if (!s.strong.empty())
      o << "**Play to your strengths:** " << s.strong.front()
        << " is strong for you — answer those questions briskly and bank the time. ";
    if (!s.weak.empty())
      o << "On **" << s.weak.front() << "** questions, eliminate first and flag anything over two minutes.";
    return o.str();
  }

  static std::string path_answer(const std::string& exam, int predicted, int target, const std::string& weak) {
    std::ostringstream o;
    // Without a predicted score no gap can be measured, so the answer sends the student to the
    // Blueprint first.
    if (predicted <= 0) {
      o << "The fastest path starts with a measurement: take the **Blueprint** (10 questions, about 17 minutes). "
           "It gives your predicted score and weakest domain, and then I can plan the route to "
        << (target > 0 ? std::to_string(target) : std::string("your target")) << ".";
      return o.str();
    }
    // A missing target of 0 makes the gap 0, so any positive prediction takes the
    // already-at-target branch.
    int gap = std::max(0, target - predicted);
    if (gap == 0) {
      o << "You are at **" << predicted << "**, already at or above your target of " << target
        << ". Keep it stable: one timed set every other day, a full test every two weeks, and raise your target if "
           "you want more.";
      return o.str();
    }
    bool act = exam == "ACT";
    o << "You are at **" << predicted << "** and aiming for **" << target << "**: a " << gap
      << (act ? "-point" : "-point") << " gap.\n\n";
    o << "- **Start with " << (weak.empty() ? std::string("your weakest domain") : weak)
      << ".** The lowest domain has the most recoverable points; give it about 60% of your practice time.\n";
    if (!weak.empty()) {
      std::string tip = domain_tip(weak);
      if (!tip.empty()) o << "- **Method:** " << tip << "\n";
    }
    o << "- **Protect Module 1.** " << (act ? "On the ACT every section counts equally toward the composite; "
                                              "raise the lowest section first."
                                            : "A strong first module routes you to the harder second module, "
                                              "which is where the top scores are.")
      << "\n";
    o << "- **Measure every 1–2 weeks** with a full test, and keep a mistake log in between.\n";
    // The per-answer point estimate is given for SAT only.
    if (!act) o << "\nRule of thumb: each extra correct answer is worth roughly 10 points on a section.";
    return o.str();
  }

  static std::string about_question(const QuestionFacts& q, const std::string& said, const std::string& exam) {
    std::string t = lower_ascii(said);
    std::ostringstream o;
    bool has_key = q.correct >= 0 && q.correct < static_cast<int>(q.options.size());
    // A choice letter named in the message takes priority over every other kind of question about
    // it.
    int asked = text::asked_letter(said, q.options.size());
    if (asked >= 0) {
      bool right = asked == q.correct;
      o << "**" << letter_of(asked) << (right ? " is correct.** " : " is not correct.** ")
        << choice_reason(q, static_cast<size_t>(asked));
      // The key is only named when the student's pick is wrong and the key index is valid.
      if (!right && has_key)
        o << "\n\n**" << letter_of(q.correct) << " is the answer:** " << choice_reason(q, static_cast<size_t>(q.correct));
      return o.str();
    }
    // Hints draw on the first sentence of the rationale, then the domain tip, then generic advice,
    // and never state the key.
    if (text::contains_any(t, {"hint", "clue", "nudge", "without telling"})) {
      std::string tip = domain_tip(q.domain);
      o << "A hint without the answer: ";
      if (!q.rationale.empty()) o << "start the way the solution does — " << text::first_sentences(q.rationale, 1);
      else if (!tip.empty()) o << tip;
      else o << "reread what the question asks for and cross out any choice that answers something else.";
      return o.str();
    }
    auto found = find_topics(said, exam);
    bool about_method = text::contains_any(t, {"why", "explain", "how", "solve", "step", "understand", "get this",
                                               "work", "answer"});
    // Method words or a knowledge-base match below 3 give the worked answer for this question;
    // only a strong topic match without those words returns the general topic instead.
    if (about_method || found.empty() || found[0].score < 3) {
      if (has_key) o << "The answer is **" << letter_of(q.correct) << "**. ";
      if (!q.rationale.empty()) o << q.rationale;
      else if (has_key) o << choice_reason(q, static_cast<size_t>(q.correct));
      else o << "I have no worked solution stored for this question.";
      std::string tip = domain_tip(q.domain);
      if (!tip.empty()) o << "\n\n**" << q.domain << " tip:** " << tip;
      o << "\n\nAsk me about any choice by its letter (for example, \"Why isn't B correct?\").";
      return o.str();
    }
    return found[0].topic->body;
  }

  static std::string build_plan(const CoachContext& c) {
    // Builds the Markdown study plan from a CoachContext, sizing weeks from the days left and
    // splitting each week's hours between a full test, the weakest domains and the mistake log.
    bool act = exam_short(c.exam) == "ACT";
    std::string exam = act ? "ACT" : "SAT";
    // Weekly hours are capped at 60, and a missing or non-positive value becomes 8.
    double hours = c.hours > 0 ? std::min(c.hours, 60.0) : 8.0;
    std::ostringstream o;

    std::vector<std::pair<std::string, int>> doms = c.domains;  // weakest first, as sent
    std::vector<std::pair<std::string, int>> focus;
    // Up to three domains under 85% become the focus list, kept in the order sent, so the weakest
    // lead.
    for (auto& d : doms)
      if (focus.size() < 3 && d.second < 85) focus.push_back(d);
    // When every domain is at 85% or above, the first domain sent is still used as the single
    // focus.
    if (focus.empty() && !doms.empty()) focus.push_back(doms.front());

    // Zero or negative days left means the test is today or past, so only a test-day checklist is
    // returned.
    if (c.days && *c.days <= 0) {
      o << "# Test day is here\n";
      o << "- No new material now: a short warm-up of 5 easy questions, then rest.\n";
      o << "- Pack your admission ticket, ID, charged device and an approved calculator.\n";
      o << "- During the test: answer, flag, return — and never leave a blank.\n";
      return o.str();
    }

    // Rounds days up to whole weeks with a minimum of one, so 10 days gives 2 weeks and 7 days
    // gives 1; without a date the plan covers 4 weeks.
    int weeks = c.days ? std::max(1, (*c.days + 6) / 7) : 4;
    int gap = c.target > c.predicted ? c.target - c.predicted : 0;
    o << "# Your " << weeks << "-week " << exam << " plan";
    if (c.target > 0) o << " to " << c.target;
    o << "\n";
    if (c.predicted > 0) {
      o << "**Now:** " << c.predicted << " · **Target:** " << c.target << " · **Gap:** " << gap << " points · **Time:** "
        << text::hours(hours) << " a week";
      if (c.days) o << " for " << *c.days << (*c.days == 1 ? " day" : " days");
      o << "\n";
    } else {
      o << "You have no scored test yet, so week 1 starts with the **Blueprint** diagnostic (about 17 minutes); "
           "the plan below uses "
        << text::hours(hours) << " a week" << (c.days ? " for " + std::to_string(*c.days) + " days" : std::string())
        << " and will sharpen once your domain results are in.\n";
    }
    if (!c.days) o << "No test date is set, so this is a 4-week cycle; add your test date in your profile for a countdown plan.\n";

    if (!focus.empty()) {
      o << "\n## Where your points are\n";
      for (auto& [name, pct] : focus)
        o << "- **" << name << "** — " << pct << "% accuracy" << (&name == &focus.front().first ? ": your biggest lever" : "") << "\n";
      // Because the list arrives weakest first, its last entry is shown as strongest, and only
      // when it is not already in the focus list.
      if (doms.size() > focus.size()) {
        const auto& strong = doms.back();
        o << "- Strongest: **" << strong.first << "** (" << strong.second << "%) — keep it warm, don't over-invest\n";
      }
    }

    // Weekly budget: a full test every other week when it fits, the rest split by weakness.
    double full_test = act ? 3.5 : 3.0;  // sitting plus review
    // A full test fits when the week still leaves two hours after it, so 5 hours a week for the
    // SAT and 5.5 for the ACT.
    bool fits_full = hours >= full_test + 2;
    // At most six weeks are written out in detail; longer plans summarise the middle weeks below.
    int detailed = std::min(weeks, 6);
    for (int w = 1; w <= detailed; ++w) {
      bool last = w == weeks;
      // Every even week and the last week carry a test, so a 3-week plan tests in weeks 2 and 3.
      bool test_week = (w % 2 == 0) || last;
      double budget = hours;
      o << "\n## Week " << w;
      if (last && weeks > 1) o << " — final week";
      else if (!focus.empty()) o << " — " << focus[(w - 1) % focus.size()].first;
      o << "\n";
      if (w == 1 && c.predicted <= 0) {
        o << "- **20 min** Blueprint diagnostic, then read your domain results\n";
        // Takes 0.35 hours off the week for the roughly 20-minute diagnostic.
        budget -= 0.35;
      }
      if (test_week) {
        if (fits_full) {
          o << "- **" << text::hours(full_test) << "** full-length " << exam << " under real timing, then sort every miss by domain and cause\n";
          budget -= full_test;
        } else {
          o << "- **" << text::hours(act ? 1.0 : 1.2) << "** one timed section (" << (act ? "English or Math" : "one module pair")
            << ") and its review\n";
          budget -= act ? 1.0 : 1.2;
        }
      }
      // The final week of a multi-week plan spends what is left on review only, with each line at
      // least half an hour; for 4 SAT hours without room for a full test, 4 − 1.2 = 2.8 becomes
      // 1.68 and 1.12 hours.
      if (last && weeks > 1) {
        o << "- **" << text::hours(std::max(0.5, budget * 0.6)) << "** redo the questions in your mistake log, no new topics\n";
        o << "- **" << text::hours(std::max(0.5, budget * 0.4)) << "** light mixed sets at test pace; sleep well the last two nights\n";
        continue;
      }
      // Keeps at least one hour to split, since a full test can use up most of a small budget.
      budget = std::max(budget, 1.0);
      if (!focus.empty()) {
        const auto& main = focus[(w - 1) % focus.size()];
        // Splits the remaining time 60/25/15; with 8 SAT hours in week 2, 8 − 3 = 5 gives 3, 1.25
        // and 0.75 hours.
        double main_h = budget * 0.6;
        o << "- **" << text::hours(main_h) << "** " << main.first;
        std::string tip = domain_tip(main.first);
        if (!tip.empty()) o << ": " << tip;
        o << "\n";
        if (focus.size() > 1) {
          // The second domain is the next one in the rotation after the main one, so with three
          // focus domains week 1 pairs the first with the second.
          const auto& second = focus[w % focus.size()];
          o << "- **" << text::hours(budget * 0.25) << "** " << second.first << " — a timed set of 10–15 questions\n";
        } else {
          o << "- **" << text::hours(budget * 0.25) << "** mixed practice across all domains at test pace\n";
        }
        o << "- **" << text::hours(budget * 0.15) << "** mistake log: redo last week's misses\n";
      } else {
        o << "- **" << text::hours(budget * 0.75) << "** mixed practice sets across every domain\n";
        o << "- **" << text::hours(budget * 0.25) << "** mistake log review\n";
      }
    }
    // Plans longer than six weeks get a summary for the weeks between the detailed ones and the
    // final week.
    if (weeks > detailed) {
      o << "\n## Weeks " << detailed + 1 << "–" << weeks - 1 << "\n";
      o << "- Repeat the cycle above, rotating the focus through your three weakest domains\n";
      o << "- A full test every other week; move a domain out of the rotation once it passes 80%\n";
      o << "\n## Week " << weeks << " — final week\n";
      o << "- Mistake-log review and light timed sets only; no new topics\n";
    }
    o << "\n## Every week\n";
    o << "- Spread the " << text::hours(hours) << " over 5–6 days; short daily sessions beat one long one\n";
    o << "- Every miss goes in the mistake log with the rule that fixes it\n";
    if (gap > 0 && !act)
      o << "- Each extra correct answer is worth roughly **10 points** on a section, so " << gap << " points is about "
        << (gap + 9) / 10 << " more correct answers across the test\n";
    else if (gap > 0)
      o << "- The composite is the average of the sections: raising one section by 4 points lifts it by about 1\n";
    return o.str();
  }
};

}  // namespace

// Builds a CoachContext from request JSON, leaving defaults for anything missing or mistyped; a
// non-object input returns the defaults unchanged.
CoachContext coach_context_from_json(const json& ctx) {
  CoachContext c;
  if (!ctx.is_object()) return c;
  std::string exam = json_str(ctx, "exam");
  if (!exam.empty()) c.exam = exam;
  c.predicted = std::max(0, json_int(ctx, "predicted"));
  c.target = std::max(0, json_int(ctx, "target"));
  if (ctx.contains("days") && (ctx["days"].is_number() || ctx["days"].is_string())) {
    // -100000 marks "could not read", so a real 0 or a negative count of days is kept and later
    // treated as test day; readable values are capped at 730.
    int d = json_int(ctx, "days", -100000);
    if (d != -100000) c.days = std::min(d, 730);
  }
  if (ctx.contains("hours") && ctx["hours"].is_number()) {
    double h = ctx["hours"].get<double>();
    // Hours count only as a JSON number above zero; a string or non-positive value leaves the
    // default.
    if (h > 0) c.hours = h;
  }
  if (ctx.contains("domains") && ctx["domains"].is_array()) {
    for (const auto& d : ctx["domains"]) {
      // Only [name, number] pairs are kept, with the percent rounded; other shapes are skipped.
      if (d.is_array() && d.size() >= 2 && d[0].is_string() && d[1].is_number())
        c.domains.emplace_back(d[0].get<std::string>(), static_cast<int>(std::lround(d[1].get<double>())));
      // Stops after 24 domains have been collected.
      if (c.domains.size() >= 24) break;
    }
  }
  return c;
}

// Recovers question facts from the system prompt text: the exam name between the lead phrase and "
// question:", the quoted question, the " | "-separated options and an optional correct-answer
// letter.
std::optional<QuestionFacts> parse_question_prompt(const std::string& sys) {
  const std::string lead = "The student is looking at this ";
  auto p = sys.find(lead);
  if (p == std::string::npos) return std::nullopt;
  auto colon = sys.find(" question:", p);
  if (colon == std::string::npos) return std::nullopt;
  QuestionFacts q;
  std::string exam = sys.substr(p + lead.size(), colon - p - lead.size());
  q.exam = exam_short(exam);
  auto q1 = sys.find('"', colon);
  auto opts = sys.rfind("\nOptions: ");
  // The question runs from the first quote after " question:" to the last quote before the final
  // "\nOptions: " line, so quotes inside the question survive.
  if (q1 == std::string::npos || opts == std::string::npos || opts < q1) return std::nullopt;
  auto q2 = sys.rfind('"', opts);
  if (q2 == std::string::npos || q2 <= q1) return std::nullopt;
  q.question = sys.substr(q1 + 1, q2 - q1 - 1);
  auto corr = sys.find("\nCorrect answer: ", opts);
  // The offset 10 is the length of "\nOptions: "; the list runs to the correct-answer line or to
  // the end of the prompt.
  std::string list = sys.substr(opts + 10, corr == std::string::npos ? std::string::npos : corr - opts - 10);
  size_t i = 0, start = 0;
  // The loop condition admits a start equal to the size, so a list ending in " | " yields one
  // more, empty, part.
  while (start <= list.size()) {
    size_t end = list.find(" | ", start);
    std::string part = list.substr(start, end == std::string::npos ? std::string::npos : end - start);
    std::string lead_letter = letter_of(i) + ". ";
    // Strips the "A. " style prefix only when its letter matches the option's position.
    if (part.rfind(lead_letter, 0) == 0) part = part.substr(lead_letter.size());
    // Empty parts are kept between separators to hold positions, but an empty last part is
    // dropped, so "A. 4 | B. 5" gives two options.
    if (!text::trim(part).empty() || end != std::string::npos) q.options.push_back(part);
    ++i;
    if (end == std::string::npos) break;
    start = end + 3;
  }
  if (corr != std::string::npos) {
    // The offset 17 is the length of "\nCorrect answer: ".
    std::string rest = text::trim(sys.substr(corr + 17));
    // Takes a single uppercase letter standing alone, so "C" or "C." sets index 2, while a word
    // such as "Cannot" leaves the key unset.
    if (!rest.empty() && rest[0] >= 'A' && rest[0] <= 'Z' && (rest.size() == 1 || !std::isalpha(static_cast<unsigned char>(rest[1]))))
      q.correct = rest[0] - 'A';
    // A letter past the parsed options is turned into -1, meaning no key.
    if (q.correct >= static_cast<int>(q.options.size())) q.correct = -1;
  }
  return q;
}

std::unique_ptr<Tutor> make_builtin_tutor() { return std::make_unique<Builtin>(); }

}  // namespace ai
