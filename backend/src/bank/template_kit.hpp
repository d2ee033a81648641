#pragma once
// What a template body uses: the draft it fills, a choice builder that keeps named
// misconceptions distinct, and TeX formatting of numbers and polynomials.
#include <functional>
#include <string>
#include <vector>

#include "generator.hpp"
#include "rational.hpp"
#include "rng.hpp"

namespace tarvelon::bank::kit {

struct Draft {
  std::string stem;
  std::string passage;
  std::string rationale;
  std::vector<std::string> options;
  std::vector<std::string> why;
  std::string key;
  std::string params;  // JSON object text without the seed
};

// Collects the correct choice and candidate wrong ones; wrong candidates that read the same as
// an earlier choice are dropped, so each template lists more misconceptions than it needs.
class Choices {
 public:
  void correct(std::string text, std::string why) { add(std::move(text), std::move(why), true); }
  void wrong(std::string text, std::string misconception, std::string why) {
    add(std::move(text), misconception + ": " + why, false);
  }
  // Fills the draft's options with the correct choice and the first n-1 distinct wrong ones in
  // random order; false when fewer than n distinct choices were offered.
  bool finish(Draft& d, Rng& rng, size_t n);

 private:
  void add(std::string text, std::string why, bool ok);
  struct C { std::string text, why, norm; bool ok; };
  std::vector<C> list_;
};

// Numbers and expressions as TeX (no delimiters) and as inline math ($...$).
inline std::string m(const std::string& tex) { return "$" + tex + "$"; }
std::string num(Rational r);                  // "-\frac{3}{4}", "12"
std::string num(int64_t v);
std::string dec(Rational r);                  // exact decimal when it terminates, else fraction
// A polynomial from (coefficient, monomial) terms, skipping zeros and writing 1 and -1
// coefficients as bare signs: {{3,"x^2"},{-1,"x"},{5,""}} -> "3x^2 - x + 5".
std::string poly(const std::vector<std::pair<Rational, std::string>>& terms);
std::string signed_term(Rational c, const std::string& mono);  // " + 3x" / " - x"
std::string pi_multiple(Rational r);          // "4\pi", "\frac{9}{2}\pi", "\pi"
std::string sqrt_form(int64_t coef, int64_t radicand);  // "3\sqrt{2}", "\sqrt{5}", "4"
// Plain text for a typed key: "3/4", "-2" (the stems ask for this form; the pages compare
// typed answers as text, so 0.75 would not match).
std::string typed(Rational r);
// The instruction every student-produced response stem ends with.
inline const char* kTypedForm = " Enter your answer as an integer or as a fraction in lowest terms (for example, -7 or 3/4).";

// JSON object text from key/value pairs whose values are already JSON.
class Params {
 public:
  Params& add(const char* k, int64_t v);
  Params& add(const char* k, Rational v);  // stored as "p/q" text
  Params& add(const char* k, const std::string& v);  // stored as a string
  Params& add_list(const char* k, const std::vector<int64_t>& v);
  std::string str() const { return "{" + body_ + "}"; }
 private:
  void key(const char* k);
  std::string body_;
};

using Body = std::function<bool(Rng&, Draft&)>;

struct Registration {
  TemplateInfo info;
  Body body;
};

// Each family file adds its templates; the generator calls these once, in this order.
void add_sat_algebra(std::vector<Registration>& out);
void add_sat_advanced(std::vector<Registration>& out);
void add_sat_data(std::vector<Registration>& out);
void add_sat_geometry(std::vector<Registration>& out);
void add_act_math(std::vector<Registration>& out);

}  // namespace tarvelon::bank::kit
