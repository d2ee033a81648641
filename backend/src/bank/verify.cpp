#include "verify.hpp"

#include <algorithm>
#include <cctype>
#include <iterator>

#include "answer_rules.hpp"

namespace tarvelon::bank {

std::string module_for(const std::string& exam, const std::string& domain) {
  if (exam == "SAT") {
    for (const auto& d : sat_rw_domains()) if (d == domain) return "Reading_Writing";
    for (const auto& d : sat_math_domains()) if (d == domain) return "Math";
    return {};
  }
  if (exam == "ACT") {
    static const char* sections[] = {"Math", "English", "Reading", "Science"};
    const auto& names = act_domains();
    for (size_t i = 0; i < names.size(); ++i) if (names[i] == domain) return sections[i / 3];
  }
  return {};
}

bool module_has_domain(const std::string& exam, const std::string& module, const std::string& domain) {
  std::string m = module_for(exam, domain);
  return !m.empty() && m == module;
}

std::vector<std::string> text_defects(const std::string& t, bool generated) {
  std::vector<std::string> out;
  static const char* bad[] = {"NaN", "--", "$$", "undefined", "Infinity", "null", "+ -", "- -",
                              "+-", "-+", "- +", "+ +", "^{1}", "}{1}", "\\frac{0}", "1x"};
  // Written prose may say "undefined" or "null hypothesis"; only generated text is held to all.
  const size_t checked = generated ? std::size(bad) : 3;
  for (size_t bi = 0; bi < checked; ++bi) {
    const char* b = bad[bi];
    size_t at = t.find(b);
    if (at == std::string::npos) continue;
    std::string_view bv(b);
    // "1x" is a defect only as a whole coefficient, not inside "21x" or "0.1x"; the
    // "undefined"/"null" words are defects only as whole words.
    if (bv == "1x") {
      bool found = false;
      for (; at != std::string::npos; at = t.find(b, at + 1)) {
        char prev = at ? t[at - 1] : ' ';
        if (!std::isdigit(static_cast<unsigned char>(prev)) && prev != '.' && prev != '{') { found = true; break; }
      }
      if (!found) continue;
    }
    if (bv == "null") {
      bool found = false;
      for (; at != std::string::npos; at = t.find(b, at + 1)) {
        bool lb = at == 0 || !std::isalpha(static_cast<unsigned char>(t[at - 1]));
        bool rb = at + 4 >= t.size() || !std::isalpha(static_cast<unsigned char>(t[at + 4]));
        if (lb && rb) { found = true; break; }
      }
      if (!found) continue;
    }
    out.push_back(std::string("contains \"") + b + "\"");
  }
  // "^1" used as a power, "+ 0" or "- 0" as a term.
  for (size_t i = 0; generated && i + 1 < t.size(); ++i) {
    char n2 = i + 2 < t.size() ? t[i + 2] : ' ';
    if (t[i] == '^' && t[i + 1] == '1' && !std::isdigit(static_cast<unsigned char>(n2)) && n2 != '.')
      out.push_back("power of 1");
    if ((t[i] == '+' || t[i] == '-') && t[i + 1] == ' ' && n2 == '0') {
      char n3 = i + 3 < t.size() ? t[i + 3] : ' ';
      if (!std::isdigit(static_cast<unsigned char>(n3)) && n3 != '.') out.push_back("adds or subtracts 0");
    }
  }
  if (std::count(t.begin(), t.end(), '$') % 2 != 0) out.push_back("unbalanced $ delimiters");
  int depth = 0;
  for (char c : t) {
    if (c == '{') ++depth;
    if (c == '}' && --depth < 0) break;
  }
  if (depth != 0) out.push_back("unbalanced braces");
  return out;
}

std::vector<std::string> verify_item(const Item& it, size_t expected_choices) {
  const bool generated = !it.template_id.empty();
  using namespace rules;
  std::vector<std::string> err;
  auto need = [&](bool ok, const std::string& msg) { if (!ok) err.push_back(msg); };

  need(it.exam == "SAT" || it.exam == "ACT", "exam must be SAT or ACT");
  need(!it.domain.empty(), "domain is missing");
  if (!it.domain.empty() && (it.exam == "SAT" || it.exam == "ACT")) {
    std::string m = module_for(it.exam, it.domain);
    if (m.empty()) err.push_back("unknown " + it.exam + " domain \"" + it.domain + "\"");
    else need(m == it.module, "module must be \"" + m + "\" for domain \"" + it.domain + "\"");
  }
  need(it.difficulty == "Easy" || it.difficulty == "Medium" || it.difficulty == "Hard",
       "difficulty must be Easy, Medium or Hard");
  need(!trim(it.question_text).empty(), "question_text is empty");
  need(!trim(it.correct_answer).empty(), "correct_answer is empty");

  if (it.is_spr) {
    need(it.options.empty(), "a student-produced response has no options");
    need(it.correct_answer == trim(it.correct_answer), "typed key has surrounding spaces");
    need(it.correct_answer.find('$') == std::string::npos, "typed key must be plain text");
  } else {
    size_t n = it.options.size();
    if (expected_choices) need(n == expected_choices, "expected " + std::to_string(expected_choices) + " options");
    else need(n >= 2 && n <= 6, "needs 2 to 6 options");
    int strict = 0, loose = 0, scoring = 0;
    for (size_t i = 0; i < n; ++i) {
      const std::string& o = it.options[i];
      std::string label = "option " + std::to_string(i + 1);
      need(!trim(o).empty(), label + " is empty");
      need(strip_choice_prefix(o) == o, label + " would lose text to the pages' prefix stripping");
      need(!choice_letter(o).has_value(), label + " reads as a lettered choice");
      strict += answers_match(o, it.correct_answer);
      loose += loose_answers_match(o, it.correct_answer);
      scoring += scoring_match(o, it.correct_answer, it.options);
      for (size_t j = 0; j < i; ++j)
        if (normalize_answer_loose(o) == normalize_answer_loose(it.options[j]))
          err.push_back("options " + std::to_string(j + 1) + " and " + std::to_string(i + 1) + " read the same");
    }
    need(strict == 1, std::to_string(strict) + " options match the key (need exactly 1)");
    need(loose == 1, std::to_string(loose) + " options match the key loosely (need exactly 1)");
    need(scoring == 1, std::to_string(scoring) + " options score against the key (need exactly 1)");
    need(std::find(it.options.begin(), it.options.end(), it.correct_answer) != it.options.end(),
         "correct_answer is not the exact text of an option");
    need(it.choice_why.empty() || it.choice_why.size() == n, "choice_why needs one line per option");
  }
  for (const std::string* t : {&it.question_text, &it.rationale, &it.correct_answer})
    for (auto& d : text_defects(*t, generated)) err.push_back(d);
  for (const auto& o : it.options) for (auto& d : text_defects(o, generated)) err.push_back("option " + d);
  for (const auto& w : it.choice_why) for (auto& d : text_defects(w, generated)) err.push_back("why " + d);
  return err;
}

}  // namespace tarvelon::bank
