/*
 * Implements the choice builder and the text helpers that template bodies call. A body adds
 * choices to a Choices object, formats numbers with num, dec, poly and the others, and records its
 * inputs through Params. finish then writes the shuffled options, their explanations and the key
 * into the Draft.
 */
#include "template_kit.hpp"

#include "answer_rules.hpp"

namespace tarvelon::bank::kit {

// Two choices are duplicates when their loosely normalized texts match, and the earlier one is
// kept. The ACT templates add the correct choice first, so a wrong choice that reads the same is
// the one dropped.
void Choices::add(std::string text, std::string why, bool ok) {
  std::string norm = rules::normalize_answer_loose(text);
  for (const auto& c : list_)
    if (c.norm == norm) return;
  list_.push_back({std::move(text), std::move(why), std::move(norm), ok});
}

// Fails unless exactly one correct choice survived deduplication and at least n-1 wrong ones
// exist. Wrong ones are taken in the order they were added, so later misconceptions act as spares.
// The shuffle uses the caller's Rng, so the option order is reproducible for a given seed.
bool Choices::finish(Draft& d, Rng& rng, size_t n) {
  std::vector<const C*> picked;
  for (const auto& c : list_) if (c.ok) picked.push_back(&c);
  if (picked.size() != 1) return false;
  for (const auto& c : list_)
    if (!c.ok && picked.size() < n) picked.push_back(&c);
  if (picked.size() != n) return false;
  rng.shuffle(picked);
  d.options.clear();
  d.why.clear();
  for (const C* c : picked) {
    d.options.push_back(c->text);
    d.why.push_back(c->ok ? "Correct: " + c->why : c->why);
    if (c->ok) d.key = c->text;
  }
  return true;
}

std::string num(Rational r) { return r.tex(); }
std::string num(int64_t v) { return std::to_string(v); }

std::string dec(Rational r) {
  std::string d = r.decimal();
  return d.empty() ? r.tex() : d;
}

// Zero gives an empty string. A coefficient of 1 or -1 with a monomial prints bare, so (-1, "x")
// gives " - x", while (-1, "") gives " - 1".
std::string signed_term(Rational c, const std::string& mono) {
  if (c.num() == 0) return {};
  Rational a = c.abs();
  std::string body = (a == Rational(1) && !mono.empty()) ? mono : a.tex() + mono;
  return (c.sign() < 0 ? " - " : " + ") + body;
}

// The first nonzero term gets a bare leading "-" with no surrounding spaces; later terms go
// through signed_term. All-zero input prints "0".
std::string poly(const std::vector<std::pair<Rational, std::string>>& terms) {
  std::string out;
  for (const auto& [c, mono] : terms) {
    if (c.num() == 0) continue;
    if (out.empty()) {
      Rational a = c.abs();
      std::string body = (a == Rational(1) && !mono.empty()) ? mono : a.tex() + mono;
      out = (c.sign() < 0 ? "-" : "") + body;
    } else {
      out += signed_term(c, mono);
    }
  }
  return out.empty() ? "0" : out;
}

std::string pi_multiple(Rational r) {
  if (r == Rational(1)) return "\\pi";
  if (r == Rational(-1)) return "-\\pi";
  return r.tex() + "\\pi";
}

std::string sqrt_form(int64_t coef, int64_t radicand) {
  if (radicand == 1) return std::to_string(coef);
  return (coef == 1 ? std::string() : std::to_string(coef)) + "\\sqrt{" + std::to_string(radicand) + "}";
}

std::string typed(Rational r) { return r.plain(); }

// Writes a comma before every key except the first, then the quoted key and a colon.
void Params::key(const char* k) {
  if (!body_.empty()) body_ += ",";
  body_ += "\"";
  body_ += k;
  body_ += "\":";
}
Params& Params::add(const char* k, int64_t v) { key(k); body_ += std::to_string(v); return *this; }
Params& Params::add(const char* k, Rational v) { key(k); body_ += "\"" + v.plain() + "\""; return *this; }
// Escapes double quotes and backslashes as each character is copied.
Params& Params::add(const char* k, const std::string& v) {
  key(k);
  body_ += "\"";
  for (char c : v) {
    if (c == '"' || c == '\\') body_ += '\\';
    body_ += c;
  }
  body_ += "\"";
  return *this;
}
Params& Params::add_list(const char* k, const std::vector<int64_t>& v) {
  key(k);
  body_ += "[";
  for (size_t i = 0; i < v.size(); ++i) body_ += (i ? "," : "") + std::to_string(v[i]);
  body_ += "]";
  return *this;
}

}  // namespace tarvelon::bank::kit
