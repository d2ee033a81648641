// SAT Math, Advanced Math: powers, quadratics, exponential models, composition, polynomials.
#include "template_kit.hpp"

namespace tarvelon::bank::kit {
namespace {

using R = Rational;

// Registers one Advanced Math template under group "sat.adv". The flag spr sets the fifth field
// and picks the last field: 4 for ordinary templates and 0 for spr ones. The spr bodies here set
// d.key instead of building Choices.
void add(std::vector<Registration>& out, const char* id, const char* diff, Body body, bool spr = false) {
  out.push_back({TemplateInfo{id, "sat.adv", "SAT", "Advanced Math", diff, spr, spr ? 0u : 4u}, std::move(body)});
}

// Formats a power of x, with exponents 0 and 1 shortened to "1" and "x". For example, e = 5 gives
// "x^{5}". A rational exponent is written through num, as the divided-exponents distractor needs.
std::string xpow(R e) {
  if (e == R(0)) return "1";
  if (e == R(1)) return "x";
  return "x^{" + num(e) + "}";
}

// Raises b to e by repeated multiplication, so ipow(2, 3) = 8. Any e of 0 or below gives 1.
int64_t ipow(int64_t b, int64_t e) {
  int64_t r = 1;
  while (e-- > 0) r *= b;
  return r;
}

}  // namespace

void add_sat_advanced(std::vector<Registration>& out) {
  // Builds x^a·x^b/x^c with a, b and c drawn from 2 to 9. The key is x^(a+b−c). For example, a =
  // 3, b = 4, c = 5 gives x^{2}.
  add(out, "sat.adv.exponent_rules", "Easy", [](Rng& g, Draft& d) {
    int64_t a = g.range(2, 9), b = g.range(2, 9), c = g.range(2, 9);
    int64_t e = a + b - c;
    // Draws where a + b − c is below 2 are rejected, so the key is always a true power and never
    // the shortened "1" or "x".
    if (e < 2) return false;
    d.stem = "Which expression is equivalent to " + m("\\frac{x^{" + num(a) + "} \\cdot x^{" + num(b) + "}}{x^{" + num(c) + "}}") + ", where " + m("x > 0") + "?";
    Choices ch;
    ch.correct(m(xpow(e)), "multiplying adds exponents and dividing subtracts them: " + m(num(a) + " + " + num(b) + " - " + num(c) + " = " + num(e)) + ".");
    // The multiplied-exponents distractor is offered only when a·b − c is at least 2, keeping it
    // on the same footing as the key.
    if (a * b - c >= 2) ch.wrong(m(xpow(a * b - c)), "multiplied exponents", "exponents are added, not multiplied, when powers of the same base are multiplied.");
    ch.wrong(m(xpow(a + b + c)), "sign error", "dividing by a power subtracts its exponent; it was added.");
    ch.wrong(m(xpow(R(a + b, c))), "divided exponents", "dividing powers subtracts exponents; it does not divide them.");
    ch.wrong(m(xpow(a * b * c)), "multiplied exponents", "all three exponents were multiplied.");
    d.rationale = "Multiply: " + m("x^{" + num(a) + "} \\cdot x^{" + num(b) + "} = x^{" + num(a + b) + "}") + ". Divide: " + m("x^{" + num(a + b) + " - " + num(c) + "} = " + xpow(e)) + ".";
    d.params = Params().add("a", a).add("b", b).add("c", c).add("answer", R(e)).str();
    return ch.finish(d, g, 4);
  });

  add(out, "sat.adv.quadratic_value", "Easy", [](Rng& g, Draft& d) {
    // k is negated from a positive draw, so the input is always negative. That way the "square is
    // positive" sign-error distractor really differs from the key.
    int64_t a = g.nonzero(-4, 4), b = g.nonzero(-9, 9), c = g.nonzero(-12, 12), k = -g.range(2, 5);
    // For example, a = 2, b = 3, c = −1, k = −2 gives v = 8 − 6 − 1 = 1.
    int64_t v = a * k * k + b * k + c;
    d.stem = "The function " + m("f") + " is defined by " + m("f(x) = " + poly({{a, "x^2"}, {b, "x"}, {c, ""}})) + ". What is the value of " + m("f(" + num(k) + ")") + "?";
    Choices ch;
    ch.correct(m(num(v)), m("(" + num(k) + ")^2 = " + num(k * k)) + ", so " + m("f(" + num(k) + ") = " + num(a * k * k) + signed_term(b * k, "") + signed_term(c, "") + " = " + num(v)) + ".");
    ch.wrong(m(num(-a * k * k + b * k + c)), "sign error", "the square of a negative number is positive.");
    ch.wrong(m(num(a * k * k + b * k)), "forgot a term", "the constant term " + m(num(c)) + " was left out.");
    ch.wrong(m(num(a * 2 * k + b * k + c)), "doubled instead of squared", m("x^2") + " means " + m("x") + " times itself, not 2 times " + m("x") + ".");
    ch.wrong(m(num(a * k * k - b * k + c)), "sign error", "the sign of the input was dropped in the linear term.");
    d.rationale = "Substitute " + m("x = " + num(k)) + ": " + m(poly({{a, "(" + num(k * k) + ")"}}) + signed_term(b, "(" + num(k) + ")") + signed_term(c, "") + " = " + num(v)) + ".";
    d.params = Params().add("a", a).add("b", b).add("c", c).add("k", k).add("answer", R(v)).str();
    return ch.finish(d, g, 4);
  });

  add(out, "sat.adv.factored_roots_sum", "Easy", [](Rng& g, Draft& d) {
    int64_t p = g.range(1, 9), q = g.range(1, 9);
    // Equal p and q are rejected, because then p − q is 0 and the key would equal its q − p
    // distractor.
    if (p == q) return false;
    d.stem = "What is the sum of the solutions to the equation " + m("(x - " + num(p) + ")(x + " + num(q) + ") = 0") + "?";
    Choices ch;
    ch.correct(m(num(p - q)), "the solutions are " + m("x = " + num(p)) + " and " + m("x = " + num(-q)) + ".");
    ch.wrong(m(num(q - p)), "sign error", "the solutions have the opposite signs of the numbers written in the factors.");
    ch.wrong(m(num(p + q)), "sign error", "the factor " + m("x + " + num(q)) + " gives the solution " + m(num(-q)) + ", not " + m(num(q)) + ".");
    ch.wrong(m(num(-p * q)), "answered a different quantity", "this is the product of the solutions.");
    ch.wrong(m(num(-p - q)), "sign error", "both solutions were given the wrong sign.");
    d.rationale = "A product is zero when a factor is zero: " + m("x - " + num(p) + " = 0") + " gives " + m("x = " + num(p)) + ", and " + m("x + " + num(q) + " = 0") +
                  " gives " + m("x = " + num(-q)) + ". The sum is " + m(num(p - q)) + ".";
    d.params = Params().add("p", p).add("q", q).add("answer", R(p - q)).str();
    return ch.finish(d, g, 4);
  });

  add(out, "sat.adv.vertex_minimum", "Medium", [](Rng& g, Draft& d) {
    int64_t h = g.nonzero(-8, 8), k = g.range(-15, 15);
    // Expands (x − h)^2 + k, so b = −2h and c = h^2 + k, and the minimum is k. For example, h = 3,
    // k = −4 gives x^2 − 6x + 5 with minimum −4.
    int64_t b = -2 * h, c = h * h + k;
    // A zero constant is rejected; it would turn the used-the-constant-term distractor into 0.
    if (c == 0) return false;
    d.stem = "What is the minimum value of the function " + m("f(x) = " + poly({{1, "x^2"}, {b, "x"}, {c, ""}})) + "?";
    Choices ch;
    ch.correct(m(num(k)), "completing the square gives " + m("f(x) = (x" + signed_term(-h, "") + ")^2" + signed_term(k, "")) + ".");
    ch.wrong(m(num(h)), "answered a different quantity", "this is the " + m("x") + "-value where the minimum occurs.");
    ch.wrong(m(num(c)), "used the constant term", "the constant term is " + m("f(0)") + ", not the minimum.");
    ch.wrong(m(num(c + h * h)), "sign error", "the square of half the " + m("x") + "-coefficient must be subtracted, not added.");
    ch.wrong(m(num(c - b * b)), "forgot to halve", "half of the " + m("x") + "-coefficient is squared, not the whole coefficient.");
    d.rationale = "Half of " + m(num(b)) + " is " + m(num(-h)) + ", and its square is " + m(num(h * h)) + ". So " + m("f(x) = (x" + signed_term(-h, "") + ")^2" + signed_term(k, "")) +
                  ", which is least when the square is 0: the minimum is " + m(num(k)) + ".";
    // Only the coefficients shown in the stem are recorded; h and k can be rebuilt from b and c.
    d.params = Params().add("b", b).add("c", c).add("answer", R(k)).str();
    return ch.finish(d, g, 4);
  });

  add(out, "sat.adv.exponential_model", "Medium", [](Rng& g, Draft& d) {
    bool growth = g.chance(50);
    int64_t periods = g.range(2, 5), step = g.range(2, 6), t = periods * step;
    // The decay start is a multiple of 50·2^periods, so halving it periods times stays an integer.
    // For example, 3·50·8 = 1200 with periods = 3 leaves 150.
    int64_t start = growth ? g.range(2, 18) * 50 : g.range(1, 9) * 50 * ipow(2, periods);
    // For growth, start = 200 with periods = 3 gives 200·8 = 1600.
    int64_t ans = growth ? start * ipow(2, periods) : start / ipow(2, periods);
    if (growth)
      d.stem = "A colony of bacteria has " + num(start) + " cells and doubles in size every " + num(step) + " hours. How many cells will the colony have after " + num(t) + " hours?";
    else
      d.stem = "A sample contains " + num(start) + " milligrams of a substance whose amount halves every " + num(step) + " days. How many milligrams will remain after " + num(t) + " days?";
    Choices ch;
    ch.correct(m(num(ans)), m(num(t)) + " is " + m(num(periods)) + " periods of " + m(num(step)) + ", so the amount is multiplied by " + m((growth ? "2^{" : "(\\frac{1}{2})^{") + num(periods) + "}") + ".");
    if (growth) {
      ch.wrong(m(num(start * (1 + periods))), "linear instead of exponential", "adding the starting amount each period describes linear growth.");
      ch.wrong(m(num(start * 2 * periods)), "multiplied instead of raising to a power", "doubling " + m(num(periods)) + " times multiplies by " + m("2^{" + num(periods) + "}") + ", not by " + m("2 \\cdot " + num(periods)) + ".");
      ch.wrong(m(num(start * ipow(2, periods - 1))), "off by one", "one doubling too few was applied.");
    } else {
      ch.wrong(m(num(start / (2 * periods))), "multiplied instead of raising to a power", "halving " + m(num(periods)) + " times divides by " + m("2^{" + num(periods) + "}") + ".");
      // The linear-decay value start − (start/2)·periods can fall to zero or below; in that case
      // start/2 is shown instead. For example, 1200 − 600·3 = −600, so 600 is offered.
      ch.wrong(m(num(start - start / 2 * periods > 0 ? start - start / 2 * periods : start / 2)), "linear instead of exponential", "removing the same amount each period describes linear decay.");
      ch.wrong(m(num(start / ipow(2, periods - 1))), "off by one", "one halving too few was applied.");
    }
    // For decay this divides by periods with integer division, which truncates any remainder.
    ch.wrong(m(num(growth ? start * periods : start / periods)), "wrong operation", "the number of periods was used as the factor of change.");
    d.rationale = "The number of " + std::string(growth ? "doublings" : "halvings") + " is " + m(num(t) + " \\div " + num(step) + " = " + num(periods)) + ". " +
                  m(num(start) + (growth ? " \\cdot 2^{" : " \\cdot (\\frac{1}{2})^{") + num(periods) + "} = " + num(ans)) + ".";
    d.params = Params().add("growth", growth ? 1 : 0).add("start", start).add("step", step).add("t", t).add("answer", R(ans)).str();
    return ch.finish(d, g, 4);
  });

  add(out, "sat.adv.rational_equation_spr", "Medium", [](Rng& g, Draft& d) {
    int64_t c = g.nonzero(-6, 6), q = g.nonzero(-8, 8), b = g.nonzero(-9, 9);
    // Choosing a = c·q makes a/(x − b) = c solve to x − b = q. Because q is nonzero, the answer
    // never makes the denominator zero.
    int64_t a = c * q;
    // For example, c = 2, q = −3, b = 4 gives a = −6 and x = 1, and −6/(1 − 4) = 2.
    int64_t x = b + q;
    d.stem = "What is the solution to the equation " + m("\\frac{" + num(a) + "}{x" + signed_term(-b, "") + "} = " + num(c)) + "?" + kTypedForm;
    d.key = typed(R(x));
    d.rationale = "Multiply both sides by " + m("x" + signed_term(-b, "")) + ": " + m(num(a) + " = " + num(c) + "(x" + signed_term(-b, "") + ")") + ". Divide by " + m(num(c)) +
                  ": " + m("x" + signed_term(-b, "") + " = " + num(q)) + ", so " + m("x = " + num(x)) + ", which does not make the denominator zero.";
    d.params = Params().add("a", a).add("b", b).add("c", c).add("answer", R(x)).str();
    return true;
  }, true);

  add(out, "sat.adv.composition", "Medium", [](Rng& g, Draft& d) {
    int64_t a = g.nonzero(-5, 5), b = g.nonzero(-9, 9), c = g.nonzero(-9, 9), k = g.nonzero(-4, 4);
    // Draws with a = 1 are redrawn.
    if (a == 1) return false;
    auto f = [&](int64_t x) { return a * x + b; };
    auto gg = [&](int64_t x) { return x * x + c; };
    // g is applied first, then f. For example, a = 2, b = −3, c = 1, k = −2 gives g(−2) = 5 and
    // f(5) = 7, while the wrong order gives g(f(−2)) = g(−7) = 50.
    int64_t ans = f(gg(k));
    d.stem = "The functions " + m("f") + " and " + m("g") + " are defined by " + m("f(x) = " + poly({{a, "x"}, {b, ""}})) + " and " + m("g(x) = " + poly({{1, "x^2"}, {c, ""}})) +
             ". What is the value of " + m("f(g(" + num(k) + "))") + "?";
    Choices ch;
    ch.correct(m(num(ans)), m("g(" + num(k) + ") = " + num(gg(k))) + " and " + m("f(" + num(gg(k)) + ") = " + num(ans)) + ".");
    ch.wrong(m(num(gg(f(k)))), "composed in the wrong order", "this is " + m("g(f(" + num(k) + "))") + ": the inner function is " + m("g") + ".");
    ch.wrong(m(num(f(k) * gg(k))), "multiplied the functions", "composition feeds one output into the other function; it is not a product.");
    ch.wrong(m(num(f(k) + gg(k))), "added the functions", "composition is not the sum of the two values.");
    d.rationale = "Work from the inside: " + m("g(" + num(k) + ") = (" + num(k) + ")^2" + signed_term(c, "") + " = " + num(gg(k))) + ". Then " +
                  m("f(" + num(gg(k)) + ") = " + num(a) + "(" + num(gg(k)) + ")" + signed_term(b, "") + " = " + num(ans)) + ".";
    d.params = Params().add("a", a).add("b", b).add("c", c).add("k", k).add("answer", R(ans)).str();
    return ch.finish(d, g, 4);
  });

  add(out, "sat.adv.one_solution_constant", "Hard", [](Rng& g, Draft& d) {
    int64_t a = g.range(1, 6), b = g.nonzero(-12, 12);
    // Setting the discriminant b^2 − 4ac to zero gives c = b^2/(4a). For example, a = 3, b = 6
    // gives 36/12 = 3.
    R c(b * b, 4 * a);
    d.stem = "In the equation " + m(poly({{a, "x^2"}, {b, "x"}}) + " + c = 0") + ", " + m("c") + " is a constant. For what value of " + m("c") + " does the equation have exactly one real solution?";
    Choices ch;
    ch.correct(m(num(c)), "the discriminant " + m("b^2 - 4ac") + " is zero exactly when " + m("c = " + num(c)) + ".");
    ch.wrong(m(num(R(b * b, a))), "forgot the 4", "the discriminant is " + m("b^2 - 4ac") + "; the factor 4 was dropped.");
    // Since b is nonzero and a is positive, c is always positive, so −c never equals the key.
    ch.wrong(m(num(-c)), "sign error", "setting " + m("b^2 - 4ac = 0") + " gives a positive " + m("c") + " here.");
    ch.wrong(m(num(R(b * b, 2 * a))), "used the wrong formula", m("2a") + " belongs to the quadratic formula's denominator, not the discriminant.");
    ch.wrong(m(num(R(b, 4 * a))), "forgot to square", m("b") + " must be squared in the discriminant.");
    d.rationale = "One real solution means the discriminant is zero: " + m("(" + num(b) + ")^2 - 4(" + num(a) + ")c = 0") + ", so " + m(num(b * b) + " = " + num(4 * a) + "c") +
                  " and " + m("c = " + num(c)) + ".";
    d.params = Params().add("a", a).add("b", b).add("answer", c).str();
    return ch.finish(d, g, 4);
  });

  add(out, "sat.adv.sum_of_roots", "Hard", [](Rng& g, Draft& d) {
    int64_t a = g.range(2, 9) * g.sign(), b = g.nonzero(-20, 20), c = g.nonzero(-20, 20);
    // Only draws with a positive discriminant are kept, so the equation has two distinct real
    // solutions to add.
    if (b * b - 4 * a * c <= 0) return false;
    // For example, a = −2, b = 6, c = 4 has discriminant 36 + 32 = 68, and the sum is −6/−2 = 3.
    R s(-b, a);
    d.stem = "What is the sum of the solutions to " + m(poly({{a, "x^2"}, {b, "x"}, {c, ""}}) + " = 0") + "?";
    Choices ch;
    ch.correct(m(num(s)), "the sum of the roots of " + m("ax^2 + bx + c = 0") + " is " + m("-\\frac{b}{a}") + ".");
    ch.wrong(m(num(-s)), "sign error", "the sum is the opposite of " + m("\\frac{b}{a}") + ".");
    ch.wrong(m(num(R(c, a))), "answered a different quantity", "this is the product of the roots, " + m("\\frac{c}{a}") + ".");
    ch.wrong(m(num(-b)), "ignored the leading coefficient", "the coefficient of " + m("x^2") + " must divide " + m("-b") + ".");
    ch.wrong(m(num(R(-c, a))), "answered a different quantity", "this is the opposite of the product of the roots.");
    d.rationale = "Adding the two roots from the quadratic formula cancels the square roots and leaves " + m("-\\frac{b}{a}") + ". Here " + m("a = " + num(a)) + " and " + m("b = " + num(b)) +
                  ", so the sum is " + m(num(s)) + ".";
    d.params = Params().add("a", a).add("b", b).add("c", c).add("answer", s).str();
    return ch.finish(d, g, 4);
  });

  add(out, "sat.adv.remainder", "Hard", [](Rng& g, Draft& d) {
    // r is nonzero, so the divisor is never plain x; that is the one case where the constant term
    // would be the remainder. a and b may be 0.
    int64_t a = g.range(-6, 6), b = g.range(-9, 9), c = g.nonzero(-12, 12), r = g.nonzero(-3, 3);
    auto p = [&](int64_t x) { return x * x * x + a * x * x + b * x + c; };
    // For example, a = 1, b = −2, c = 3, r = 2 gives 8 + 4 − 4 + 3 = 11. The sign-error distractor
    // p(−2) is 3.
    int64_t ans = p(r);
    d.stem = "The polynomial " + m("p") + " is defined by " + m("p(x) = " + poly({{1, "x^3"}, {a, "x^2"}, {b, "x"}, {c, ""}})) + ". What is the remainder when " + m("p(x)") +
             " is divided by " + m("x" + signed_term(-r, "")) + "?";
    Choices ch;
    ch.correct(m(num(ans)), "the remainder theorem gives the remainder as " + m("p(" + num(r) + ") = " + num(ans)) + ".");
    ch.wrong(m(num(p(-r))), "sign error", "dividing by " + m("x" + signed_term(-r, "")) + " means evaluating at " + m(num(r)) + ", not " + m(num(-r)) + ".");
    ch.wrong(m(num(c)), "used the constant term", "the constant term is the remainder only when dividing by " + m("x") + ".");
    ch.wrong(m(num(ans - c)), "forgot a term", "the constant term was left out of " + m("p(" + num(r) + ")") + ".");
    ch.wrong(m(num(0)), "assumed a factor", "a remainder of 0 would mean " + m("x" + signed_term(-r, "")) + " is a factor.");
    d.rationale = "By the remainder theorem, dividing " + m("p(x)") + " by " + m("x" + signed_term(-r, "")) + " leaves " + m("p(" + num(r) + ")") + ": " +
                  m("(" + num(r) + ")^3" + signed_term(a, "(" + num(r) + ")^2") + signed_term(b, "(" + num(r) + ")") + signed_term(c, "") + " = " + num(ans)) + ".";
    d.params = Params().add("a", a).add("b", b).add("c", c).add("r", r).add("answer", R(ans)).str();
    return ch.finish(d, g, 4);
  });
}

}  // namespace tarvelon::bank::kit
