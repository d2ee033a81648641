/*
 * Text rules for comparing quiz answers with answer keys. Small scanners recognise JavaScript
 * white space in UTF-8, choice-letter prefixes such as 'Option B.', 'b)' or '(C)', and $...$ math
 * delimiters. The public functions chain these into normalizers that strip the prefix, unwrap
 * math, trim and lowercase. answers_match, loose_answers_match and scoring_match compare two texts
 * under different normalizers. The remaining helpers find the letter or index of a choice and
 * detect a passage that merely repeats its question.
 */
#include "answer_rules.hpp"

#include <sstream>

namespace tarvelon::bank::rules {
namespace {

// Byte length of the JavaScript white-space character at s[i], or 0.
size_t ws_len(std::string_view s, size_t i) {
  if (i >= s.size()) return 0;
  unsigned char c = static_cast<unsigned char>(s[i]);
  if (c == ' ' || (c >= 0x09 && c <= 0x0d)) return 1;
  auto at = [&](size_t k) -> unsigned char {
    return i + k < s.size() ? static_cast<unsigned char>(s[i + k]) : 0;
  };
  if (c == 0xC2 && at(1) == 0xA0) return 2;                       // U+00A0
  if (c == 0xE1 && at(1) == 0x9A && at(2) == 0x80) return 3;      // U+1680
  if (c == 0xE2 && at(1) == 0x80) {
    unsigned char d = at(2);
    // E2 80 followed by 80 to 8A, A8, A9 or AF covers U+2000 to U+200A, U+2028, U+2029 and U+202F.
    if ((d >= 0x80 && d <= 0x8A) || d == 0xA8 || d == 0xA9 || d == 0xAF) return 3;
  }
  if (c == 0xE2 && at(1) == 0x81 && at(2) == 0x9F) return 3;      // U+205F
  if (c == 0xE3 && at(1) == 0x80 && at(2) == 0x80) return 3;      // U+3000
  if (c == 0xEF && at(1) == 0xBB && at(2) == 0xBF) return 3;      // U+FEFF
  return 0;
}

size_t skip_ws(std::string_view s, size_t i) {
  while (size_t n = ws_len(s, i)) i += n;
  return i;
}

bool choice_letter_char(char c, bool a_to_d_only) {
  if (a_to_d_only) return (c >= 'A' && c <= 'D') || (c >= 'a' && c <= 'd');
  // With the wider set, A to H and J count as letters, in either case.
  return (c >= 'A' && c <= 'H') || (c >= 'a' && c <= 'h') || c == 'J' || c == 'j';
}

bool starts_with_ci(std::string_view s, std::string_view word) {
  if (s.size() < word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i) {
    char a = s[i], b = word[i];
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a + 32);
    if (b >= 'A' && b <= 'Z') b = static_cast<char>(b + 32);
    if (a != b) return false;
  }
  return true;
}

// Length of a leading "(Option<ws>+)?L<punct><ws>*" prefix, or 0.
size_t letter_prefix_len(std::string_view s, bool option_any_case, bool a_to_d_only) {
  auto try_at = [&](size_t i) -> size_t {
    if (i >= s.size() || !choice_letter_char(s[i], a_to_d_only)) return 0;
    if (i + 1 >= s.size()) return 0;
    char p = s[i + 1];
    if (p != '.' && p != ')' && p != '-' && p != ':') return 0;
    // The result is an index into s, just past the punctuation and any white space, and so equals
    // the prefix length; for 'Option B. 42' it is 10, leaving '42'.
    return skip_ws(s, i + 2);
  };
  bool has_option = option_any_case ? starts_with_ci(s, "Option") : s.substr(0, 6) == "Option";
  if (has_option && ws_len(s, 6) > 0) {
    if (size_t n = try_at(skip_ws(s, 6))) return n;
  }
  // If 'Option' is not followed by a valid letter, the plain form is tried from position 0, which
  // then fails because 'O' is not a choice letter.
  return try_at(0);
}

// Length of a leading "(L)<ws>*", or 0.
size_t paren_prefix_len(std::string_view s, bool a_to_d_only) {
  if (s.size() >= 3 && s[0] == '(' && choice_letter_char(s[1], a_to_d_only) && s[2] == ')')
    return skip_ws(s, 3);
  return 0;
}

// /\${1,2}([^$]+)\${1,2}/g replaced by the group; no trim.
std::string replace_math_delimiters(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    bool matched = false;
    if (s[i] == '$') {
      // Tries a '$$' opener first, then '$'. For '$$x$$' the body is 'x' and both closing dollars
      // are consumed; '$5' with no closing '$' is copied unchanged, as is '$$', whose body would
      // be empty.
      for (size_t open = (i + 1 < s.size() && s[i + 1] == '$') ? 2 : 1; open >= 1; --open) {
        size_t b = i + open, e = b;
        while (e < s.size() && s[e] != '$') ++e;
        if (e > b && e < s.size()) {
          size_t close = (e + 1 < s.size() && s[e + 1] == '$') ? 2 : 1;
          out.append(s.substr(b, e - b));
          i = e + close;
          matched = true;
          break;
        }
        if (open == 1) break;
      }
    }
    if (!matched) out.push_back(s[i++]);
  }
  return out;
}

}  // namespace

std::string trim(std::string_view s) {
  size_t b = skip_ws(s, 0);
  size_t e = s.size();
  while (e > b) {
    // Step back over one character if it is white space.
    size_t k = e - 1;
    while (k > b && (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80) --k;
    if (ws_len(s, k) == e - k) e = k; else break;
  }
  return std::string(s.substr(b, e - b));
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (size_t i = 0; i < out.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(out[i]);
    if (c >= 'A' && c <= 'Z') { out[i] = static_cast<char>(c + 32); continue; }
    if (i + 1 >= out.size()) break;
    unsigned char d = static_cast<unsigned char>(out[i + 1]);
    // Decodes a two-byte UTF-8 character. For example, 'É' (C3 89) gives U+00C9, which is lowered
    // to U+00E9 and written back as C3 A9; longer sequences are stepped past one byte at a time.
    unsigned cp = ((c & 0x1F) << 6) | (d & 0x3F);
    if ((c & 0xE0) != 0xC0 || (d & 0xC0) != 0x80) continue;
    unsigned low = cp;
    if ((cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) || (cp >= 0x391 && cp <= 0x3A9 && cp != 0x3A2) ||
        (cp >= 0x410 && cp <= 0x42F))
      low = cp + 0x20;
    else if (cp >= 0x400 && cp <= 0x40F)
      low = cp + 0x50;
    if (low != cp) {
      out[i] = static_cast<char>(0xC0 | (low >> 6));
      out[i + 1] = static_cast<char>(0x80 | (low & 0x3F));
    }
    // Skips the continuation byte just handled.
    ++i;
  }
  return out;
}

std::string collapse_ws(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    // Each run of white space, of any kind, becomes one ASCII space.
    if (ws_len(s, i)) {
      i = skip_ws(s, i);
      out.push_back(' ');
    } else {
      out.push_back(s[i++]);
    }
  }
  return out;
}

std::string strip_choice_prefix(std::string_view s) {
  // The letter prefix is stripped first, then the parenthesised one, so 'Option A. (b) x' loses
  // both and becomes 'x'.
  s.remove_prefix(letter_prefix_len(s, false, false));
  s.remove_prefix(paren_prefix_len(s, false));
  return trim(s);
}

std::string strip_math_delimiters(std::string_view s) { return trim(replace_math_delimiters(s)); }

std::string normalize_answer(std::string_view s) {
  // Applied from the inside out: choice prefix, math delimiters, trim, lowercase.
  return lower(trim(strip_math_delimiters(strip_choice_prefix(s))));
}

std::string normalize_answer_loose(std::string_view s) {
  return lower(trim(collapse_ws(strip_math_delimiters(strip_choice_prefix(s)))));
}

bool answers_match(std::string_view a, std::string_view b) {
  // The trimmed raw text is a second chance: ' B. x' and 'B. x' differ after normalizing, because
  // the leading space hides the prefix, but they match once trimmed.
  return normalize_answer(a) == normalize_answer(b) || trim(a) == trim(b);
}

bool loose_answers_match(std::string_view answer, std::string_view key) {
  // Unlike answers_match, runs of inner white space are collapsed, and there is no raw fallback.
  return normalize_answer_loose(answer) == normalize_answer_loose(key);
}

std::string scoring_normalize(std::string_view s) {
  std::string t = replace_math_delimiters(s);
  std::string_view v(t);
  // Here math is unwrapped before the prefixes are stripped, and only A to D count as letters.
  v.remove_prefix(letter_prefix_len(v, false, true));
  v.remove_prefix(paren_prefix_len(v, true));
  return lower(trim(v));
}

bool scoring_match(std::string_view chosen, std::string_view key,
                   const std::vector<std::string>& choices) {
  std::string c = trim(chosen), k = trim(key);
  if (c.empty() || k.empty()) return false;
  std::string nk = scoring_normalize(k);
  if (scoring_normalize(c) == nk) return true;
  if (!choices.empty()) {
    std::string lc = lower(c);
    // A bare letter a to d picks that choice: for 'b', choices[1] is normalized and compared with
    // the key.
    if (lc.size() == 1 && lc[0] >= 'a' && lc[0] <= 'd') {
      size_t pos = static_cast<size_t>(lc[0] - 'a');
      return pos < choices.size() && scoring_normalize(choices[pos]) == nk;
    }
  }
  return false;
}

std::optional<char> choice_letter(std::string_view choice) {
  std::string t = trim(choice);
  std::string_view s(t);
  size_t i = 0;
  // Unlike the stripping helpers, white space after the letter also counts as punctuation, and the
  // letter is returned uppercased by clearing bit 0x20.
  if (starts_with_ci(s, "option") && ws_len(s, 6) > 0) {
    size_t j = skip_ws(s, 6);
    if (j + 1 < s.size() && choice_letter_char(s[j], false)) {
      char p = s[j + 1];
      if (p == '.' || p == ')' || p == '-' || p == ':' || ws_len(s, j + 1))
        return static_cast<char>(s[j] & ~0x20);
    }
  }
  if (i + 1 < s.size() && choice_letter_char(s[i], false)) {
    char p = s[i + 1];
    if (p == '.' || p == ')' || p == '-' || p == ':' || ws_len(s, i + 1))
      return static_cast<char>(s[i] & ~0x20);
  }
  if (s.size() >= 3 && s[0] == '(' && choice_letter_char(s[1], false) && s[2] == ')')
    return static_cast<char>(s[1] & ~0x20);
  return std::nullopt;
}

int correct_choice_index(const std::vector<std::string>& options, std::string_view key) {
  // Returns the index of the first option that matches, or -1.
  for (size_t i = 0; i < options.size(); ++i)
    if (answers_match(options[i], key)) return static_cast<int>(i);
  return -1;
}

bool passage_repeats_question(std::string_view passage, std::string_view question) {
  std::string p = lower(trim(collapse_ws(passage)));
  if (p.empty()) return true;
  std::string q = lower(trim(collapse_ws(question)));
  // An empty passage, or one contained in the question, counts as a repeat.
  if (p == q || q.find(p) != std::string::npos) return true;
  auto words = [](const std::string& s) {
    std::vector<std::string> w;
    size_t b = 0;
    while (true) {
      size_t e = s.find(' ', b);
      w.push_back(s.substr(b, e == std::string::npos ? std::string::npos : e - b));
      if (e == std::string::npos) break;
      b = e + 1;
    }
    return w;
  };
  std::vector<std::string> qw = words(q), pw = words(p);
  size_t shared = 0;
  // Counts question words found in the passage; a repeated question word counts each time.
  for (const auto& w : qw)
    for (const auto& x : pw)
      if (w == x) { ++shared; break; }
  auto js_length = [](const std::string& s) {  // UTF-16 code units, as the pages count
    size_t n = 0;
    for (unsigned char c : s) {
      if ((c & 0xC0) != 0x80) ++n;
      // A four-byte UTF-8 lead byte adds a second unit, as a surrogate pair does.
      if (c >= 0xF0) ++n;
    }
    return n;
  };
  // Needs over 85 percent of the question words shared and a passage less than 50 units longer
  // than the question: with 20 question words, 18 shared gives 1800 > 1700 and qualifies, while 17
  // does not.
  return shared * 100 > qw.size() * 85 && js_length(p) < js_length(q) + 50;
}

}  // namespace tarvelon::bank::rules
