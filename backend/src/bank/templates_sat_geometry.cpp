// SAT Math, Geometry and Trigonometry: angles, area, right triangles, circles, solids, trig.
#include "template_kit.hpp"

namespace tarvelon::bank::kit {
namespace {

using R = Rational;

// Registers one template under the "sat.geo" group with the Geometry and Trigonometry labels. The
// last TemplateInfo value is 0 for spr templates and 4 otherwise.
void add(std::vector<Registration>& out, const char* id, const char* diff, Body body, bool spr = false) {
  out.push_back({TemplateInfo{id, "sat.geo", "SAT", "Geometry and Trigonometry", diff, spr, spr ? 0u : 4u}, std::move(body)});
}

// a and b are the legs and c is the hypotenuse.
struct Triple { int64_t a, b, c; };
// Every entry satisfies a^2 + b^2 = c^2 with a < b, for example 400 + 441 = 841 = 29^2. The
// function-local static is built on the first call and shared afterwards.
const std::vector<Triple>& triples() {
  static const std::vector<Triple> t{{3, 4, 5},    {5, 12, 13},  {8, 15, 17},  {7, 24, 25},  {20, 21, 29}, {9, 40, 41},  {12, 35, 37},
                                     {11, 60, 61}, {28, 45, 53}, {33, 56, 65}, {16, 63, 65}, {48, 55, 73}, {13, 84, 85}};
  return t;
}

// sqrt(n) as k*sqrt(r) in TeX.
std::string radical(int64_t n) {
  // The loop divides out square factors while collecting their roots in k. For 72, f = 2 leaves 18
  // with k = 2, and f = 3 leaves 2 with k = 6, giving 6 and 2. The loop bound uses the shrinking
  // r, so it stops early.
  int64_t k = 1, r = n;
  for (int64_t f = 2; f * f <= r; ++f)
    while (r % (f * f) == 0) { r /= f * f; k *= f; }
  return sqrt_form(k, r);
}

}  // namespace

// Appends the eleven Geometry and Trigonometry templates to out. Each body returns false when its
// draw is rejected.
void add_sat_geometry(std::vector<Registration>& out) {
  add(out, "sat.geo.triangle_angle", "Easy", [](Rng& g, Draft& d) {
    int64_t a = g.range(20, 110), b = g.range(15, 100);
    int64_t c = 180 - a - b;
    // Sums that leave the third angle under 10 degrees are rejected, so the answer is at least 10.
    if (c < 10) return false;
    d.stem = "In triangle " + m("PQR") + ", the measure of angle " + m("P") + " is " + m(num(a) + "^\\circ") + " and the measure of angle " + m("Q") + " is " + m(num(b) + "^\\circ") +
             ". What is the measure, in degrees, of angle " + m("R") + "?";
    Choices ch;
    ch.correct(m(num(c)), "the angles of a triangle add up to " + m("180^\\circ") + ", and " + m("180 - " + num(a) + " - " + num(b) + " = " + num(c)) + ".");
    ch.wrong(m(num(360 - a - b)), "used the wrong angle sum", m("360^\\circ") + " is the angle sum of a quadrilateral, not a triangle.");
    ch.wrong(m(num(a + b)), "added the given angles", "this is the sum of the two given angles, which equals the exterior angle at " + m("R") + ".");
    ch.wrong(m(num(180 - a)), "subtracted one angle", "both given angles must be subtracted from " + m("180") + ".");
    // This distractor is offered only when a is under 90, so 90 - a stays positive.
    if (a < 90) ch.wrong(m(num(90 - a)), "assumed a right angle", "nothing says the triangle has a right angle.");
    d.rationale = "The three angles add up to " + m("180^\\circ") + ": " + m(num(a) + " + " + num(b) + " + R = 180") + ", so " + m("R = " + num(c)) + ".";
    d.params = Params().add("a", a).add("b", b).add("answer", R(c)).str();
    return ch.finish(d, g, 4);
  });

  add(out, "sat.geo.rectangle_area", "Easy", [](Rng& g, Draft& d) {
    int64_t l = g.range(4, 25), w = g.range(2, 20);
    // A square is rejected, since its length and width would be the same number.
    if (l == w) return false;
    int64_t p = 2 * (l + w);
    d.stem = "A rectangle has a perimeter of " + m(num(p)) + " centimeters and a length of " + m(num(l)) + " centimeters. What is the area of the rectangle, in square centimeters?";
    Choices ch;
    ch.correct(m(num(l * w)), "the width is " + m("\\frac{" + num(p) + "}{2} - " + num(l) + " = " + num(w)) + ", and " + m(num(l) + " \\cdot " + num(w) + " = " + num(l * w)) + ".");
    // For l = 10 and w = 4, the perimeter is 28. These slips give 10 * 18 = 180 and 10 * 8 = 80,
    // against the correct 40.
    ch.wrong(m(num(l * (p - l))), "forgot to halve the perimeter", "the perimeter counts each side twice, so length plus width is half of it.");
    ch.wrong(m(num(l * (p - 2 * l))), "forgot to halve the perimeter", "after removing both lengths, what remains is two widths, not one.");
    ch.wrong(m(num(w)), "answered a different quantity", "this is the width, not the area.");
    ch.wrong(m(num(l * p)), "multiplied by the perimeter", "area is length times width.");
    d.rationale = "Length plus width is half the perimeter, " + m(num(p / 2)) + ", so the width is " + m(num(w)) + ". Area: " + m(num(l) + " \\cdot " + num(w) + " = " + num(l * w)) + ".";
    d.params = Params().add("perimeter", p).add("length", l).add("answer", R(l * w)).str();
    return ch.finish(d, g, 4);
  });

  add(out, "sat.geo.pythagorean", "Easy", [](Rng& g, Draft& d) {
    Triple t = g.pick(triples());
    // Scaling a triple by k from 1 to 4 keeps integer sides, so 3-4-5 times 3 gives 9-12-15.
    int64_t k = g.range(1, 4), a = t.a * k, b = t.b * k, c = t.c * k;
    bool find_leg = g.chance(50);
    Choices ch;
    if (!find_leg) {
      d.stem = "A right triangle has legs of lengths " + m(num(a)) + " and " + m(num(b)) + ". What is the length of the hypotenuse?";
      ch.correct(m(num(c)), m(num(a) + "^2 + " + num(b) + "^2 = " + num(c * c)) + ", whose square root is " + m(num(c)) + ".");
      ch.wrong(m(num(a + b)), "added the legs", "the Pythagorean theorem adds the squares of the legs, not the legs.");
      ch.wrong(m(num(c * c)), "forgot the square root", "this is the square of the hypotenuse.");
      // b is larger than a in every table entry and k is positive, so b^2 - a^2 is positive. For
      // 9-12-15 this gives the square root of 63, which is 3 times the square root of 7.
      ch.wrong(m(radical(b * b - a * a)), "subtracted the squares", "the squares of the legs are added to give the square of the hypotenuse.");
      d.rationale = "By the Pythagorean theorem, " + m("c^2 = " + num(a) + "^2 + " + num(b) + "^2 = " + num(a * a) + " + " + num(b * b) + " = " + num(c * c)) + ", so " + m("c = " + num(c)) + ".";
      d.params = Params().add("leg1", a).add("leg2", b).add("answer", R(c)).str();
    } else {
      d.stem = "A right triangle has a hypotenuse of length " + m(num(c)) + " and one leg of length " + m(num(a)) + ". What is the length of the other leg?";
      ch.correct(m(num(b)), m(num(c) + "^2 - " + num(a) + "^2 = " + num(b * b)) + ", whose square root is " + m(num(b)) + ".");
      // For 9-12-15, c^2 + a^2 = 306 = 9 * 34, so this shows 3 times the square root of 34.
      ch.wrong(m(radical(c * c + a * a)), "added the squares", "the hypotenuse is the longest side, so the leg's square is the difference of squares.");
      ch.wrong(m(num(c - a)), "subtracted the sides", "the theorem relates the squares of the sides, not the sides.");
      ch.wrong(m(num(b * b)), "forgot the square root", "this is the square of the missing leg.");
      d.rationale = "By the Pythagorean theorem, " + m("b^2 = " + num(c) + "^2 - " + num(a) + "^2 = " + num(c * c) + " - " + num(a * a) + " = " + num(b * b)) + ", so " + m("b = " + num(b)) + ".";
      d.params = Params().add("hypotenuse", c).add("leg", a).add("answer", R(b)).str();
    }
    return ch.finish(d, g, 4);
  });

  add(out, "sat.geo.circle_area", "Medium", [](Rng& g, Draft& d) {
    static const std::vector<std::pair<const char*, const char*>> units{{"inches", "square inches"}, {"centimeters", "square centimeters"},
                                                                         {"feet", "square feet"}, {"meters", "square meters"}};
    auto [unit, square] = g.pick(units);
    int64_t r = g.range(2, 30);
    // The circumference 2 pi r is given, and the radius r from 2 to 30 is what the student
    // recovers.
    d.stem = "A circle has a circumference of " + m(pi_multiple(2 * r)) + " " + unit + ". What is the area of the circle, in " + square + "?";
    Choices ch;
    ch.correct(m(pi_multiple(r * r)), "the radius is " + m(num(r)) + ", and " + m("\\pi r^2 = " + pi_multiple(r * r)) + ".");
    // Using the diameter 2r as the radius squares it to 4r^2.
    ch.wrong(m(pi_multiple(4 * r * r)), "used the diameter as the radius", m(num(2 * r)) + " is the diameter; the radius is half of it.");
    ch.wrong(m(pi_multiple(2 * r)), "answered a different quantity", "this is the circumference.");
    ch.wrong(m(pi_multiple(r)), "forgot to square", "the area formula squares the radius.");
    ch.wrong(m(pi_multiple(2 * r * r)), "used the wrong formula", m("2\\pi r^2") + " is not the area of a circle.");
    d.rationale = "From " + m("2\\pi r = " + pi_multiple(2 * r)) + ", " + m("r = " + num(r)) + ". The area is " + m("\\pi (" + num(r) + ")^2 = " + pi_multiple(r * r)) + ".";
    d.params = Params().add("r", r).add("answer", R(r * r)).str();
    return ch.finish(d, g, 4);
  });

  add(out, "sat.geo.similar_triangles_spr", "Medium", [](Rng& g, Draft& d) {
    int64_t ab = g.range(3, 15), bc = g.range(3, 15);
    // The scale is a fraction such as 3/2. A scale of 1, like 3/3, is rejected, and so is AB equal
    // to BC.
    R scale(g.range(2, 9), g.range(1, 4));
    if (scale == R(1) || ab == bc) return false;
    R de = R(ab) * scale, ef = R(bc) * scale;
    // DE must be whole, but EF may be a fraction. For AB = 6, BC = 5 and a scale of 3/2, DE is 9
    // and EF is 15/2, which the typed key accepts as a rational.
    if (!de.is_integer()) return false;
    d.stem = "Triangle " + m("ABC") + " is similar to triangle " + m("DEF") + ", where " + m("A") + ", " + m("B") + " and " + m("C") + " correspond to " + m("D") + ", " + m("E") + " and " + m("F") +
             ". If " + m("AB = " + num(ab)) + ", " + m("BC = " + num(bc)) + " and " + m("DE = " + num(de)) + ", what is the length of " + m("EF") + "?" + kTypedForm;
    d.key = typed(ef);
    d.rationale = "Corresponding sides are proportional: " + m("\\frac{EF}{BC} = \\frac{DE}{AB} = \\frac{" + num(de) + "}{" + num(ab) + "}") + ". So " + m("EF = " + num(bc) + " \\cdot " + num(scale) + " = " + num(ef)) + ".";
    d.params = Params().add("ab", ab).add("bc", bc).add("de", de).add("answer", ef).str();
    return true;
  }, true);

  add(out, "sat.geo.right_triangle_trig", "Medium", [](Rng& g, Draft& d) {
    Triple t = g.pick(triples());
    int64_t k = g.range(1, 3), opp = t.a * k, adj = t.b * k, hyp = t.c * k;
    // The swap lets angle A sit opposite either leg of the triple.
    if (g.chance(50)) std::swap(opp, adj);
    // fn indexes three parallel arrays: names, val and rule.
    int fn = static_cast<int>(g.range(0, 2));
    static const char* names[] = {"\\sin", "\\cos", "\\tan"};
    R val[] = {R(opp, hyp), R(adj, hyp), R(opp, adj)};
    d.stem = "In right triangle " + m("ABC") + ", angle " + m("C") + " is a right angle, " + m("BC = " + num(opp)) + ", " + m("AC = " + num(adj)) + " and " + m("AB = " + num(hyp)) +
             ". What is the value of " + m(std::string(names[fn]) + " A") + "?";
    Choices ch;
    static const char* rule[] = {"opposite over hypotenuse", "adjacent over hypotenuse", "opposite over adjacent"};
    ch.correct(m(num(val[fn])), m(std::string(names[fn]) + " A") + " is " + rule[fn] + ".");
    // The two ratios that were not asked become distractors.
    for (int i = 0; i < 3; ++i)
      if (i != fn) ch.wrong(m(num(val[i])), "used the wrong ratio", "this is " + m(std::string(names[i]) + " A") + ", " + rule[i] + ".");
    // For tan, the reciprocal is adj / opp.
    ch.wrong(m(num(R(1) / val[fn])), "inverted the ratio", "this is the reciprocal of " + m(std::string(names[fn]) + " A") + ".");
    d.rationale = "For angle " + m("A") + ", the opposite side is " + m("BC = " + num(opp)) + ", the adjacent side is " + m("AC = " + num(adj)) + " and the hypotenuse is " + m("AB = " + num(hyp)) +
                  ". So " + m(std::string(names[fn]) + " A = " + num(val[fn])) + ".";
    // names[fn] + 1 skips the leading backslash, so params store "sin", "cos" or "tan".
    d.params = Params().add("opp", opp).add("adj", adj).add("hyp", hyp).add("fn", std::string(names[fn] + 1)).add("answer", val[fn]).str();
    return ch.finish(d, g, 4);
  });

  add(out, "sat.geo.arc_length", "Medium", [](Rng& g, Draft& d) {
    static const std::vector<int64_t> angles{20, 30, 40, 45, 60, 72, 80, 90, 120, 135, 150, 210, 240, 270};
    int64_t theta = g.pick(angles), r = g.range(2, 18);
    // ans is the coefficient of pi. For r = 6 and 120 degrees, it is 1440 / 360 = 4, which prints
    // as 4 pi.
    R ans = R(2 * r * theta, 360);
    d.stem = "A circle has a radius of " + m(num(r)) + ". A central angle of " + m(num(theta) + "^\\circ") + " intercepts an arc of the circle. What is the length of the arc?";
    Choices ch;
    ch.correct(m(pi_multiple(ans)), "the arc is " + m("\\frac{" + num(theta) + "}{360}") + " of the circumference " + m(pi_multiple(2 * r)) + ".");
    ch.wrong(m(pi_multiple(R(r * r * theta, 360))), "used the area formula", "this is the area of the sector, not the arc length.");
    ch.wrong(m(pi_multiple(R(r * theta, 360))), "used the radius for the diameter", "the circumference is " + m("2\\pi r") + ", not " + m("\\pi r") + ".");
    ch.wrong(m(pi_multiple(R(2 * r * theta, 180))), "used the wrong fraction of the circle", "a full circle is " + m("360^\\circ") + ", not " + m("180^\\circ") + ".");
    // This choice has the same value as the answer but prints it without pi.
    ch.wrong(m(num(R(2 * r * theta, 360))), "dropped pi", "the circumference includes the factor " + m("\\pi") + ".");
    d.rationale = "Arc length is " + m("\\frac{\\theta}{360} \\cdot 2\\pi r = \\frac{" + num(theta) + "}{360} \\cdot " + pi_multiple(2 * r) + " = " + pi_multiple(ans)) + ".";
    d.params = Params().add("r", r).add("theta", theta).add("answer", ans).str();
    return ch.finish(d, g, 4);
  });

  add(out, "sat.geo.circle_equation_radius", "Hard", [](Rng& g, Draft& d) {
    int64_t h = g.nonzero(-9, 9), k = g.nonzero(-9, 9), r = g.range(2, 12);
    // Expanding (x - h)^2 + (y - k)^2 = r^2 gives these coefficients. For h = 3, k = -2 and r = 5,
    // D is -6, E is 4 and F is 9 + 4 - 25 = -12. A constant of 0 is rejected.
    int64_t D = -2 * h, E = -2 * k, F = h * h + k * k - r * r;
    if (F == 0) return false;
    d.stem = "The equation of a circle in the " + m("xy") + "-plane is " + m(poly({{1, "x^2"}, {D, "x"}, {1, "y^2"}, {E, "y"}, {F, ""}}) + " = 0") + ". What is the radius of the circle?";
    Choices ch;
    ch.correct(m(num(r)), "completing the square gives " + m("(x" + signed_term(-h, "") + ")^2 + (y" + signed_term(-k, "") + ")^2 = " + num(r * r)) + ".");
    ch.wrong(m(num(r * r)), "forgot the square root", "this is the square of the radius.");
    // In that example this gives the square root of 13.
    ch.wrong(m(radical(h * h + k * k)), "ignored the constant term", "the constant moves to the right side and changes the total.");
    // This distractor is added only when F is negative, so the radicand -F is positive. In the
    // example it is the square root of 12, which is 2 times the square root of 3.
    if (F < 0) ch.wrong(m(radical(-F)), "skipped completing the square", "the squares added while completing the square must be added to the right side too.");
    ch.wrong(m(num(2 * r)), "answered a different quantity", "this is the diameter.");
    d.rationale = "Group and complete the squares: " + m("(x" + signed_term(-h, "") + ")^2 - " + num(h * h) + " + (y" + signed_term(-k, "") + ")^2 - " + num(k * k) + signed_term(F, "") + " = 0") +
                  ", so " + m("(x" + signed_term(-h, "") + ")^2 + (y" + signed_term(-k, "") + ")^2 = " + num(r * r)) + " and the radius is " + m(num(r)) + ".";
    d.params = Params().add("D", D).add("E", E).add("F", F).add("answer", R(r)).str();
    return ch.finish(d, g, 4);
  });

  add(out, "sat.geo.sector_area_radians", "Hard", [](Rng& g, Draft& d) {
    // theta is the coefficient of pi. Whole values and values above 2 are rejected, so the angle
    // lies strictly between 0 and 2 pi.
    R theta(g.range(1, 11), g.range(2, 12));
    int64_t r = g.range(2, 12);
    if (theta.is_integer() || theta > R(2)) return false;
    // For r = 6 and theta = 1/3, the area is 36 * (1/3) / 2 = 6, which prints as 6 pi.
    R ans = R(r * r) * theta / R(2);
    d.stem = "A sector of a circle with radius " + m(num(r)) + " has a central angle of " + m(pi_multiple(theta)) + " radians. What is the area of the sector?";
    Choices ch;
    ch.correct(m(pi_multiple(ans)), "sector area is " + m("\\frac{1}{2} r^2 \\theta") + " with " + m("\\theta") + " in radians.");
    ch.wrong(m(pi_multiple(R(r * r) * theta)), "forgot the one-half", "the sector is " + m("\\frac{\\theta}{2\\pi}") + " of the area " + m("\\pi r^2") + ", which gives the factor " + m("\\frac{1}{2}") + ".");
    ch.wrong(m(pi_multiple(R(r) * theta)), "answered a different quantity", "this is the arc length " + m("r\\theta") + ".");
    ch.wrong(m(pi_multiple(R(r * r) * theta / R(4))), "used the diameter", "an extra factor of one-half was applied.");
    ch.wrong(m(pi_multiple(R(r) * theta / R(2))), "forgot to square", "the radius is squared in the area formula.");
    d.rationale = "The sector is " + m("\\frac{\\theta}{2\\pi}") + " of the circle's area " + m("\\pi r^2") + ": " + m("\\frac{1}{2}(" + num(r) + ")^2 \\cdot " + pi_multiple(theta) + " = " + pi_multiple(ans)) + ".";
    d.params = Params().add("r", r).add("theta_over_pi", theta).add("answer", ans).str();
    return ch.finish(d, g, 4);
  });

  add(out, "sat.geo.volume_scale", "Hard", [](Rng& g, Draft& d) {
    int64_t kr = g.range(2, 5);
    // The height factor is 1/2, 1/3 or 1/4 with a 30 percent chance, and a whole number from 2 to
    // 5 otherwise.
    R kh = g.chance(30) ? R(1, g.range(2, 4)) : R(g.range(2, 5));
    bool cone = g.chance(50);
    // For a radius factor of 3 and a height factor of 1/2, the volume scales by 9 / 2. The cone's
    // one third cancels in the ratio, so both solids share the answer.
    R ans = R(kr * kr) * kh;
    const char* solid = cone ? "right circular cone" : "right circular cylinder";
    d.stem = std::string("The radius of a ") + solid + " is multiplied by " + m(num(kr)) + " and its height is multiplied by " + m(num(kh)) +
             ". The volume of the new solid is how many times the volume of the original solid?";
    Choices ch;
    ch.correct(m(num(ans)), "volume is proportional to " + m("r^2 h") + ": " + m(num(kr) + "^2 \\cdot " + num(kh) + " = " + num(ans)) + ".");
    ch.wrong(m(num(R(kr) * kh)), "did not square the radius factor", "the radius is squared in the volume formula.");
    ch.wrong(m(num(R(kr * kr * kr) * kh)), "cubed the radius factor", "only " + m("r^2") + " appears in the volume formula.");
    ch.wrong(m(num(R(kr * kr) + kh)), "added the factors", "scale factors multiply.");
    ch.wrong(m(num(R(2 * kr) * kh)), "doubled instead of squared", "squaring " + m(num(kr)) + " gives " + m(num(kr * kr)) + ".");
    d.rationale = std::string("The volume is ") + m(cone ? "\\frac{1}{3}\\pi r^2 h" : "\\pi r^2 h") + ". Replacing " + m("r") + " by " + m(num(kr) + "r") + " and " + m("h") + " by " + m(num(kh) + "h") +
                  " multiplies it by " + m(num(kr * kr) + " \\cdot " + num(kh) + " = " + num(ans)) + ".";
    d.params = Params().add("radius_factor", kr).add("height_factor", kh).add("answer", ans).str();
    return ch.finish(d, g, 4);
  });

  add(out, "sat.geo.cofunction", "Hard", [](Rng& g, Draft& d) {
    Triple t = g.pick(triples());
    // The triple is used unscaled, since only the ratios matter.
    int64_t a = t.a, b = t.b, c = t.c;
    if (g.chance(50)) std::swap(a, b);
    bool from_sin = g.chance(50);
    const char* given = from_sin ? "\\sin" : "\\cos";
    const char* asked = from_sin ? "\\cos" : "\\sin";
    d.stem = "In a right triangle, one acute angle measures " + m("x^\\circ") + " and " + m(std::string(given) + "(x^\\circ) = \\frac{" + num(a) + "}{" + num(c) + "}") + ". What is the value of " +
             m(std::string(asked) + "(90^\\circ - x^\\circ)") + "?";
    Choices ch;
    // The answer is a / c in both directions, because sin x = cos(90 - x) and cos x = sin(90 - x).
    ch.correct(m(num(R(a, c))), "the sine of an angle equals the cosine of its complement.");
    ch.wrong(m(num(R(b, c))), "used the same angle", "this is " + m(std::string(asked) + "(x^\\circ)") + ", not the value at the complementary angle.");
    ch.wrong(m(num(R(c, a))), "inverted the ratio", "this is the reciprocal of the given value.");
    ch.wrong(m(num(R(a, b))), "used the wrong ratio", "this is a tangent ratio.");
    // For 3-4-5 this gives 2 / 5 against the correct 3 / 5.
    ch.wrong(m(num(R(c - a, c))), "subtracted from 1", "cofunctions are equal at complementary angles; they do not add to 1.");
    d.rationale = "The two acute angles of a right triangle are complementary, and the side opposite one is adjacent to the other, so " +
                  m(std::string(asked) + "(90^\\circ - x^\\circ) = " + given + "(x^\\circ) = \\frac{" + num(a) + "}{" + num(c) + "}") + ".";
    d.params = Params().add("a", a).add("c", c).add("answer", R(a, c)).str();
    return ch.finish(d, g, 4);
  });
}

}  // namespace tarvelon::bank::kit
