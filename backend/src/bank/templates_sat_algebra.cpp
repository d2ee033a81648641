// SAT Math, Algebra: linear equations, functions, systems and inequalities.
#include "template_kit.hpp"

namespace tarvelon::bank::kit {
namespace {

using R = Rational;

// Registers one Algebra template under group "sat.alg". As in the Advanced Math file, the spr flag
// sets the fifth field and makes the last field 0, otherwise 4.
void add(std::vector<Registration>& out, const char* id, const char* diff, Body body, bool spr = false) {
  out.push_back({TemplateInfo{id, "sat.alg", "SAT", "Algebra", diff, spr, spr ? 0u : 4u}, std::move(body)});
}

// Writes a·var + b through poly, so both coefficients may be rational.
std::string lin(R a, const char* var, R b) { return poly({{a, var}, {b, ""}}); }
// Formats a coordinate pair as "(x, y)".
std::string point(int64_t x, int64_t y) { return "(" + num(x) + ", " + num(y) + ")"; }

}  // namespace

void add_sat_algebra(std::vector<Registration>& out) {
  add(out, "sat.alg.linear_equation", "Easy", [](Rng& g, Draft& d) {
    // c is built from the chosen x, so the solution is always the integer x. For example, a = −3,
    // x = 2, b = 5 gives −3x + 5 = −1.
    int64_t x = g.nonzero(-9, 9), a = g.range(2, 9) * g.sign(), b = g.nonzero(-20, 20);
    int64_t c = a * x + b;
    d.stem = "If " + m(lin(a, "x", b) + " = " + num(c)) + ", what is the value of " + m("x") + "?";
    Choices ch;
    ch.correct(m(num(x)), "subtracting " + m(num(b)) + " and dividing by " + m(num(a)) + " leaves " + m("x = " + num(x)) + ".");
    ch.wrong(m(num(R(c + b, a))), "sign error", "the constant was moved to the other side without changing its sign.");
    ch.wrong(m(num(c - b)), "forgot to divide", "this is the value of " + m(num(a) + "x") + ", not of " + m("x") + ".");
    ch.wrong(m(num(R(c, a) - R(b))), "wrong operation order", "dividing before subtracting the constant divides only part of the equation.");
    ch.wrong(m(num(-x)), "sign error", "the sign of the coefficient was dropped when dividing.");
    d.rationale = "Subtract " + m(num(b)) + " from both sides: " + m(num(a) + "x = " + num(c - b)) + ". Divide both sides by " +
                  m(num(a)) + ": " + m("x = " + num(x)) + ".";
    d.params = Params().add("a", a).add("b", b).add("c", c).add("answer", R(x)).str();
    return ch.finish(d, g, 4);
  });

  add(out, "sat.alg.function_value", "Easy", [](Rng& g, Draft& d) {
    int64_t k = g.nonzero(-6, 6), mm = g.range(2, 9) * g.sign(), b = g.nonzero(-15, 15);
    // k = 1 is rejected because then the swapped-coefficients distractor b·k + mm equals the key
    // mm·k + b.
    if (k == 1) return false;
    int64_t v = mm * k + b;
    d.stem = "The function " + m("f") + " is defined by " + m("f(x) = " + lin(mm, "x", b)) + ". What is the value of " + m("f(" + num(k) + ")") + "?";
    Choices ch;
    ch.correct(m(num(v)), "replacing " + m("x") + " with " + m(num(k)) + " gives " + m(num(mm) + "(" + num(k) + ")" + signed_term(b, "") + " = " + num(v)) + ".");
    ch.wrong(m(num(-mm * k + b)), "sign error", "the sign of the input was lost when it was multiplied by " + m(num(mm)) + ".");
    ch.wrong(m(num(mm * k)), "forgot a term", "the constant term " + m(num(b)) + " was never added.");
    ch.wrong(m(num(b * k + mm)), "swapped coefficients", "the slope and the constant term were used in each other's places.");
    ch.wrong(m(num(mm + k + b)), "wrong operation", "the input was added to the coefficient instead of multiplied by it.");
    d.rationale = "Substitute " + m(num(k)) + " for " + m("x") + ": " + m("f(" + num(k) + ") = " + num(mm) + "(" + num(k) + ")" + signed_term(b, "")) +
                  " " + m("= " + num(mm * k) + signed_term(b, "") + " = " + num(v)) + ".";
    d.params = Params().add("m", mm).add("b", b).add("k", k).add("answer", R(v)).str();
    return ch.finish(d, g, 4);
  });

  add(out, "sat.alg.slope_two_points", "Easy", [](Rng& g, Draft& d) {
    int64_t x1 = g.range(-8, 8), x2 = g.range(-8, 8), y1 = g.range(-9, 9), y2 = g.range(-9, 9);
    // Equal x-values would make the slope undefined. Equal y-values would make the slope 0, so −s
    // would equal the key.
    if (x1 == x2 || y1 == y2) return false;
    R s(y2 - y1, x2 - x1);
    d.stem = "A line in the " + m("xy") + "-plane passes through the points " + m(point(x1, y1)) + " and " + m(point(x2, y2)) +
             ". What is the slope of the line?";
    Choices ch;
    ch.correct(m(num(s)), "the change in " + m("y") + ", " + m(num(y2 - y1)) + ", divided by the change in " + m("x") + ", " + m(num(x2 - x1)) + ".");
    ch.wrong(m(num(R(x2 - x1, y2 - y1))), "inverted ratio", "this is the change in " + m("x") + " over the change in " + m("y") + ".");
    ch.wrong(m(num(-s)), "sign error", "the coordinates were subtracted in opposite orders in the numerator and denominator.");
    // The added-coordinates distractor is skipped when x1 + x2 is 0, since it would divide by
    // zero. For example, (1, 2) and (3, 8) give slope 6/2 = 3 and this distractor 10/4.
    if (x1 + x2 != 0) ch.wrong(m(num(R(y1 + y2, x1 + x2))), "wrong operation", "the coordinates were added instead of subtracted.");
    ch.wrong(m(num(R(y2 - y1) + R(x2 - x1))), "wrong operation", "the two changes were added instead of divided.");
    d.rationale = "Slope is " + m("\\frac{y_2 - y_1}{x_2 - x_1}") + ": the change in " + m("y") + " is " + m(num(y2) + " - (" + num(y1) + ") = " + num(y2 - y1)) + " and the change in " + m("x") + " is " +
                  m(num(x2) + " - (" + num(x1) + ") = " + num(x2 - x1)) + ", so the slope is " + m(num(s)) + ".";
    d.params = Params().add("x1", x1).add("y1", y1).add("x2", x2).add("y2", y2).add("answer", s).str();
    return ch.finish(d, g, 4);
  });

  add(out, "sat.alg.system_value", "Medium", [](Rng& g, Draft& d) {
    int64_t x = g.nonzero(-7, 7), y = g.nonzero(-7, 7);
    int64_t a1 = g.nonzero(-5, 5), b1 = g.nonzero(-5, 5), a2 = g.nonzero(-5, 5), b2 = g.nonzero(-5, 5);
    // A zero determinant a1·b2 − a2·b1 is rejected, so the system has a single solution. x = y
    // would make the y distractor match the key, and x = −y would make −x match y.
    if (a1 * b2 - a2 * b1 == 0 || x == y || x == -y) return false;
    int64_t c1 = a1 * x + b1 * y, c2 = a2 * x + b2 * y;
    d.stem = "The solution to the given system of equations is " + m("(x, y)") + ". What is the value of " + m("x") + "?\n" +
             m(lin(a1, "x", 0) + signed_term(b1, "y") + " = " + num(c1)) + "\n" + m(lin(a2, "x", 0) + signed_term(b2, "y") + " = " + num(c2));
    Choices ch;
    ch.correct(m(num(x)), "the pair " + m(point(x, y)) + " satisfies both equations.");
    ch.wrong(m(num(y)), "answered a different quantity", "this is the value of " + m("y") + ", not " + m("x") + ".");
    ch.wrong(m(num(-x)), "sign error", "a sign was lost while eliminating a variable.");
    ch.wrong(m(num(x + y)), "answered a different quantity", "this is " + m("x + y") + ".");
    ch.wrong(m(num(R(c1, a1))), "ignored a variable", "dividing the first constant by the " + m("x") + "-coefficient ignores the " + m("y") + "-term.");
    // Multiplying the first equation by b2, the second by b1 and subtracting cancels y. For
    // example, x = 2, y = −1, a1 = 1, b1 = 3, a2 = 2, b2 = −1 gives −7x = −14.
    d.rationale = "Eliminate " + m("y") + ": multiply the first equation by " + m(num(b2)) + " and the second by " + m(num(b1)) +
                  " and subtract, giving " + m(poly({{a1 * b2 - a2 * b1, "x"}}) + " = " + num(c1 * b2 - c2 * b1)) + ", so " + m("x = " + num(x)) +
                  ". Then " + m("y = " + num(y)) + ", and " + m(point(x, y)) + " checks in both equations.";
    d.params = Params().add("a1", a1).add("b1", b1).add("c1", c1).add("a2", a2).add("b2", b2).add("c2", c2).add("answer", R(x)).str();
    return ch.finish(d, g, 4);
  });

  add(out, "sat.alg.system_sum_spr", "Medium", [](Rng& g, Draft& d) {
    int64_t x = g.range(-9, 9), y = g.range(-9, 9), a = g.range(1, 9), b = g.range(1, 9);
    // With a = b the two equations would be the same line.
    if (a == b || x == y) return false;
    int64_t c1 = a * x + b * y, c2 = b * x + a * y;
    d.stem = "If " + m(lin(a, "x", 0) + signed_term(b, "y") + " = " + num(c1)) + " and " + m(lin(b, "x", 0) + signed_term(a, "y") + " = " + num(c2)) +
             ", what is the value of " + m("x + y") + "?" + kTypedForm;
    d.key = typed(R(x + y));
    // For example, a = 2, b = 5, x = 3, y = −1 gives c1 = 1 and c2 = 13. Then 7x + 7y = 14, so x +
    // y = 2. Because a and b are both at least 1, a + b is never zero.
    d.rationale = "Add the two equations: " + m(num(a + b) + "x + " + num(a + b) + "y = " + num(c1 + c2)) + ". Divide by " + m(num(a + b)) +
                  ": " + m("x + y = " + num(x + y)) + ". Solving for " + m("x") + " and " + m("y") + " separately is not needed.";
    d.params = Params().add("a", a).add("b", b).add("c1", c1).add("c2", c2).add("answer", R(x + y)).str();
    return true;
  }, true);

  add(out, "sat.alg.linear_inequality", "Medium", [](Rng& g, Draft& d) {
    // a is always negative, so solving always reverses the inequality. The sign-error distractor
    // uses (c + b)/a, the result of moving b without changing its sign.
    int64_t a = -g.range(2, 9), b = g.nonzero(-15, 15), c = g.nonzero(-15, 15);
    R r(c - b, a), wrong_const(c + b, a);
    // r = 0 would make r and −r coincide, and wrong_const equal to ±r would duplicate another
    // choice. These draws are rejected.
    if (r.num() == 0 || wrong_const == r || wrong_const == -r) return false;
    // Each pair holds an operator and its reverse. The stem shows the first, and the key uses the
    // second after dividing by the negative a.
    static const std::vector<std::pair<std::string, std::string>> ops{{"<", ">"}, {">", "<"}, {"\\le", "\\ge"}, {"\\ge", "\\le"}};
    // op and flip refer into the static table, so they stay valid for the whole body.
    const auto& [op, flip] = g.pick(ops);
    // For example, a = −4, b = 3, c = −5 with "<" gives −4x < −8, so x > 2, and wrong_const =
    // −2/−4 = 1/2.
    d.stem = "Which inequality describes all solutions of " + m(lin(a, "x", b) + " " + op + " " + num(c)) + "?";
    Choices ch;
    ch.correct(m("x " + flip + " " + num(r)), "dividing by the negative number " + m(num(a)) + " reverses the inequality.");
    ch.wrong(m("x " + op + " " + num(r)), "forgot to reverse the inequality", "dividing both sides by a negative number reverses the inequality sign.");
    ch.wrong(m("x " + flip + " " + num(-r)), "sign error", "the sign of the quotient was lost when dividing by a negative number.");
    ch.wrong(m("x " + op + " " + num(-r)), "sign error", "both the sign of the quotient and the direction of the inequality are wrong.");
    ch.wrong(m("x " + flip + " " + num(wrong_const)), "sign error", "the constant was moved across without changing its sign.");
    d.rationale = "Subtract " + m(num(b)) + ": " + m(lin(a, "x", 0) + " " + op + " " + num(c - b)) + ". Divide by " + m(num(a)) +
                  " and reverse the inequality because the divisor is negative: " + m("x " + flip + " " + num(r)) + ".";
    d.params = Params().add("a", a).add("b", b).add("c", c).add("op", op).add("answer", r).str();
    return ch.finish(d, g, 4);
  });

  add(out, "sat.alg.linear_model", "Medium", [](Rng& g, Draft& d) {
    struct Ctx { const char* setup; const char* unit; const char* ask; };
    static const std::vector<Ctx> ctx{
        {"A gym charges a one-time joining fee of %F dollars plus %M dollars for each month of membership. Dana has paid %T dollars in total", "month", "For how many months has Dana been a member?"},
        {"A print shop charges a setup fee of %F dollars plus %M dollars per poster. An order cost %T dollars", "poster", "How many posters were in the order?"},
        {"A taxi ride costs a base fare of %F dollars plus %M dollars per mile. A ride cost %T dollars", "mile", "How many miles long was the ride?"},
        {"A kayak rental costs %F dollars plus %M dollars per hour. Priya paid %T dollars for one rental", "hour", "For how many hours did Priya rent the kayak?"}};
    const Ctx& c = g.pick(ctx);
    // The fee is a multiple of 5, and the total is built as fee + rate·n, so the count n is always
    // a whole number. For example, f = 20, rate = 7, n = 5 gives t = 55.
    int64_t f = g.range(2, 12) * 5, rate = g.range(3, 25), n = g.range(3, 18), t = f + rate * n;
    std::string s = c.setup;
    // Replaces the first occurrence of a two-character tag with the number. Each setup string
    // holds %F, %M and %T once.
    auto put = [&](const char* tag, int64_t v) { s.replace(s.find(tag), 2, std::to_string(v)); };
    put("%F", f); put("%M", rate); put("%T", t);
    d.stem = s + ". " + c.ask;
    Choices ch;
    ch.correct(m(num(n)), "after the fee, " + m(num(t - f)) + " dollars remain, which is " + m(num(n)) + " times " + m(num(rate)) + ".");
    // These distractors are usually not whole numbers, so dec formats them. For example, 55/7.
    ch.wrong(m(dec(R(t, rate))), "ignored the fixed fee", "the total was divided by the rate without first removing the fee.");
    ch.wrong(m(dec(R(t + f, rate))), "sign error", "the fee was added to the total instead of subtracted.");
    ch.wrong(m(num(t - f)), "forgot to divide", "this is the amount paid per " + std::string(c.unit) + " times the count, not the count.");
    ch.wrong(m(num(n + 1)), "off by one", "the fee was counted as one more " + std::string(c.unit) + ".");
    d.rationale = "The total is " + m(num(f) + " + " + num(rate) + "n = " + num(t)) + ", so " + m(num(rate) + "n = " + num(t - f)) + " and " + m("n = " + num(n)) + ".";
    d.params = Params().add("fee", f).add("rate", rate).add("total", t).add("answer", R(n)).str();
    return ch.finish(d, g, 4);
  });

  add(out, "sat.alg.no_solution", "Hard", [](Rng& g, Draft& d) {
    int64_t a = g.nonzero(-6, 6), b = g.nonzero(-6, 6), dd = g.nonzero(-9, 9), c = g.nonzero(-12, 12), e = g.nonzero(-12, 12);
    // The lines are parallel when k/a = d/b, so k = a·d/b. For example, a = 2, b = 3, d = 6 gives
    // k = 4, and then e must not be 10.
    R k = R(a * dd, b);
    // When |a| = |b|, k is ±d, so the key or its negation would coincide with the
    // copied-coefficient distractor.
    if (R(e) == R(c * dd, b) || std::abs(a) == std::abs(b)) return false;  // identical lines would have infinitely many
    d.stem = "In the given system of equations, " + m("k") + " is a constant. For what value of " + m("k") + " does the system have no solution?\n" +
             m(lin(a, "x", 0) + signed_term(b, "y") + " = " + num(c)) + "\n" + m("kx" + signed_term(dd, "y") + " = " + num(e));
    Choices ch;
    ch.correct(m(num(k)), "with " + m("k = " + num(k)) + " the lines have equal slopes and different intercepts, so they never meet.");
    ch.wrong(m(num(R(a * b, dd))), "inverted ratio", "the ratio of the " + m("y") + "-coefficients was applied upside down.");
    ch.wrong(m(num(-k)), "sign error", "equal slopes need the same sign relation between the coefficients.");
    ch.wrong(m(num(R(b * dd, a))), "matched the wrong coefficients", "the " + m("x") + "- and " + m("y") + "-coefficients were paired incorrectly.");
    ch.wrong(m(num(dd)), "copied a coefficient", "matching " + m("k") + " to the other " + m("y") + "-coefficient does not make the lines parallel.");
    d.rationale = "A linear system has no solution when its lines are parallel and distinct: the " + m("x") + "- and " + m("y") + "-coefficients must be in the same ratio, " +
                  m("\\frac{k}{a} = \\frac{d}{b}") + " for equations " + m("ax + by = c") + " and " + m("kx + dy = e") + ". Here " + m("a = " + num(a)) + ", " + m("b = " + num(b)) + " and " + m("d = " + num(dd)) + ", so " + m("k = \\frac{ad}{b} = " + num(k)) +
                  ", while the constants are not in that ratio.";
    d.params = Params().add("a", a).add("b", b).add("c", c).add("d", dd).add("e", e).add("answer", k).str();
    return ch.finish(d, g, 4);
  });

  add(out, "sat.alg.perpendicular_intercept", "Hard", [](Rng& g, Draft& d) {
    int64_t p = g.nonzero(-5, 5), q = g.range(1, 5), b = g.nonzero(-9, 9), h = g.nonzero(-6, 6), v = g.nonzero(-9, 9);
    R mm(p, q);
    // Slopes of ±1 are rejected, since then h/mm equals mm·h and the forgot-the-reciprocal
    // distractor would equal the key.
    if (mm == R(1) || mm == R(-1)) return false;
    // Line j has slope −1/mm. Through (h, v) its intercept is v − (−1/mm)h = v + h/mm. For
    // example, mm = 2/3, h = 4, v = 1 gives 1 + 6 = 7.
    R ans = R(v) + R(h) / mm;
    d.stem = "In the " + m("xy") + "-plane, line " + m("\\ell") + " has equation " + m("y = " + lin(mm, "x", b)) + ". Line " + m("j") +
             " is perpendicular to line " + m("\\ell") + " and passes through the point " + m(point(h, v)) + ". What is the " + m("y") + "-intercept of line " + m("j") + "?";
    Choices ch;
    ch.correct(m(num(ans)), "line " + m("j") + " has slope " + m(num(-R(1) / mm)) + ", and " + m("y = " + num(ans)) + " when " + m("x = 0") + ".");
    ch.wrong(m(num(R(v) - mm * R(h))), "used the same slope", "a line with the same slope is parallel, not perpendicular.");
    ch.wrong(m(num(R(v) - R(h) / mm)), "forgot the negative sign", "a perpendicular slope is the negative reciprocal, not just the reciprocal.");
    ch.wrong(m(num(R(v) + mm * R(h))), "forgot the reciprocal", "the slope was negated but not inverted.");
    ch.wrong(m(num(b)), "copied the intercept", "this is the " + m("y") + "-intercept of line " + m("\\ell") + ".");
    d.rationale = "Line " + m("j") + " has slope " + m(num(-R(1) / mm)) + ". Through " + m(point(h, v)) + ": " + m(num(v) + " = " + num(-R(1) / mm) + "(" + num(h) + ") + b") +
                  ", so " + m("b = " + num(ans)) + ".";
    d.params = Params().add("m", mm).add("b", b).add("h", h).add("v", v).add("answer", ans).str();
    return ch.finish(d, g, 4);
  });

  add(out, "sat.alg.fraction_equation_spr", "Hard", [](Rng& g, Draft& d) {
    // Both coefficients are fractions built from small numerators and denominators.
    R p(g.range(1, 5), g.range(2, 6)), r(g.range(1, 5), g.range(2, 6));
    int64_t a = g.nonzero(-9, 9), b = g.nonzero(-9, 9);
    // Equal coefficients would leave no single solution. Integer coefficients are rejected too.
    if (p == r || p.is_integer() || r.is_integer()) return false;
    // Expanding p(x + a) = rx + b gives (p − r)x = b − pa. For example, p = 1/2, r = 1/3, a = 2, b
    // = 4 gives (4 − 1)/(1/6) = 18.
    R x = (R(b) - p * R(a)) / (p - r);
    // Solutions whose denominator exceeds 12 or whose size exceeds 60 are rejected.
    if (x.den() > 12 || x.abs() > R(60)) return false;
    d.stem = "What value of " + m("x") + " satisfies the equation " + m(num(p) + "(x" + signed_term(a, "") + ") = " + lin(r, "x", b)) + "?" + kTypedForm;
    d.key = typed(x);
    d.rationale = "Distribute: " + m(lin(p, "x", p * R(a)) + " = " + lin(r, "x", b)) + ". Collect terms: " + m(poly({{p - r, "x"}}) + " = " + num(R(b) - p * R(a))) +
                  ". Divide: " + m("x = " + num(x)) + ", typed as " + d.key + ".";
    d.params = Params().add("p", p).add("a", a).add("r", r).add("b", b).add("answer", x).str();
    return true;
  }, true);
}

}  // namespace tarvelon::bank::kit
