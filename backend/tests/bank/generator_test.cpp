// Property tests over thousands of drawn items per template: every key is recomputed from the
// stored parameters by an independent formula (substitution, Cramer's rule, the quadratic
// formula, floating point) and matched against the text of the key.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "bank/answer_rules.hpp"
#include "bank/generator.hpp"
#include "bank/verify.hpp"

using namespace tarvelon::bank;
using json = nlohmann::json;

namespace {

// Seeds 0 to 2999 are drawn for every template in the property test.
constexpr uint64_t kSeedsPerTemplate = 3000;

// Removes one pair of enclosing '$' after trimming. A "$$" wrapper is not handled here.
std::string unmath(std::string s) {
  s = rules::trim(s);
  if (s.size() >= 2 && s.front() == '$' && s.back() == '$') s = s.substr(1, s.size() - 2);
  return rules::trim(s);
}

// Suffix test; it is false when the suffix is longer than the string.
bool ends_with(const std::string& s, const std::string& t) { return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0; }

// Numeric value of a key written as the generator writes numbers: integers, decimals,
// fractions, multiples of pi, radicals, percents, typed "p/q".
std::optional<double> value(std::string s) {
  // Wrappers are peeled in a fixed order: percent, then pi, then radical, then sign, then \frac,
  // then a plain slash, and finally the whole string must parse as a double.
  s = unmath(s);
  if (s.empty()) return std::nullopt;
  // "\\%" is two characters, and the value is left unscaled: "12.5\\%" gives 12.5.
  if (ends_with(s, "\\%")) return value(s.substr(0, s.size() - 2));
  // This branch runs before the sign branch, so "-\\pi" is caught here as −π. "3\\pi" gives 3π.
  if (ends_with(s, "\\pi")) {
    std::string c = s.substr(0, s.size() - 3);
    if (c.empty()) return M_PI;
    if (c == "-") return -M_PI;
    auto v = value(c);
    return v ? std::optional<double>(*v * M_PI) : std::nullopt;
  }
  // The coefficient comes before "\\sqrt{" (6 characters) and the radicand runs to the closing
  // brace, which is assumed to end the string. "2\\sqrt{3}" gives 2·√3 ≈ 3.464.
  if (auto at = s.find("\\sqrt{"); at != std::string::npos) {
    std::string c = s.substr(0, at), in = s.substr(at + 6, s.size() - at - 7);
    auto k = c.empty() ? std::optional<double>(1.0) : value(c);
    auto n = value(in);
    return (k && n) ? std::optional<double>(*k * std::sqrt(*n)) : std::nullopt;
  }
  // The minus sign is stripped and the rest is parsed recursively, so "-\\frac{1}{2}" gives −0.5.
  if (s[0] == '-') {
    auto v = value(s.substr(1));
    return v ? std::optional<double>(-*v) : std::nullopt;
  }
  // The numerator runs from position 6 to the first "}{", and the denominator runs to the last
  // '}'. "\\frac{3}{4}" gives 0.75.
  if (s.rfind("\\frac{", 0) == 0) {
    size_t mid = s.find("}{"), end = s.rfind('}');
    auto a = value(s.substr(6, mid - 6)), b = value(s.substr(mid + 2, end - mid - 2));
    return (a && b) ? std::optional<double>(*a / *b) : std::nullopt;
  }
  // A plain slash is handled only after \frac, so a fraction's braces are never split here. "7/2"
  // gives 3.5.
  if (auto slash = s.find('/'); slash != std::string::npos) {
    auto a = value(s.substr(0, slash)), b = value(s.substr(slash + 1));
    return (a && b) ? std::optional<double>(*a / *b) : std::nullopt;
  }
  // strtod must consume the whole string, so "12 cm" or "x" gives nullopt.
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  if (end != s.c_str() + s.size()) return std::nullopt;
  return v;
}

// A parameter may be stored as a JSON number or as text in the key's notation. Text goes through
// value().
double num(const json& j) {
  if (j.is_number()) return j.get<double>();
  std::string s = j.get<std::string>();
  return *value(s);
}

// The tolerance is 1e-9 relative to |b| once |b| exceeds 1, and absolute below that. For b = 1000,
// gaps up to 1e-6 pass.
bool close(double a, double b) { return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(b)); }

// Returns an empty string when the key agrees with the independent computation.
using Oracle = std::function<std::string(const json& p, const Item& it)>;

// Returns an empty string on agreement. Otherwise it returns a message naming the key and the
// expected number.
std::string expect_value(const Item& it, double want) {
  auto got = value(it.correct_answer);
  if (!got) return "key is not a number: " + it.correct_answer;
  if (!close(*got, want)) return "key " + it.correct_answer + " but expected " + std::to_string(want);
  return {};
}

double sq(double x) { return x * x; }

// Built once as a function-local static and keyed by template id. Each entry recomputes the answer
// from the stored parameters without calling the generator.
const std::map<std::string, Oracle>& oracles() {
  static const std::map<std::string, Oracle> o{
      {"sat.alg.linear_equation", [](const json& p, const Item& it) { return expect_value(it, (num(p["c"]) - num(p["b"])) / num(p["a"])); }},
      {"sat.alg.function_value", [](const json& p, const Item& it) { return expect_value(it, num(p["m"]) * num(p["k"]) + num(p["b"])); }},
      {"sat.alg.slope_two_points", [](const json& p, const Item& it) {
         return expect_value(it, (num(p["y2"]) - num(p["y1"])) / (num(p["x2"]) - num(p["x1"]))); }},
      {"sat.alg.system_value", [](const json& p, const Item& it) {
         double a1 = num(p["a1"]), b1 = num(p["b1"]), c1 = num(p["c1"]), a2 = num(p["a2"]), b2 = num(p["b2"]), c2 = num(p["c2"]);
         // Cramer's rule for x. Take 2x + y = 5 and x − y = 1: (5·(−1) − 1·1) / (2·(−1) − 1·1) =
         // −6 / −3 = 2.
         return expect_value(it, (c1 * b2 - c2 * b1) / (a1 * b2 - a2 * b1)); }},
      {"sat.alg.system_sum_spr", [](const json& p, const Item& it) {
         double a = num(p["a"]), b = num(p["b"]), c1 = num(p["c1"]), c2 = num(p["c2"]);
         // The formulas solve ax + by = c1 and bx + ay = c2, so the determinant is a² − b². With a
         // = 3, b = 1, c1 = 7, c2 = 5: det = 8, x = 16/8 = 2, y = 8/8 = 1, and the key is 3.
         double det = a * a - b * b, x = (c1 * a - c2 * b) / det, y = (a * c2 - b * c1) / det;
         return expect_value(it, x + y); }},
      {"sat.alg.linear_inequality", [](const json& p, const Item& it) {
         std::string key = unmath(it.correct_answer), op = p["op"];
         // The key must state the operator reversed from op, followed by the bound (c − b)/a.
         static const std::map<std::string, std::string> flip{{"<", ">"}, {">", "<"}, {"\\le", "\\ge"}, {"\\ge", "\\le"}};
         std::string prefix = "x " + flip.at(op) + " ";
         if (key.rfind(prefix, 0) != 0) return "inequality not reversed: " + key;
         // A throwaway Item holding only the text after the prefix lets expect_value parse the
         // bound.
         return expect_value(Item{.correct_answer = key.substr(prefix.size())}, (num(p["c"]) - num(p["b"])) / num(p["a"])); }},
      {"sat.alg.linear_model", [](const json& p, const Item& it) { return expect_value(it, (num(p["total"]) - num(p["fee"])) / num(p["rate"])); }},
      {"sat.alg.no_solution", [](const json& p, const Item& it) {
         double a = num(p["a"]), b = num(p["b"]), d = num(p["d"]), c = num(p["c"]), e = num(p["e"]);
         auto k = value(it.correct_answer);
         if (!k) return std::string("bad key");
         // Parallel (determinant 0) and not the same line.
         if (!close(a * d - *k * b, 0)) return std::string("lines not parallel");
         // When c·d equals e·b the two equations describe one line, which would give infinitely
         // many solutions rather than none.
         if (close(c * d, e * b)) return std::string("lines coincide");
         return std::string(); }},
      {"sat.alg.perpendicular_intercept", [](const json& p, const Item& it) {
         double m = num(p["m"]), h = num(p["h"]), v = num(p["v"]);
         // The perpendicular slope is −1/m through (h, v). With m = 2, h = 4, v = 1, the intercept
         // is 1 + 2 = 3.
         return expect_value(it, v - (-1.0 / m) * h); }},
      {"sat.alg.fraction_equation_spr", [](const json& p, const Item& it) {
         auto x = value(it.correct_answer);
         if (!x) return std::string("bad key");
         // The key is checked by substituting it into p(x + a) = rx + b, not by comparing it with
         // a solved value.
         return close(num(p["p"]) * (*x + num(p["a"])), num(p["r"]) * *x + num(p["b"])) ? std::string() : "key does not satisfy the equation"; }},
      {"sat.adv.exponent_rules", [](const json& p, const Item& it) {
         double e = num(p["a"]) + num(p["b"]) - num(p["c"]);
         std::string key = unmath(it.correct_answer);
         if (key.rfind("x^{", 0) != 0) return "bad key " + key;
         // The key must read x^{…}. Dropping the 3-character opening and the final brace leaves
         // the exponent a + b − c.
         return expect_value(Item{.correct_answer = key.substr(3, key.size() - 4)}, e); }},
      {"sat.adv.quadratic_value", [](const json& p, const Item& it) {
         double k = num(p["k"]);
         return expect_value(it, num(p["a"]) * k * k + num(p["b"]) * k + num(p["c"])); }},
      {"sat.adv.factored_roots_sum", [](const json& p, const Item& it) { return expect_value(it, num(p["p"]) - num(p["q"])); }},
      {"sat.adv.vertex_minimum", [](const json& p, const Item& it) {
         // For x² + bx + c with b = −6 and c = 11: x = 3, and the minimum is 9 − 18 + 11 = 2.
         double b = num(p["b"]), c = num(p["c"]), x = -b / 2;  // least value found at the vertex
         return expect_value(it, x * x + b * x + c); }},
      {"sat.adv.exponential_model", [](const json& p, const Item& it) {
         double periods = num(p["t"]) / num(p["step"]);
         // A truthy growth flag doubles the amount each step; otherwise it halves. With start 100,
         // t 6 and step 2 that gives 100·2³ = 800.
         return expect_value(it, num(p["start"]) * std::pow(num(p["growth"]) ? 2.0 : 0.5, periods)); }},
      {"sat.adv.rational_equation_spr", [](const json& p, const Item& it) {
         auto x = value(it.correct_answer);
         // A key equal to b would put zero in the denominator, so it is rejected before the
         // substitution.
         if (!x || close(*x, num(p["b"]))) return std::string("bad key");
         return close(num(p["a"]) / (*x - num(p["b"])), num(p["c"])) ? std::string() : "key does not satisfy the equation"; }},
      {"sat.adv.composition", [](const json& p, const Item& it) {
         double k = num(p["k"]), g = k * k + num(p["c"]);
         return expect_value(it, num(p["a"]) * g + num(p["b"])); }},
      {"sat.adv.one_solution_constant", [](const json& p, const Item& it) {
         auto c = value(it.correct_answer);
         if (!c) return std::string("bad key");
         // Exactly one solution means the discriminant b² − 4ac is zero.
         return close(sq(num(p["b"])) - 4 * num(p["a"]) * *c, 0) ? std::string() : "discriminant is not zero"; }},
      {"sat.adv.sum_of_roots", [](const json& p, const Item& it) {
         double a = num(p["a"]), b = num(p["b"]), c = num(p["c"]), r = std::sqrt(b * b - 4 * a * c);
         // The sum is taken from both roots of the quadratic formula rather than from −b/a, which
         // keeps the check independent.
         return expect_value(it, (-b + r) / (2 * a) + (-b - r) / (2 * a)); }},
      {"sat.adv.remainder", [](const json& p, const Item& it) {
         double r = num(p["r"]), acc = 1;  // synthetic division of x^3 + ax^2 + bx + c by x - r
         // acc starts at the leading coefficient 1. With r = 2, a = −3, b = 0, c = 4 the steps
         // give −1, −2 and then 0, the remainder.
         for (double coef : {num(p["a"]), num(p["b"]), num(p["c"])}) acc = acc * r + coef;
         return expect_value(it, acc); }},
      {"sat.psda.percent_of", [](const json& p, const Item& it) { return expect_value(it, num(p["n"]) * num(p["p"]) / 100); }},
      {"sat.psda.unit_rate", [](const json& p, const Item& it) { return expect_value(it, num(p["amount"]) / num(p["time"]) * num(p["new_time"])); }},
      {"sat.psda.mean", [](const json& p, const Item& it) {
         double s = 0;
         for (auto& v : p["values"]) s += v.get<double>();
         // The list entries are read as JSON numbers directly, not through num().
         return expect_value(it, s / p["values"].size()); }},
      {"sat.psda.percent_change", [](const json& p, const Item& it) {
         double a = num(p["from"]), b = num(p["to"]);
         // This is the size of the change, so a drop from 50 to 40 and a rise from 40 to 50 give
         // 20 and 25, both positive.
         return expect_value(it, std::fabs(b - a) / a * 100); }},
      {"sat.psda.missing_value_spr", [](const json& p, const Item& it) {
         double s = 0;
         for (auto& v : p["values"]) s += v.get<double>();
         return expect_value(it, num(p["n"]) * num(p["mean"]) - s); }},
      {"sat.psda.two_way_probability", [](const json& p, const Item& it) {
         auto c = p["cells"];
         // The probability is the first cell over the sum of the first and third cells.
         return expect_value(it, c[0].get<double>() / (c[0].get<double>() + c[2].get<double>())); }},
      {"sat.psda.successive_percent", [](const json& p, const Item& it) {
         return expect_value(it, num(p["price"]) * (1 + num(p["up"]) / 100) * (1 - num(p["down"]) / 100)); }},
      {"sat.psda.weighted_mean", [](const json& p, const Item& it) {
         return expect_value(it, (num(p["n1"]) * num(p["m1"]) + num(p["n2"]) * num(p["m2"])) / (num(p["n1"]) + num(p["n2"]))); }},
      {"sat.psda.unit_conversion", [](const json& p, const Item& it) {
         return expect_value(it, num(p["v"]) * num(p["length_factor"]) * num(p["time_factor"])); }},
      {"sat.geo.triangle_angle", [](const json& p, const Item& it) { return expect_value(it, 180 - num(p["a"]) - num(p["b"])); }},
      {"sat.geo.rectangle_area", [](const json& p, const Item& it) {
         double l = num(p["length"]);
         // The width is half the perimeter minus the length. A perimeter of 20 with length 6 gives
         // 6·4 = 24.
         return expect_value(it, l * (num(p["perimeter"]) / 2 - l)); }},
      {"sat.geo.pythagorean", [](const json& p, const Item& it) {
         // There are two parameter shapes: two legs give the hypotenuse, while a hypotenuse and
         // one leg give the other leg.
         if (p.contains("leg1")) return expect_value(it, std::hypot(num(p["leg1"]), num(p["leg2"])));
         return expect_value(it, std::sqrt(sq(num(p["hypotenuse"])) - sq(num(p["leg"])))); }},
      {"sat.geo.circle_area", [](const json& p, const Item& it) { return expect_value(it, M_PI * sq(num(p["r"]))); }},
      {"sat.geo.similar_triangles_spr", [](const json& p, const Item& it) { return expect_value(it, num(p["bc"]) * num(p["de"]) / num(p["ab"])); }},
      {"sat.geo.right_triangle_trig", [](const json& p, const Item& it) {
         double o = num(p["opp"]), a = num(p["adj"]), h = num(p["hyp"]);
         // Non-right triangles are rejected first. The angle then comes from atan2, so the ratio
         // is evaluated through sin, cos or tan rather than a side quotient.
         if (!close(o * o + a * a, h * h)) return std::string("not a right triangle");
         double angle = std::atan2(o, a);
         std::string fn = p["fn"];
         return expect_value(it, fn == "sin" ? std::sin(angle) : fn == "cos" ? std::cos(angle) : std::tan(angle)); }},
      {"sat.geo.arc_length", [](const json& p, const Item& it) { return expect_value(it, num(p["r"]) * num(p["theta"]) * M_PI / 180); }},
      {"sat.geo.circle_equation_radius", [](const json& p, const Item& it) {
         // The radius of x² + y² + Dx + Ey + F = 0 comes from completing the square.
         return expect_value(it, std::sqrt(sq(num(p["D"]) / 2) + sq(num(p["E"]) / 2) - num(p["F"]))); }},
      {"sat.geo.sector_area_radians", [](const json& p, const Item& it) {
         return expect_value(it, 0.5 * sq(num(p["r"])) * num(p["theta_over_pi"]) * M_PI); }},
      {"sat.geo.volume_scale", [](const json& p, const Item& it) {
         // The ratio works out to radius_factor²·height_factor whatever r and h are. Factors 2 and
         // 3 give 12.
         double r = 1.7, h = 2.3;  // any solid's volume ratio, computed from the formula itself
         double before = M_PI * r * r * h, after = M_PI * sq(r * num(p["radius_factor"])) * h * num(p["height_factor"]);
         return expect_value(it, after / before); }},
      {"sat.geo.cofunction", [](const json& p, const Item& it) {
         double x = std::asin(num(p["a"]) / num(p["c"]));
         // sin x = a/c, so cos(π/2 − x) should come back as a/c.
         return expect_value(it, std::cos(M_PI / 2 - x)); }},
      {"act.pre.fraction_sum", [](const json& p, const Item& it) {
         return expect_value(it, num(p["a"]) / num(p["b"]) + num(p["c"]) / num(p["d"])); }},
      {"act.pre.two_step_equation", [](const json& p, const Item& it) {
         auto x = value(it.correct_answer);
         if (!x) return std::string("bad key");
         // The key is substituted into x/a + b = c.
         return close(*x / num(p["a"]) + num(p["b"]), num(p["c"])) ? std::string() : "key does not satisfy the equation"; }},
      {"act.pre.discount_tax", [](const json& p, const Item& it) {
         return expect_value(it, num(p["price"]) * (1 - num(p["discount"]) / 100) * (1 + num(p["tax"]) / 100)); }},
      {"act.pre.evaluate_expression", [](const json& p, const Item& it) {
         double a = num(p["a"]), b = num(p["b"]);
         return expect_value(it, num(p["p"]) * a * a - num(p["q"]) * a * b); }},
      {"act.pre.net_percent_change", [](const json& p, const Item& it) {
         // Start 80, down 10, down 10, up 20 gives 80 → 72 → 64.8 → 77.76, so the key must read
         // 2.8 decrease.
         double start = 80, price = start;  // walk an actual price through the three changes
         price -= price * num(p["down1"]) / 100;
         price -= price * num(p["down2"]) / 100;
         price += price * num(p["up"]) / 100;
         const std::string& key = it.correct_answer;
         // The key is split at its last space into a size and the word increase or decrease.
         size_t sp = key.rfind(' ');
         std::string word = sp == std::string::npos ? "" : key.substr(sp + 1);
         auto size = value(key.substr(0, sp));
         if (!size || (word != "increase" && word != "decrease")) return "bad key " + key;
         return close((word == "increase" ? 1 : -1) * *size, 100 * (price - start) / start) ? std::string() : "wrong net change " + key; }},
      {"act.pre.mixture", [](const json& p, const Item& it) {
         auto x = value(it.correct_answer);
         if (!x || *x <= 0) return std::string("bad key");
         // The blended percentage after adding x units at added_pct to volume units at start_pct
         // must equal target_pct.
         double v = num(p["volume"]), mixed = (v * num(p["start_pct"]) + *x * num(p["added_pct"])) / (v + *x);
         return close(mixed, num(p["target_pct"])) ? std::string() : "mixture is " + std::to_string(mixed) + "%"; }},
      {"act.coord.midpoint", [](const json& p, const Item& it) {
         std::string key = unmath(it.correct_answer);
         size_t comma = key.find(", ");
         // The key reads (x, y): one character is skipped at each end and the text is split at ",
         // ".
         auto x = value(key.substr(1, comma - 1)), y = value(key.substr(comma + 2, key.size() - comma - 3));
         if (!x || !y) return "bad key " + key;
         bool ok = close(*x, (num(p["x1"]) + num(p["x2"])) / 2) && close(*y, (num(p["y1"]) + num(p["y2"])) / 2);
         return ok ? std::string() : "wrong midpoint " + key; }},
      {"act.coord.distance", [](const json& p, const Item& it) {
         return expect_value(it, std::hypot(num(p["x2"]) - num(p["x1"]), num(p["y2"]) - num(p["y1"]))); }},
      {"act.int.quadratic_solutions", [](const json& p, const Item& it) {
         double b = num(p["b"]), c = num(p["c"]), r = std::sqrt(b * b - 4 * c);
         std::string key = unmath(it.correct_answer);
         if (key.rfind("\\{", 0) != 0) return "bad key " + key;
         size_t comma = key.find(", ");
         // The key reads \{lo, hi\}, with 2-character braces at each end, for x² + bx + c. The
         // smaller root must come first.
         auto lo = value(key.substr(2, comma - 2)), hi = value(key.substr(comma + 2, key.size() - comma - 4));
         if (!lo || !hi) return "bad key " + key;
         return close(*lo, (-b - r) / 2) && close(*hi, (-b + r) / 2) ? std::string() : "wrong roots " + key; }},
      {"act.int.logarithm", [](const json& p, const Item& it) {
         double base = num(p["base"]);
         if (p["ask"] == "x") return expect_value(it, std::pow(base, num(p["k"])));
         // log_base(x) is rounded to 9 decimals before being compared.
         return expect_value(it, std::round(std::log(num(p["x"])) / std::log(base) * 1e9) / 1e9); }},
      {"act.geo.polygon_angle", [](const json& p, const Item& it) {
         double n = num(p["n"]);
         // For n = 6, one interior angle is 120 and the sum is 720.
         return expect_value(it, num(p["each"]) ? 180 - 360 / n : (180 - 360 / n) * n); }},  // interior = 180 - exterior
      {"act.geo.trapezoid_area", [](const json& p, const Item& it) {
         return expect_value(it, (num(p["b1"]) + num(p["b2"])) * num(p["h"]) / 2); }},
      {"act.trig.ratio_from_ratio", [](const json& p, const Item& it) {
         // For opp = 3 and hyp = 5 this gives tan = 0.75.
         return expect_value(it, std::tan(std::asin(num(p["opp"]) / num(p["hyp"])))); }},
  };
  return o;
}

}  // namespace

// Every template needs an oracle and must belong to a Math module. Each SAT math domain needs at
// least 8 templates covering all three difficulties. The SAT needs at least 4 typed-answer
// templates overall. The ACT needs three domains with three difficulties each.
TEST(Generator, EveryTemplateHasAnOracleAndTheRequiredCoverage) {
  std::map<std::string, std::set<std::string>> diffs;
  std::map<std::string, int> per_domain, spr;
  for (const auto& t : templates()) {
    EXPECT_TRUE(oracles().count(t.id)) << t.id;
    EXPECT_EQ(module_for(t.exam, t.domain), "Math") << t.id;
    if (t.exam == "SAT") {
      ++per_domain[t.domain];
      diffs[t.domain].insert(t.difficulty);
      // t.spr is added as 0 or 1, so this counts typed-answer templates per domain.
      spr[t.domain] += t.spr;
    }
  }
  for (const auto& d : sat_math_domains()) {
    EXPECT_GE(per_domain[d], 8) << d;
    EXPECT_EQ(diffs[d].size(), 3u) << d;
  }
  int total_spr = 0;
  for (auto& [d, n] : spr) total_spr += n;
  EXPECT_GE(total_spr, 4);
  std::map<std::string, std::set<std::string>> act;
  for (const auto& t : templates()) if (t.exam == "ACT") act[t.domain].insert(t.difficulty);
  EXPECT_EQ(act.size(), 3u);
  for (auto& [d, levels] : act) EXPECT_EQ(levels.size(), 3u) << d;
}

// Runs once per template id, using the list built at instantiation.
class EachTemplate : public ::testing::TestWithParam<std::string> {};

// For every seed the checks are: the parameters record that seed, the oracle agrees, the item
// passes verification, choice items have exactly one keyed option, a why per option and distinct
// options, typed-answer items have no options and no '$' in the key, and no text carries leftover
// failure tokens.
TEST_P(EachTemplate, ThousandsOfDrawsAreCorrectAndClean) {
  const TemplateInfo& info = *find_template(GetParam());
  const Oracle& oracle = oracles().at(info.id);
  std::set<std::string> stems;
  for (uint64_t seed = 0; seed < kSeedsPerTemplate; ++seed) {
    auto it = generate(info.id, seed);
    ASSERT_TRUE(it) << info.id << " seed " << seed;
    ASSERT_EQ(it->template_id, info.id);
    EXPECT_EQ(it->is_spr, info.spr);
    json p = json::parse(it->params);
    ASSERT_EQ(p["seed"].get<uint64_t>(), seed);
    std::string why = oracle(p, *it);
    ASSERT_TRUE(why.empty()) << info.id << " seed " << seed << ": " << why << "\n" << it->question_text;
    auto errs = verify_item(*it, info.choices);
    ASSERT_TRUE(errs.empty()) << info.id << " seed " << seed << ": " << errs[0];
    if (!info.spr) {
      int matching = 0;
      // answers_match returns a bool, added as 0 or 1.
      for (const auto& o : it->options) matching += rules::answers_match(o, it->correct_answer);
      ASSERT_EQ(matching, 1) << info.id << " seed " << seed;
      ASSERT_EQ(it->choice_why.size(), it->options.size());
      std::set<std::string> distinct;
      // Normalising before inserting counts two spellings of the same answer as one option.
      for (const auto& o : it->options) distinct.insert(rules::normalize_answer(o));
      ASSERT_EQ(distinct.size(), it->options.size());
    } else {
      ASSERT_TRUE(it->options.empty());
      ASSERT_EQ(it->correct_answer.find('$'), std::string::npos);
    }
    std::vector<const std::string*> texts{&it->question_text, &it->rationale, &it->correct_answer};
    for (const auto& o : it->options) texts.push_back(&o);
    for (const auto& w : it->choice_why) texts.push_back(&w);
    for (const std::string* t : texts)
      for (const char* bad : {"NaN", "undefined", "Infinity", "--", "+ -", "- -", "null"})
        ASSERT_EQ(t->find(bad), std::string::npos) << info.id << " seed " << seed << " has \"" << bad << "\": " << *t;
    stems.insert(it->question_text);
  }
  // Enough distinct questions per template for the seed bank and for repeated variants.
  EXPECT_GE(stems.size(), 24u) << info.id;
}

// The same seed must rebuild the same item, and the seed stored in params alone must reproduce the
// question. A variant drawn with another seed must differ in text but keep the template, domain
// and difficulty.
TEST_P(EachTemplate, SameSeedSameItemAndVariantsDiffer) {
  const std::string id = GetParam();
  for (uint64_t seed : {1ull, 77ull, 123456789ull}) {
    auto a = generate(id, seed), b = generate(id, seed);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->question_text, b->question_text);
    EXPECT_EQ(a->options, b->options);
    EXPECT_EQ(a->params, b->params);
    // The stored parameters are enough to rebuild the item.
    auto again = generate(a->template_id, json::parse(a->params)["seed"].get<uint64_t>());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->question_text, a->question_text);

    // Offsetting by 1000 keeps the variant's seed away from the three seeds under test.
    auto v = make_variant(*a, seed + 1000);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->template_id, id);
    EXPECT_NE(v->question_text, a->question_text);
    EXPECT_EQ(v->domain, a->domain);
    EXPECT_EQ(v->difficulty, a->difficulty);
    EXPECT_TRUE(verify_item(*v).empty());
  }
}

// gtest test names allow only letters, digits and underscores, so "sat.alg.linear_equation"
// becomes "sat_alg_linear_equation".
INSTANTIATE_TEST_SUITE_P(Templates, EachTemplate, ::testing::ValuesIn([] {
                           std::vector<std::string> ids;
                           for (const auto& t : templates()) ids.push_back(t.id);
                           return ids;
                         }()),
                         [](const auto& info) {
                           std::string n = info.param;
                           for (char& c : n) if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return n;
                         });

// An unknown id yields nothing, and an item without a template_id has no variant. make_item_like
// succeeds for a SAT math domain and yields nothing for "Craft and Structure", for which no
// template is defined.
TEST(Generator, UnknownTemplatesAndAuthoredItemsHaveNoVariantButAnItemLikeThem) {
  EXPECT_FALSE(generate("no.such.template", 1));
  Item authored;
  authored.exam = "SAT";
  authored.domain = "Algebra";
  EXPECT_FALSE(make_variant(authored, 5));
  auto like = make_item_like("SAT", "Geometry and Trigonometry", "Hard", 42);
  ASSERT_TRUE(like);
  EXPECT_EQ(like->domain, "Geometry and Trigonometry");
  EXPECT_EQ(like->difficulty, "Hard");
  EXPECT_FALSE(make_item_like("SAT", "Craft and Structure", "Hard", 42));
}

// seed_generation(3) yields three items per template, identical across calls, with every id and
// question text distinct.
TEST(Generator, SeedGenerationIsStableAndDistinct) {
  auto a = seed_generation(3), b = seed_generation(3);
  ASSERT_EQ(a.size(), templates().size() * 3);
  std::set<std::string> ids, texts;
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].id, b[i].id);
    EXPECT_EQ(a[i].question_text, b[i].question_text);
    ids.insert(a[i].id);
    texts.insert(a[i].question_text);
  }
  EXPECT_EQ(ids.size(), a.size());
  EXPECT_EQ(texts.size(), a.size());
}
