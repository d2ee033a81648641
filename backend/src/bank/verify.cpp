/*
 * Checks a question-bank item against the exam vocabulary, the answer-matching rules and a set of
 * text patterns, and returns a list of readable problems, empty when none are found. verify_item
 * drives the work: it checks exam, domain, module and difficulty, then either the typed-key rules
 * or the multiple-choice rules, and finally runs text_defects over every text field. module_for
 * maps a domain to its section by searching the exam's domain lists, and module_has_domain reuses
 * it. Messages are collected in the order found rather than stopping at the first.
 */
#include "verify.hpp"

#include <algorithm>
#include <cctype>
#include <iterator>

#include "answer_rules.hpp"

namespace tarvelon::bank {

std::string module_for(const std::string& exam, const std::string& domain) {
  if (exam == "SAT") {
    // The reading/writing list is searched first, so a domain listed in both SAT lists maps to
    // Reading_Writing.
    for (const auto& d : sat_rw_domains()) if (d == domain) return "Reading_Writing";
    for (const auto& d : sat_math_domains()) if (d == domain) return "Math";
    return {};
  }
  if (exam == "ACT") {
    static const char* sections[] = {"Math", "English", "Reading", "Science"};
    const auto& names = act_domains();
    // Relies on act_domains() listing three domains per section in the order of sections: index 7
    // gives 7 / 3 = 2, which is "Reading".
    for (size_t i = 0; i < names.size(); ++i) if (names[i] == domain) return sections[i / 3];
  }
  return {};
}

bool module_has_domain(const std::string& exam, const std::string& module, const std::string& domain) {
  std::string m = module_for(exam, domain);
  // The empty check keeps an unknown domain (empty result) from matching an empty module name.
  return !m.empty() && m == module;
}

std::vector<std::string> text_defects(const std::string& t, bool generated) {
  // One pass: each position is tested only against the patterns that can start with its byte.
  std::vector<std::string> out;
  // Each pattern is reported once however often it occurs; the two balance messages at the end are
  // pushed directly since each can arise only once.
  auto add = [&](const char* what) {
    std::string msg = std::string("contains ") + what;
    if (std::find(out.begin(), out.end(), msg) == out.end()) out.push_back(std::move(msg));
  };
  // Past the end this yields '\0', so lookahead at i + 1 or i + 2 needs no bounds check of its
  // own.
  auto at = [&](size_t i) -> char { return i < t.size() ? t[i] : '\0'; };
  auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
  auto is_alpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  // compare clamps the length at the end of t, so a pattern running past the end simply fails to
  // match.
  auto starts = [&](size_t i, std::string_view w) { return t.compare(i, w.size(), w) == 0; };
  // Every '$' is counted, so "$$" adds 2 and keeps the parity check at the end meaningful.
  size_t dollars = 0;
  int depth = 0;
  // Remembers that depth went negative even if a later '{' brings it back to zero: "}{" ends at
  // depth 0 but is still reported.
  bool brace_error = false;
  for (size_t i = 0; i < t.size(); ++i) {
    const char c = t[i];
    switch (c) {
      case '$':
        ++dollars;
        if (at(i + 1) == '$') add("\"$$\"");
        break;
      case '{': ++depth; break;
      case '}':
        if (--depth < 0) brace_error = true;
        if (generated && starts(i, "}{1}")) add("\"}{1}\"");
        break;
      case 'N':
        if (starts(i, "NaN")) add("\"NaN\"");
        break;
      case '-':
        if (at(i + 1) == '-') add("\"--\"");
        // Catches "-+", "- -" and "- +"; the '+' case below catches "+-", "+ -" and "+ +".
        if (generated && (at(i + 1) == '+' || ((at(i + 1) == ' ') && (at(i + 2) == '-' || at(i + 2) == '+')))) add("a doubled sign");
        break;
      case '+':
        if (generated && (at(i + 1) == '-' || ((at(i + 1) == ' ') && (at(i + 2) == '-' || at(i + 2) == '+')))) add("a doubled sign");
        break;
      default: break;
    }
    // The patterns in the second switch are checked only for generated text.
    if (!generated) continue;
    switch (c) {
      case 'u':
        if (starts(i, "undefined")) add("\"undefined\"");
        break;
      case 'I':
        if (starts(i, "Infinity")) add("\"Infinity\"");
        break;
      case 'n':
        // Reported only as a whole word, so "nullable" or "annul" pass.
        if (starts(i, "null") && (i == 0 || !is_alpha(t[i - 1])) && !is_alpha(at(i + 4))) add("\"null\"");
        break;
      case '^':
        // "^1" counts only when not followed by a digit or '.', so "x^12" and "x^1.5" pass while
        // "x^1 " is reported.
        if (starts(i, "^{1}") || (at(i + 1) == '1' && !is_digit(at(i + 2)) && at(i + 2) != '.')) add("a power of 1");
        break;
      case '\\':
        if (starts(i, "\\frac{0}")) add("a zero numerator");
        break;
      case '1': {
        char prev = i ? t[i - 1] : ' ';
        // "+1x" is reported, while "21x", "0.1x" and "{1x" pass because of the character before
        // the 1.
        if (at(i + 1) == 'x' && !is_digit(prev) && prev != '.' && prev != '{') add("a coefficient of 1");
        break;
      }
      case '0':
        // A lone zero after "+ " or "- ": "x + 0" is reported, "x - 0.5" and "x + 05" are not.
        if (i >= 2 && t[i - 1] == ' ' && (t[i - 2] == '+' || t[i - 2] == '-') && !is_digit(at(i + 1)) && at(i + 1) != '.')
          add("a term of 0");
        break;
      default: break;
    }
  }
  if (dollars % 2) out.push_back("unbalanced $ delimiters");
  if (depth != 0 || brace_error) out.push_back("unbalanced braces");
  return out;
}

std::vector<std::string> verify_item(const Item& it, size_t expected_choices) {
  // Text from a template is treated as generated and gets the stricter pattern set.
  const bool generated = !it.template_id.empty();
  using namespace rules;
  std::vector<std::string> err;
  // Records the failure and continues, so one call reports every problem at once.
  auto need = [&](bool ok, const std::string& msg) { if (!ok) err.push_back(msg); };

  need(it.exam == "SAT" || it.exam == "ACT", "exam must be SAT or ACT");
  need(!it.domain.empty(), "domain is missing");
  // The module is checked only when exam and domain are already valid, avoiding a second message
  // for the same fault.
  if (!it.domain.empty() && (it.exam == "SAT" || it.exam == "ACT")) {
    std::string m = module_for(it.exam, it.domain);
    if (m.empty()) err.push_back("unknown " + it.exam + " domain \"" + it.domain + "\"");
    else need(m == it.module, "module must be \"" + m + "\" for domain \"" + it.domain + "\"");
  }
  need(it.difficulty == "Easy" || it.difficulty == "Medium" || it.difficulty == "Hard",
       "difficulty must be Easy, Medium or Hard");
  need(!trim(it.question_text).empty(), "question_text is empty");
  need(!trim(it.correct_answer).empty(), "correct_answer is empty");

  // A typed-response key must already be trimmed and contain no '$' math delimiters.
  if (it.is_spr) {
    need(it.options.empty(), "a student-produced response has no options");
    need(it.correct_answer == trim(it.correct_answer), "typed key has surrounding spaces");
    need(it.correct_answer.find('$') == std::string::npos, "typed key must be plain text");
  } else {
    size_t n = it.options.size();
    // A nonzero expected_choices demands that exact count; 0 falls back to the 2 to 6 range.
    if (expected_choices) need(n == expected_choices, "expected " + std::to_string(expected_choices) + " options");
    else need(n >= 2 && n <= 6, "needs 2 to 6 options");
    // Three counts of options matching the key, each under a different normalization; each must
    // end at exactly 1.
    int strict = 0, loose = 0, scoring = 0;
    const std::string key_trim = trim(it.correct_answer), key_strict = normalize_answer(it.correct_answer),
                      key_loose = normalize_answer_loose(it.correct_answer), key_scoring = scoring_normalize(key_trim);
    std::vector<std::string> looses;
    looses.reserve(n);
    for (size_t i = 0; i < n; ++i) {
      const std::string& o = it.options[i];
      const std::string label = "option " + std::to_string(i + 1);
      const std::string o_trim = trim(o);
      need(!o_trim.empty(), label + " is empty");
      // The option must be unchanged by strip_choice_prefix, otherwise its shown text would differ
      // from its stored text.
      need(strip_choice_prefix(o) == o, label + " would lose text to the pages' prefix stripping");
      need(!choice_letter(o).has_value(), label + " reads as a lettered choice");
      strict += normalize_answer(o) == key_strict || o_trim == key_trim;
      looses.push_back(normalize_answer_loose(o));
      loose += looses.back() == key_loose;
      // The scoring match with the choice's own text as the chosen answer.
      if (!o_trim.empty() && !key_trim.empty()) {
        bool hit = scoring_normalize(o_trim) == key_scoring;
        std::string lc = lower(o_trim);
        // A single-letter option a to d is also read as pointing at the option at that index: with
        // four options, option "b" scores when option 2 normalizes to the key.
        if (!hit && lc.size() == 1 && lc[0] >= 'a' && lc[0] <= 'd') {
          size_t pos = static_cast<size_t>(lc[0] - 'a');
          hit = pos < n && scoring_normalize(it.options[pos]) == key_scoring;
        }
        scoring += hit;
      }
      // Each pair is compared once (j < i) on the loose normalization, so near-identical options
      // are reported by both numbers.
      for (size_t j = 0; j < i; ++j)
        if (looses[i] == looses[j])
          err.push_back("options " + std::to_string(j + 1) + " and " + std::to_string(i + 1) + " read the same");
    }
    // One message per problem: the strict rule first, the looser and scoring views only when
    // they disagree with it.
    if (strict == 0) err.push_back("no option matches the key");
    else if (strict > 1) err.push_back(std::to_string(strict) + " options match the key (need exactly 1)");
    else if (loose != 1) err.push_back(std::to_string(loose) + " options match the key loosely (need exactly 1)");
    else if (scoring != 1) err.push_back(std::to_string(scoring) + " options score against the key (need exactly 1)");
    else if (std::find(it.options.begin(), it.options.end(), it.correct_answer) == it.options.end())
      err.push_back("correct_answer is not the exact text of an option");
    // choice_why is optional, but when present it must have one line per option.
    need(it.choice_why.empty() || it.choice_why.size() == n, "choice_why needs one line per option");
  }
  // Option and why defects get a prefix so the message reads, for example, "option contains
  // \"NaN\"".
  for (const std::string* t : {&it.question_text, &it.rationale, &it.correct_answer})
    for (auto& d : text_defects(*t, generated)) err.push_back(d);
  for (const auto& o : it.options) for (auto& d : text_defects(o, generated)) err.push_back("option " + d);
  for (const auto& w : it.choice_why) for (auto& d : text_defects(w, generated)) err.push_back("why " + d);
  return err;
}

}  // namespace tarvelon::bank
