/*
 * Byte-level text helpers for the tutors: trimming and capitalising, cutting text to its first
 * sentences, finding the student's latest message, pulling Markdown bullets, formatting study
 * durations and working out which choice letter a message refers to. All of them treat text as
 * ASCII bytes, and none keeps state between calls.
 */
#include "ai/text.hpp"

#include <cctype>
#include <cmath>
#include <cstdio>

#include "ai/knowledge.hpp"

namespace ai::text {

std::string trim(const std::string& s) {
  // Only space, tab, CR and LF count as whitespace; all-whitespace input gives "".
  auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

std::string capitalize(std::string s) {
  // Only an ASCII lower-case first byte is changed.
  if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 'a' + 'A');
  return s;
}

std::string first_sentences(const std::string& s, size_t n) {
  // Each '$' toggles math mode, so punctuation inside $...$ never ends a sentence. An end needs a
  // following space, so a final "." at the very end does not count. With fewer than n ends, or n =
  // 0, the whole trimmed text is returned.
  bool math = false;
  size_t found = 0;
  for (size_t i = 0; i + 1 < s.size(); ++i) {
    if (s[i] == '$') math = !math;
    if (!math && (s[i] == '.' || s[i] == '?' || s[i] == '!') && s[i + 1] == ' ') {
      // not after a one-letter abbreviation or a number like "3."
      if (i > 0 && std::isdigit(static_cast<unsigned char>(s[i - 1])) && i + 2 < s.size() &&
          std::isdigit(static_cast<unsigned char>(s[i + 2])))
        continue;
      // The cut keeps the punctuation mark. For example, "A. B. C" with n = 2 gives "A. B.".
      if (++found == n) return trim(s.substr(0, i + 1));
    }
  }
  return trim(s);
}

std::string last_user(const std::vector<Message>& msgs) {
  // Scans from the newest message back, returning the trimmed content of the first user message
  // found.
  for (auto it = msgs.rbegin(); it != msgs.rend(); ++it)
    if (it->role == "user") return trim(it->content);
  return {};
}

std::vector<std::string> bullets(const std::string& md) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start < md.size()) {
    size_t end = md.find('\n', start);
    std::string line = md.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // Only lines starting with "- " at column 0 count, so indented bullets are skipped, and a
    // trailing '\r' stays on the text.
    if (line.rfind("- ", 0) == 0) out.push_back(line.substr(2));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return out;
}

bool contains_any(const std::string& t, const std::vector<const char*>& words) {
  // Plain substring search, so the caller must pass lower-cased text to match lower-case words.
  for (const char* w : words)
    if (t.find(w) != std::string::npos) return true;
  return false;
}

std::string hours(double h) {
  // Under 0.75 h the value is given in minutes, rounded to the nearest 5: 0.4 h is 24 min, 24/5 =
  // 4.8 rounds to 5, giving "25 min".
  if (h < 0.75) return std::to_string(static_cast<int>(std::lround(h * 60 / 5) * 5)) + " min";
  // Otherwise rounds to the nearest half hour: 1.3 h gives "1.5 h" and 2.2 h gives "2 h".
  double r = std::round(h * 2) / 2;
  char buf[32];
  if (r == std::floor(r)) std::snprintf(buf, sizeof buf, "%d h", static_cast<int>(r));
  else std::snprintf(buf, sizeof buf, "%.1f h", r);
  return buf;
}

int asked_letter(const std::string& text, size_t option_count) {
  std::string t = lower_ascii(text);
  // A letter counts only when no letter or digit follows it and its index is below option_count,
  // so "choice c" gives 2 only with three or more choices.
  auto letter_at = [&](size_t p) -> int {
    if (p >= t.size()) return -1;
    char c = t[p];
    if (c < 'a' || c > 'z') return -1;
    bool end_ok = p + 1 >= t.size() || !std::isalnum(static_cast<unsigned char>(t[p + 1]));
    int idx = c - 'a';
    return end_ok && idx < static_cast<int>(option_count) ? idx : -1;
  };
  // Lead words are tried in list order, and the first lead that yields a valid letter wins even if
  // a later lead appears earlier in the text.
  for (const char* lead : {"choice ", "option ", "answer ", "isn't ", "isnt ", "not ", "why ", "pick ", "picked ",
                           "chose ", "choose ", "about ", "(", "is "}) {
    for (size_t p = t.find(lead); p != std::string::npos; p = t.find(lead, p + 1)) {
      // The lead must start a word, so "pick " does not match inside "nitpick "; "(" may follow
      // anything.
      bool start_ok = lead[0] == '(' || p == 0 || !std::isalnum(static_cast<unsigned char>(t[p - 1]));
      if (!start_ok) continue;
      int idx = letter_at(p + std::char_traits<char>::length(lead));
      // "is a" is an article far more often than a letter
      if (idx == 0 && (std::string(lead) == "is " || std::string(lead) == "about " || std::string(lead) == "not ") &&
          text.find(" A") == std::string::npos)
        continue;
      if (idx >= 0) return idx;
    }
  }
  // a lone capital letter such as "B?" or "what about D"
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    // A capital must stand alone between non-alphanumerics; "I" is skipped because it is the
    // pronoun.
    if (c >= 'A' && c <= 'Z' && (i == 0 || !std::isalnum(static_cast<unsigned char>(text[i - 1]))) &&
        (i + 1 >= text.size() || !std::isalnum(static_cast<unsigned char>(text[i + 1]))) && c != 'I') {
      int idx = c - 'A';
      // A lone "A" followed by a space is taken as the article, so "A car" is ignored while "A?"
      // gives 0.
      if (idx < static_cast<int>(option_count) && !(c == 'A' && i + 1 < text.size() && text[i + 1] == ' ')) return idx;
    }
  }
  // -1 when neither pass finds a letter in range.
  return -1;
}

}  // namespace ai::text
