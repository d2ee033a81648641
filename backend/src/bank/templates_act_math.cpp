// ACT Math: five choices per item, across the three ACT math domains.
#include <array>

#include "template_kit.hpp"

namespace tarvelon::bank::kit {
namespace {

using R = Rational;
// Domain labels; each registration below uses one of these three.
const char* kPre = "Pre-Algebra / Elementary Algebra";
const char* kInt = "Intermediate Algebra / Coordinate Geometry";
const char* kGeo = "Plane Geometry / Trigonometry";

// Every template here gets the same fixed info values apart from its id, domain and difficulty.
void add(std::vector<Registration>& out, const char* id, const char* domain, const char* diff, Body body) {
  out.push_back({TemplateInfo{id, "act.math", "ACT", domain, diff, false, 5u}, std::move(body)});
}

// Dollars with exactly two decimal places, or empty when the value is negative or not a whole
// number of cents. Example: 18.02 gives 1802 cents, printed as "18" + "." + '0' + '2'. Callers
// treat the empty result as a reason to reject the draw or skip the value.
std::string money(R v) {
  R cents = v * R(100);
  if (v.sign() < 0 || !cents.is_integer()) return {};
  int64_t c = cents.num();
  return std::to_string(c / 100) + "." + static_cast<char>('0' + c % 100 / 10) + static_cast<char>('0' + c % 10);
}

// Simplifies a square root by pulling out square factors. Example: 72 loses 4 (k 2, r 18) and then
// 9 (k 6, r 2), giving 6\sqrt{2}. A perfect square such as 25 ends with r 1 and prints as the
// integer 5. The loop bound shrinks as r shrinks.
std::string radical(int64_t n) {
  int64_t k = 1, r = n;
  for (int64_t f = 2; f * f <= r; ++f)
    while (r % (f * f) == 0) { r /= f * f; k *= f; }
  return sqrt_form(k, r);
}

// Integer arguments convert implicitly to Rational, so whole coordinates print without a
// denominator.
std::string pt(R x, R y) { return "(" + num(x) + ", " + num(y) + ")"; }

// A signed percent change as a choice: "$8.2\%$ decrease"; empty when the decimal would run
// past two places, so a misconception's value never shows as an odd-looking choice.
std::string change(R pct) {
  if (pct.sign() == 0) return "no change";
  std::string d = pct.abs().decimal();
  // Example: 8.25 has two digits after the point and passes; 8.125 has three and yields empty.
  // Zero is handled first because it has no direction.
  if (d.empty() || (d.find('.') != std::string::npos && d.size() - d.find('.') > 3)) return {};
  return m(d + "\\%") + (pct.sign() > 0 ? " increase" : " decrease");
}

}  // namespace

// Each body draws its inputs from the Rng and returns false when the draw is unsuitable. Otherwise
// it fills stem, rationale and params and returns the result of finish, which also rejects a draw
// whose misconceptions collapse to fewer than five distinct choices.
void add_act_math(std::vector<Registration>& out) {
  add(out, "act.pre.fraction_sum", kPre, "Easy", [](Rng& g, Draft& d) {
    int64_t a = g.range(1, 9), b = g.range(2, 12), c = g.range(1, 9), e = g.range(2, 12);
    // Rejects equal denominators, numerators at or above twice their denominator, and unreduced
    // fractions. Each addend is therefore in lowest terms and below 2, and the two denominators
    // differ.
    if (b == e || a >= b * 2 || c >= e * 2 || std::gcd(a, b) != 1 || std::gcd(c, e) != 1) return false;
    R ans = R(a, b) + R(c, e);
    d.stem = "What is the value of " + m("\\frac{" + num(a) + "}{" + num(b) + "} + \\frac{" + num(c) + "}{" + num(e) + "}") + "?";
    Choices ch;
    // This explanation uses the least common denominator b*e/gcd(b, e), while the rationale uses
    // the product b*e. Both reach the same sum. Example: 1/4 + 1/6 uses 12 here and 24 in the
    // rationale, and the sum is 5/12.
    ch.correct(m(num(ans)), "over the common denominator " + m(num(b * e / std::gcd(b, e))) + " the sum is " + m(num(ans)) + ".");
    ch.wrong(m(num(R(a + c, b + e))), "added numerators and denominators", "fractions are added over a common denominator.");
    ch.wrong(m(num(R(a + c, b * e))), "did not rescale the numerators", "each numerator must be multiplied by the factor its denominator was multiplied by.");
    ch.wrong(m(num(R(a * c, b * e))), "multiplied instead of adding", "this is the product of the fractions.");
    ch.wrong(m(num(R(a * e + c * b, b + e))), "added the denominators", "the common denominator is a common multiple, not a sum.");
    ch.wrong(m(num(R(a, b) - R(c, e))), "subtracted", "the problem asks for a sum.");
    d.rationale = "Rewrite both fractions over " + m(num(b * e)) + ": " + m("\\frac{" + num(a * e) + "}{" + num(b * e) + "} + \\frac{" + num(c * b) + "}{" + num(b * e) + "} = \\frac{" + num(a * e + c * b) + "}{" + num(b * e) + "}") +
                  ", which reduces to " + m(num(ans)) + ".";
    d.params = Params().add("a", a).add("b", b).add("c", c).add("d", e).add("answer", ans).str();
    return ch.finish(d, g, 5);
  });

  add(out, "act.pre.two_step_equation", kPre, "Easy", [](Rng& g, Draft& d) {
    // x is a nonzero multiple of a, so x/a is an integer and c is whole. Example: a 3, b -4, x 15
    // gives c 1 and the equation x/3 - 4 = 1.
    int64_t a = g.range(2, 9), b = g.nonzero(-12, 12), x = g.nonzero(-10, 10) * a;
    int64_t c = x / a + b;
    d.stem = "What value of " + m("x") + " makes the equation " + m("\\frac{x}{" + num(a) + "}" + signed_term(b, "") + " = " + num(c)) + " true?";
    Choices ch;
    ch.correct(m(num(x)), m("\\frac{x}{" + num(a) + "} = " + num(c - b)) + ", so " + m("x = " + num(x)) + ".");
    ch.wrong(m(num(c - b)), "forgot to multiply", "this is the value of " + m("\\frac{x}{" + num(a) + "}") + ".");
    ch.wrong(m(num(a * (c + b))), "sign error", "the constant was moved without changing its sign.");
    ch.wrong(m(num(R(c - b, a))), "divided instead of multiplying", "undoing division by " + m(num(a)) + " means multiplying by it.");
    ch.wrong(m(num(a * c - b)), "wrong operation order", "the constant must be removed before multiplying.");
    ch.wrong(m(num(-x)), "sign error", "the sign of the answer was dropped.");
    d.rationale = "Subtract " + m(num(b)) + ": " + m("\\frac{x}{" + num(a) + "} = " + num(c - b)) + ". Multiply by " + m(num(a)) + ": " + m("x = " + num(x)) + ".";
    d.params = Params().add("a", a).add("b", b).add("c", c).add("answer", R(x)).str();
    return ch.finish(d, g, 5);
  });

  add(out, "act.pre.discount_tax", kPre, "Medium", [](Rng& g, Draft& d) {
    static const std::vector<int64_t> disc{10, 15, 20, 25, 30, 40};
    static const std::vector<int64_t> tax{4, 5, 6, 8, 10};
    // List prices are multiples of 10 from 20 to 300.
    int64_t p = g.range(2, 30) * 10, dc = g.pick(disc), tx = g.pick(tax);
    R ans = R(p) * R(100 - dc, 100) * R(100 + tx, 100);
    // The total must come to whole cents, or the draw is rejected. Example: 20 dollars, 15% off,
    // 6% tax gives 20 * 85/100 * 106/100 = 18.02.
    if (money(ans).empty()) return false;
    d.stem = "A pair of shoes has a list price of " + num(p) + " dollars. It is on sale for " + num(dc) + "% off the list price, and a sales tax of " + num(tx) +
             "% is added to the sale price. What is the total cost, in dollars?";
    Choices ch;
    ch.correct(m(money(ans)), "the discount applies first, then the tax applies to the sale price.");
    // Wrong totals that are not whole cents are skipped rather than rejecting the draw. There are
    // five candidates for four slots.
    auto w = [&](R v, const char* name, const std::string& why) { if (!money(v).empty()) ch.wrong(m(money(v)), name, why); };
    w(R(p) * R(100 - dc + tx, 100), "combined the percents", "tax is charged on the sale price, not on the list price.");
    w(R(p) * R(100 - dc, 100), "forgot the tax", "the tax must be added to the sale price.");
    w(R(p) * R(100 + tx, 100), "forgot the discount", "the discount lowers the price before tax.");
    w(R(p) * R(dc, 100) * R(100 + tx, 100), "used the discount amount as the price", "the sale price is what remains after the discount.");
    w(R(p) * R(100 + dc, 100) * R(100 + tx, 100), "added the discount", "a discount lowers the price.");
    d.rationale = "Sale price: " + m(num(p) + " \\cdot " + dec(R(100 - dc, 100)) + " = " + money(R(p) * R(100 - dc, 100))) + ". With tax: " +
                  m(money(R(p) * R(100 - dc, 100)) + " \\cdot " + dec(R(100 + tx, 100)) + " = " + money(ans)) + ".";
    d.params = Params().add("price", p).add("discount", dc).add("tax", tx).add("answer", ans).str();
    return ch.finish(d, g, 5);
  });

  add(out, "act.pre.evaluate_expression", kPre, "Medium", [](Rng& g, Draft& d) {
    int64_t p = g.range(2, 5), q = g.range(2, 6), a = g.nonzero(-5, 5), b = g.nonzero(-5, 5);
    // There is no rejection step here. A misconception that evaluates to the key or to another
    // choice is dropped by Choices, and finish fails if fewer than four distinct wrong values
    // remain.
    int64_t v = p * a * a - q * a * b;
    d.stem = "What is the value of " + m(num(p) + "a^2 - " + num(q) + "ab") + " when " + m("a = " + num(a)) + " and " + m("b = " + num(b)) + "?";
    Choices ch;
    ch.correct(m(num(v)), m(num(p) + "(" + num(a * a) + ") - " + num(q) + "(" + num(a) + ")(" + num(b) + ") = " + num(v)) + ".");
    ch.wrong(m(num(-p * a * a - q * a * b)), "sign error", "the square of a negative number is positive.");
    ch.wrong(m(num(p * a * a + q * a * b)), "sign error", "the product " + m(num(q) + "ab") + " is subtracted.");
    ch.wrong(m(num(p * p * a * a - q * a * b)), "squared the coefficient", "only " + m("a") + " is squared, not " + m(num(p) + "a") + ".");
    ch.wrong(m(num(2 * p * a - q * a * b)), "doubled instead of squared", m("a^2") + " is " + m("a") + " times itself.");
    ch.wrong(m(num(p * a * a - q * a - b)), "wrong operation", "the terms of " + m("ab") + " are multiplied.");
    d.rationale = "Substitute: " + m(num(p) + "(" + num(a) + ")^2 - " + num(q) + "(" + num(a) + ")(" + num(b) + ") = " + num(p * a * a) + signed_term(-q * a * b, "") + " = " + num(v)) + ".";
    d.params = Params().add("p", p).add("q", q).add("a", a).add("b", b).add("answer", R(v)).str();
    return ch.finish(d, g, 5);
  });

  add(out, "act.pre.net_percent_change", kPre, "Hard", [](Rng& g, Draft& d) {
    static const std::vector<int64_t> cuts{10, 15, 20, 25, 30, 40, 50};
    static const std::vector<int64_t> ups{10, 20, 25, 30, 40, 50, 60, 75, 80};
    static const std::vector<const char*> goods{"coat", "bicycle", "tablet", "sofa", "guitar", "tent"};
    // Both markdowns can be the same percent; the increase comes from its own list.
    int64_t a = g.pick(cuts), b = g.pick(cuts), c = g.pick(ups);
    const char* thing = g.pick(goods);
    // Each change is a multiplier on the current price, and f is their product; ans is the net
    // change in percent. Example: 20% off, then 25% off, then 50% up gives 0.8 * 0.75 * 1.5 = 0.9,
    // so ans is -10.
    R fa(100 - a, 100), fb(100 - b, 100), fc(100 + c, 100), f = fa * fb * fc;
    R ans = (f - R(1)) * R(100);
    // One decimal place at most, and a real change, so the answer reads like an ACT choice.
    if (ans.sign() == 0 || !(ans * R(10)).is_integer()) return false;
    d.stem = std::string("A store marks down the price of a ") + thing + " by " + num(a) + "%. A week later, it takes an additional " + num(b) +
             "% off the reduced price. When the sale ends, the store raises the " + thing + "'s current price by " + num(c) +
             "%. Compared with the price before the first markdown, which of the following describes the " + thing + "'s final price?";
    Choices ch;
    std::string dir = ans.sign() < 0 ? "decrease" : "increase";
    ch.correct(change(ans), "each change multiplies the current price, and " + m(dec(fa) + " \\times " + dec(fb) + " \\times " + dec(fc) + " = " + dec(f)) +
                               ", so the net change is a " + dir + " of " + m(dec(ans.abs()) + "\\%") + ".");
    // A misconception whose value needs more than two decimal places is dropped rather than shown.
    // A value of zero becomes "no change".
    auto w = [&](R v, const char* name, const std::string& why) { if (std::string t = change(v); !t.empty()) ch.wrong(t, name, why); };
    w(R(c - a - b), "added the percents", "each percent is taken of a different amount, so the percents do not simply add.");
    w((R(100 - a - b, 100) * fc - R(1)) * R(100), "combined the two markdowns",
      "the second markdown is taken from the already reduced price, so together they remove less than " + m(num(a + b) + "\\%") + ".");
    w((fa * fb + R(c, 100) - R(1)) * R(100), "applied the markup to the original price", "the increase is a percent of the reduced price, not of the original.");
    w((fa * fb - R(1)) * R(100), "forgot the final increase", "the price was raised after the sale ended.");
    w(-ans, "reversed the direction", std::string("the final price is ") + (ans.sign() < 0 ? "below" : "above") + " the original, so the change is a " + dir + ".");
    // With f 0.9 this is -100/9, which does not terminate, so change() returns empty and the
    // candidate is skipped.
    w((R(1) - R(1) / f) * R(100), "measured the change against the final price", "a percent change compares the change with the starting price.");
    // The sign is forced to match the real change, so this choice reads as the same direction as
    // the key. Example: f 0.9 gives "90% decrease".
    w(f * R(100) * (ans.sign() < 0 ? R(-1) : R(1)), "gave the final price as the change", "the final price is " + m(dec(f * R(100)) + "\\%") + " of the original; the change is the difference from " + m("100\\%") + ".");
    d.rationale = "Track the price as multiples of the original: after the markdowns it is " + m(dec(fa) + " \\times " + dec(fb) + " = " + dec(fa * fb)) +
                  " of the original, and after the increase " + m(dec(fa * fb) + " \\times " + dec(fc) + " = " + dec(f)) + ". The final price is " +
                  m(dec(f * R(100)) + "\\%") + " of the original, a " + dir + " of " + m(dec(ans.abs()) + "\\%") + ".";
    d.params = Params().add("down1", a).add("down2", b).add("up", c).add("answer", ans).str();
    return ch.finish(d, g, 5);
  });

  add(out, "act.pre.mixture", kPre, "Hard", [](Rng& g, Draft& d) {
    struct Ctx { const char* mix; const char* part; const char* pure; };
    static const std::vector<Ctx> ctx{{"solution", "acid", "pure acid"},
                                      {"saline solution", "salt", nullptr},
                                      {"cleaning solution", "alcohol", "pure alcohol"},
                                      {"fruit drink", "juice", "pure juice"}};
    const Ctx& k = g.pick(ctx);
    // The volume is a multiple of 5 from 10 to 60 liters. The starting strength is a multiple of 5
    // from 5 to 40 percent, and the target is 1 to 40 points above it.
    int64_t v = g.range(2, 12) * 5, q = g.range(1, 8) * 5, r = g.range(q + 1, q + 40);
    // Of the stronger liquids (multiples of 5%, or pure), those that need a whole or half
    // number of liters, between 2 and 120, to reach the target.
    std::vector<int64_t> strengths;
    // Starts at the first multiple of 5 strictly above r, so p - r is never zero. The amount added
    // solves q*v + p*x = r*(v + x), so x = v(r - q)/(p - r). Example: v 20, q 10, r 25, p 40 gives
    // x = 20*15/15 = 20.
    for (int64_t p = (r / 5 + 1) * 5; p <= 100; p += 5) {
      R need(v * (r - q), p - r);
      // A strength of 100 is offered only when the context names a pure liquid, which the saline
      // context does not.
      if ((p < 100 || k.pure) && (need * R(2)).is_integer() && need >= R(2) && need <= R(120)) strengths.push_back(p);
    }
    if (strengths.empty()) return false;
    int64_t p = g.pick(strengths);
    R x = R(v * (r - q), p - r);
    // A pure liquid is named by its context text; any other strength is described by its percent.
    std::string added = p == 100 ? std::string(k.pure) : std::string("a ") + k.mix + " that is " + num(p) + "% " + k.part;
    d.stem = "A technician has " + num(v) + " liters of a " + k.mix + " that is " + num(q) + "% " + k.part + ". How many liters of " + added +
             " must be added to make a mixture that is " + num(r) + "% " + k.part + "?";
    // Drops the coefficient when it is exactly 1, which happens only for a pure liquid.
    auto times_x = [](R c) { return c == R(1) ? std::string("x") : dec(c) + "x"; };
    std::string eq = dec(R(q, 100)) + "(" + num(v) + ") + " + times_x(R(p, 100)) + " = " + dec(R(r, 100)) + "(" + num(v) + " + x)";
    Choices ch;
    // Only amounts a measured answer could look like, so no choice is ruled out by its form.
    auto w = [&](R v2, std::string name, const std::string& why) {
      // Keeps only positive values whose decimal terminates within two places.
      std::string t = v2.decimal();
      if (v2.sign() > 0 && !t.empty() && (t.find('.') == std::string::npos || t.size() - t.find('.') <= 3)) ch.wrong(m(t), name, why);
    };
    // The key is a whole or half number, so dec always prints it as a short decimal, matching the
    // wrong choices.
    ch.correct(m(dec(x)), "the " + std::string(k.part) + " before and after mixing must agree: " + m(eq) + " gives " + m("x = " + dec(x)) + ".");
    w(R(v * r, p - r), std::string("ignored the ") + k.part + " already present",
      "the " + num(v) + " liters are already " + m(num(q) + "\\%") + " " + k.part + ".");
    w(R(v * (r - q), p), "kept the total volume fixed", "the added liquid also enlarges the mixture, so the target is " + m(num(r) + "\\%") + " of " + m(num(v) + " + x") + " liters.");
    w(R(v * (p - r), r - q), "swapped the differences",
      "collecting terms gives " + m(num(p - r) + " \\cdot x = " + num(v) + " \\cdot " + num(r - q)) + ", so " + m(num(r - q)) + " belongs in the numerator.");
    w(R(v) + x, "gave the volume of the mixture", "this is the total after mixing, not the amount added.");
    w(R(v * (r - q), p - q), "divided by the wrong difference", "collecting the " + m("x") + " terms leaves " + m(num(p) + " - " + num(r) + " = " + num(p - r)) + ", not " + m(num(p) + " - " + num(q)) + ".");
    // When v equals x, this duplicates the key and Choices drops it.
    w(R(v), "assumed equal amounts", "equal amounts would give " + m(dec(R(p + q, 2)) + "\\%") + ", the average of the two strengths.");
    d.rationale = "Let " + m("x") + " be the liters added. The " + std::string(k.part) + " in the mixture is the " + std::string(k.part) + " from both liquids: " + m(eq) +
                  ". So " + m(dec(R(q * v, 100)) + " + " + times_x(R(p, 100)) + " = " + dec(R(r * v, 100)) + " + " + dec(R(r, 100)) + "x") + ", which gives " +
                  m(dec(R(p - r, 100)) + "x = " + dec(R(v * (r - q), 100))) + " and " + m("x = " + dec(x)) + ".";
    // Params stores the Rational answer as p/q text, for example "15/2" for 7.5 liters.
    d.params = Params().add("volume", v).add("start_pct", q).add("added_pct", p).add("target_pct", r).add("answer", x).str();
    return ch.finish(d, g, 5);
  });

  add(out, "act.coord.midpoint", kInt, "Easy", [](Rng& g, Draft& d) {
    int64_t x1 = g.range(-10, 10), y1 = g.range(-10, 10);
    // Each coordinate moves by a nonzero even amount, so the endpoints never coincide, the sums
    // are even and the midpoint has integer coordinates.
    int64_t x2 = x1 + 2 * g.nonzero(-6, 6), y2 = y1 + 2 * g.nonzero(-6, 6);
    R mx(x1 + x2, 2), my(y1 + y2, 2);
    d.stem = "In the standard " + m("(x, y)") + " plane, what is the midpoint of the segment with endpoints " + m(pt(x1, y1)) + " and " + m(pt(x2, y2)) + "?";
    Choices ch;
    ch.correct(m(pt(mx, my)), "each coordinate of the midpoint is the average of the endpoints' coordinates.");
    // Both differences are even, so this choice also has integer coordinates; no choice stands out
    // by showing a fraction.
    ch.wrong(m(pt(R(x2 - x1, 2), R(y2 - y1, 2))), "subtracted instead of adding", "the midpoint averages the coordinates; half the difference is a change, not a point.");
    ch.wrong(m(pt(x1 + x2, y1 + y2)), "forgot to divide by 2", "the sums must be halved.");
    ch.wrong(m(pt(my, mx)), "swapped the coordinates", "the " + m("x") + "-coordinate comes first.");
    ch.wrong(m(pt(R(x1 + y1, 2), R(x2 + y2, 2))), "averaged the wrong numbers", "average the two " + m("x") + "-coordinates, then the two " + m("y") + "-coordinates.");
    // Several misconceptions can coincide, for example the swap when mx equals my. Duplicates are
    // dropped, and finish needs only four wrong choices.
    ch.wrong(m(pt(x2 - x1, y2 - y1)), "subtracted instead of adding", "this is the change from one endpoint to the other.");
    d.rationale = "Average each coordinate: the " + m("x") + "-coordinates add up to " + m(num(x1 + x2)) + " and the " + m("y") + "-coordinates to " + m(num(y1 + y2)) +
                  "; halving both gives " + m(pt(mx, my)) + ".";
    d.params = Params().add("x1", x1).add("y1", y1).add("x2", x2).add("y2", y2).add("answer_x", mx).add("answer_y", my).str();
    return ch.finish(d, g, 5);
  });

  add(out, "act.coord.distance", kInt, "Medium", [](Rng& g, Draft& d) {
    // dx and dy are nonzero, so the segment is never horizontal or vertical and s is at least 2.
    int64_t x1 = g.range(-8, 8), y1 = g.range(-8, 8), dx = g.nonzero(-9, 9), dy = g.nonzero(-9, 9);
    int64_t x2 = x1 + dx, y2 = y1 + dy, s = dx * dx + dy * dy;
    d.stem = "What is the distance between the points " + m(pt(x1, y1)) + " and " + m(pt(x2, y2)) + " in the standard " + m("(x, y)") + " plane?";
    Choices ch;
    // The simplification clause appears only when radical changed the form, as when \sqrt{72}
    // becomes 6\sqrt{2}. A perfect square also changes form, to a plain integer.
    ch.correct(m(radical(s)), m("\\sqrt{(" + num(dx) + ")^2 + (" + num(dy) + ")^2} = \\sqrt{" + num(s) + "}") + (radical(s) == "\\sqrt{" + num(s) + "}" ? "" : ", which simplifies to " + m(radical(s))) + ".");
    ch.wrong(m(num(s)), "forgot the square root", "this is the square of the distance.");
    ch.wrong(m(num(std::abs(dx) + std::abs(dy))), "added the differences", "distance is the hypotenuse of the right triangle with these legs, not their sum.");
    if (std::abs(dx) + std::abs(dy) > 1) ch.wrong(m(radical(std::abs(dx) + std::abs(dy))), "forgot to square", "the differences are squared before adding.");
    // Skipped when |dx| equals |dy|, where the difference of squares would be 0.
    if (dx * dx != dy * dy) ch.wrong(m(radical(std::abs(dx * dx - dy * dy))), "subtracted the squares", "the squares of the differences are added.");
    ch.wrong(m(radical((x1 + x2) * (x1 + x2) + (y1 + y2) * (y1 + y2) + 1)), "added the coordinates", "the formula uses differences of coordinates.");
    d.rationale = "The coordinates change by " + m(num(dx)) + " and " + m(num(dy)) + ", so the distance is " + m("\\sqrt{(" + num(dx) + ")^2 + (" + num(dy) + ")^2} = \\sqrt{" + num(s) + "}") +
                  (radical(s) == "\\sqrt{" + num(s) + "}" ? std::string(".") : ", which simplifies to " + m(radical(s)) + ".");
    d.params = Params().add("x1", x1).add("y1", y1).add("x2", x2).add("y2", y2).add("answer_squared", s).str();
    return ch.finish(d, g, 5);
  });

  add(out, "act.int.quadratic_solutions", kInt, "Medium", [](Rng& g, Draft& d) {
    int64_t r1 = g.nonzero(-9, 9), r2 = g.nonzero(-9, 9);
    // r1 < r2 gives distinct roots in a fixed order. r1 != -r2 keeps b nonzero, so the middle term
    // exists, and keeps the sign-error set {-r1, -r2} from equalling the key.
    if (r1 >= r2 || r1 == -r2) return false;
    int64_t b = -(r1 + r2), c = r1 * r2;
    // Prints the pair in ascending order whatever the argument order, so equal sets read the same
    // and are detected as duplicates.
    auto set = [](int64_t a, int64_t b2) { return m("\\{" + num(std::min(a, b2)) + ", " + num(std::max(a, b2)) + "\\}"); };
    d.stem = "What is the solution set of " + m(poly({{1, "x^2"}, {b, "x"}, {c, ""}}) + " = 0") + "?";
    Choices ch;
    ch.correct(set(r1, r2), "the equation factors as " + m("(x" + signed_term(-r1, "") + ")(x" + signed_term(-r2, "") + ") = 0") + ".");
    ch.wrong(set(-r1, -r2), "sign error", "the solutions have the opposite signs of the constants in the factors.");
    // Equal coefficients would print one number twice, so that misconception is left out.
    if (c != b) ch.wrong(set(b, c), "read off the coefficients", "the coefficients are not the solutions.");
    ch.wrong(set(-r1, r2), "sign error", "one solution has the wrong sign.");
    ch.wrong(set(r1, -r2), "sign error", "one solution has the wrong sign.");
    // Example: roots 2 and 3 give b -5 and c 6. The key is {2, 3} and this choice is {1, 6}.
    ch.wrong(set(1, c), "factored incorrectly", "the factors must multiply to " + m(num(c)) + " and add to " + m(num(b)) + ".");
    d.rationale = "Find two numbers with product " + m(num(c)) + " and sum " + m(num(b)) + ": " + m(num(-r1)) + " and " + m(num(-r2)) + ". So " + m("(x" + signed_term(-r1, "") + ")(x" + signed_term(-r2, "") + ") = 0") +
                  " and " + m("x = " + num(r1)) + " or " + m("x = " + num(r2)) + ".";
    d.params = Params().add("b", b).add("c", c).add_list("answer", {r1, r2}).str();
    return ch.finish(d, g, 5);
  });

  add(out, "act.int.logarithm", kInt, "Hard", [](Rng& g, Draft& d) {
    // Smaller bases allow larger exponents, which keeps x at most 3^6 = 729 or 6^4 = 1296.
    int64_t base = g.range(2, 6), k = g.range(2, base <= 3 ? 6 : 4);
    int64_t x = 1;
    for (int64_t i = 0; i < k; ++i) x *= base;
    // Half the items ask for x given the logarithm; the others ask for the logarithm given x.
    bool ask_x = g.chance(50);
    Choices ch;
    if (ask_x) {
      d.stem = "If " + m("\\log_{" + num(base) + "} x = " + num(k)) + ", what is the value of " + m("x") + "?";
      ch.correct(m(num(x)), m("\\log_{" + num(base) + "} x = " + num(k)) + " means " + m(num(base) + "^{" + num(k) + "} = x") + ".");
      ch.wrong(m(num(base * k)), "multiplied instead of raising to a power", "the logarithm is an exponent.");
      // k raised to the power base. For base 2 and k 2 or 4 this equals x, and Choices drops it as
      // a duplicate.
      int64_t kb = 1;
      for (int64_t i = 0; i < base; ++i) kb *= k;
      ch.wrong(m(num(kb)), "swapped base and exponent", "the base is " + m(num(base)) + " and the exponent is " + m(num(k)) + ".");
      ch.wrong(m(num(base + k)), "added", "the logarithm is an exponent, not an addend.");
      // Exact, because x is a power of the base.
      ch.wrong(m(num(x / base)), "off by one", "one factor of the base is missing.");
      ch.wrong(m(num(R(k, base))), "divided", "the logarithm is an exponent, not a quotient.");
    } else {
      d.stem = "What is the value of " + m("\\log_{" + num(base) + "} " + num(x)) + "?";
      ch.correct(m(num(k)), m(num(base) + "^{" + num(k) + "} = " + num(x)) + ".");
      ch.wrong(m(num(R(x, base))), "divided", "the logarithm counts factors of the base; it is not a quotient.");
      ch.wrong(m(num(k + 1)), "off by one", "one factor of the base too many was counted.");
      ch.wrong(m(num(k - 1)), "off by one", "one factor of the base too few was counted.");
      ch.wrong(m(num(x - base)), "subtracted", "the logarithm is an exponent.");
      ch.wrong(m(num(base)), "gave the base", "the base is not the exponent.");
    }
    d.rationale = "A logarithm is an exponent: " + m("\\log_{" + num(base) + "} " + num(x) + " = " + num(k)) + " because " + m(num(base) + "^{" + num(k) + "} = " + num(x)) + ".";
    d.params = Params().add("base", base).add("k", k).add("x", x).add("ask", std::string(ask_x ? "x" : "log")).str();
    return ch.finish(d, g, 5);
  });

  add(out, "act.geo.polygon_angle", kGeo, "Medium", [](Rng& g, Draft& d) {
    // Every side count divides 360, so each interior angle 180(n - 2)/n is a whole number of
    // degrees. Example: 45 sides give 7740/45 = 172.
    static const std::vector<std::pair<int64_t, const char*>> shapes{
        {5, "pentagon"}, {6, "hexagon"}, {8, "octagon"}, {9, "nonagon"}, {10, "decagon"}, {12, "dodecagon"},
        {15, "15-sided polygon"}, {18, "18-sided polygon"}, {20, "20-sided polygon"}, {24, "24-sided polygon"},
        {30, "30-sided polygon"}, {36, "36-sided polygon"}, {40, "40-sided polygon"}, {45, "45-sided polygon"}};
    auto [n, name] = g.pick(shapes);
    bool each = g.chance(60);
    // About 60% of items ask for one angle of a regular polygon; the rest ask for the angle sum.
    R sum(180 * (n - 2)), ans = each ? sum / R(n) : sum;
    d.stem = each ? std::string("What is the measure, in degrees, of each interior angle of a regular ") + name + "?"
                  : std::string("What is the sum, in degrees, of the measures of the interior angles of a ") + name + "?";
    Choices ch;
    ch.correct(m(num(ans)), std::string("a polygon with ") + m(num(n)) + " sides splits into " + m(num(n - 2)) + " triangles" + (each ? ", and the regular one shares the total equally." : "."));
    if (each) {
      ch.wrong(m(num(R(360, n))), "gave the exterior angle", "this is each exterior angle.");
      ch.wrong(m(num(sum)), "forgot to divide", "this is the sum of all the interior angles.");
      ch.wrong(m(num(R(180 * n, n - 2))), "inverted the formula", "the sum is " + m("180(n - 2)") + ", divided by " + m("n") + ".");
      ch.wrong(m(num(R(180 * (n - 1), n))), "used the wrong count", "a polygon with " + m("n") + " sides splits into " + m("n - 2") + " triangles.");
      ch.wrong(m(num(R(360 * (n - 2), n))), "used the wrong angle sum", "each triangle contributes " + m("180^\\circ") + ".");
    } else {
      ch.wrong(m(num(180 * n)), "used the wrong count", "a polygon with " + m("n") + " sides splits into " + m("n - 2") + " triangles, not " + m("n") + ".");
      ch.wrong(m(num(180 * (n - 1))), "used the wrong count", "the count of triangles is " + m("n - 2") + ".");
      ch.wrong(m(num(360)), "gave the exterior angle sum", "the exterior angles add to " + m("360^\\circ") + " for every polygon.");
      ch.wrong(m(num(90 * (n - 2))), "used the wrong angle sum", "each triangle contributes " + m("180^\\circ") + ", not " + m("90^\\circ") + ".");
      ch.wrong(m(num(R(180 * (n - 2), n))), "divided by the sides", "this is each angle of the regular polygon, not the sum.");
    }
    d.rationale = std::string("The interior angles of a polygon with ") + m(num(n)) + " sides add up to " + m("180(" + num(n) + " - 2) = " + num(sum)) + "." +
                  (each ? " Each of the " + num(n) + " equal angles is " + m(num(sum) + " \\div " + num(n) + " = " + num(ans)) + "." : std::string());
    d.params = Params().add("n", n).add("each", each ? 1 : 0).add("answer", ans).str();
    return ch.finish(d, g, 5);
  });

  add(out, "act.geo.trapezoid_area", kGeo, "Easy", [](Rng& g, Draft& d) {
    int64_t a = g.range(3, 20), b = g.range(3, 20), h = g.range(2, 15);
    // Equal bases would make the one-base choice equal the key. An odd (a + b)h would give a
    // non-integer area.
    if (a == b || (a + b) * h % 2) return false;
    int64_t ans = (a + b) * h / 2;
    d.stem = "A trapezoid has parallel sides of lengths " + m(num(a)) + " meters and " + m(num(b)) + " meters, and a height of " + m(num(h)) + " meters. What is its area, in square meters?";
    Choices ch;
    ch.correct(m(num(ans)), "the area is the average of the bases times the height.");
    ch.wrong(m(num((a + b) * h)), "forgot to halve", "the bases are averaged, so their sum is halved.");
    // a * b * h / 2 is a whole or half number, so dec always prints it as a decimal such as 7.5.
    ch.wrong(m(dec(R(a * b * h, 2))), "multiplied the bases", "the bases are added, not multiplied.");
    ch.wrong(m(dec(R(a + b, 2) + R(h))), "added the height", "the average base is multiplied by the height.");
    ch.wrong(m(num(std::max(a, b) * h)), "used one base", "both parallel sides count.");
    ch.wrong(m(num(a + b + h)), "added the dimensions", "area is a product of lengths.");
    d.rationale = "Area " + m("= \\frac{1}{2}(b_1 + b_2)h = \\frac{1}{2}(" + num(a) + " + " + num(b) + ")(" + num(h) + ") = " + num(ans)) + ".";
    d.params = Params().add("b1", a).add("b2", b).add("h", h).add("answer", R(ans)).str();
    return ch.finish(d, g, 5);
  });

  add(out, "act.trig.ratio_from_ratio", kGeo, "Hard", [](Rng& g, Draft& d) {
    // Primitive Pythagorean triples (leg, leg, hypotenuse), so every ratio of two sides is already
    // in lowest terms and the adjacent side is an exact integer.
    static const std::vector<std::array<int64_t, 3>> ts{{3, 4, 5},     {5, 12, 13},  {8, 15, 17},  {7, 24, 25},  {20, 21, 29}, {9, 40, 41},
                                                        {12, 35, 37}, {11, 60, 61}, {28, 45, 53}, {33, 56, 65}, {16, 63, 65}, {48, 55, 73},
                                                        {13, 84, 85}, {36, 77, 85}, {39, 80, 89}, {65, 72, 97}};
    auto t = g.pick(ts);
    int64_t o = t[0], a = t[1], h = t[2];
    // Either leg can be the opposite side, which doubles the distinct stems from each triple.
    if (g.chance(50)) std::swap(o, a);
    d.stem = "For the acute angle " + m("\\theta") + ", " + m("\\sin \\theta = \\frac{" + num(o) + "}{" + num(h) + "}") + ". What is " + m("\\tan \\theta") + "?";
    Choices ch;
    ch.correct(m(num(R(o, a))), "the adjacent side is " + m("\\sqrt{" + num(h) + "^2 - " + num(o) + "^2} = " + num(a)) + ", and tangent is opposite over adjacent.");
    ch.wrong(m(num(R(a, o))), "inverted the ratio", "this is the cotangent, adjacent over opposite.");
    ch.wrong(m(num(R(a, h))), "answered a different ratio", "this is the cosine.");
    ch.wrong(m(num(R(h, a))), "answered a different ratio", "this is the secant, hypotenuse over adjacent.");
    ch.wrong(m(num(R(h, o))), "answered a different ratio", "this is the cosecant.");
    // Example: with 3, 4, 5 this gives 3/2, beside the key 3/4.
    ch.wrong(m(num(R(o, h - o))), "subtracted sides", "the adjacent side comes from the Pythagorean theorem, not from subtracting sides.");
    d.rationale = "Take opposite " + m(num(o)) + " and hypotenuse " + m(num(h)) + ". The adjacent side is " + m("\\sqrt{" + num(h * h) + " - " + num(o * o) + "} = " + num(a)) + ", so " +
                  m("\\tan \\theta = \\frac{" + num(o) + "}{" + num(a) + "}") + ".";
    d.params = Params().add("opp", o).add("hyp", h).add("answer", R(o, a)).str();
    return ch.finish(d, g, 5);
  });
}

}  // namespace tarvelon::bank::kit
