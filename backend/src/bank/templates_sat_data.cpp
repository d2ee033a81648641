// SAT Math, Problem-solving and Data Analysis: percents, rates, statistics, probability, units.
#include <algorithm>

#include "template_kit.hpp"

namespace tarvelon::bank::kit {
namespace {

using R = Rational;

// Registers one template under the "sat.psda" group with the Problem-solving and Data Analysis
// labels. The last TemplateInfo value is 0 when spr is true and 4 otherwise. The body lambda is
// moved into the registration.
void add(std::vector<Registration>& out, const char* id, const char* diff, Body body, bool spr = false) {
  out.push_back({TemplateInfo{id, "sat.psda", "SAT", "Problem-solving and Data Analysis", diff, spr, spr ? 0u : 4u}, std::move(body)});
}

// Money in dollars as shown in choices: whole dollars, or two decimals; empty when not exact cents.
std::string money(R v) {
  // A negative amount returns the empty string, the same result as an amount that is not whole
  // cents, so callers need only one emptiness check.
  if (v.sign() < 0) return {};
  // Whole-dollar amounts print with no decimal point, so 135 stays "135" rather than "135.00".
  if (v.is_integer()) return num(v);
  // Scaling by 100 turns an exact-cents amount into an integer. For 12.345 the product is 1234.5,
  // which is not an integer, so the function returns empty.
  R cents = v * R(100);
  if (!cents.is_integer()) return {};
  int64_t c = cents.num();
  // Builds the dollars, a point, then the tens and units digits of the cents. For 12.5, c is 1250,
  // c / 100 is 12, c % 100 / 10 is 5 and c % 10 is 0, which gives "12.50". Building the two digits
  // separately keeps a leading zero, so 3.05 prints as "3.05".
  std::string s = std::to_string(c / 100) + ".";
  s += static_cast<char>('0' + c % 100 / 10);
  s += static_cast<char>('0' + c % 10);
  return s;
}

std::string pct(R v) {  // "25\%" inside math, exact decimals only
  std::string d = v.decimal();
  // In TeX a bare % starts a comment, so the sign is escaped. A value with no exact decimal stays
  // empty, and callers can drop that choice.
  return d.empty() ? std::string() : d + "\\%";
}

}  // namespace

// Appends the nine Problem-solving and Data Analysis templates to out. Each body fills a Draft
// from the Rng and returns false when the values it drew are rejected.
void add_sat_data(std::vector<Registration>& out) {
  add(out, "sat.psda.percent_of", "Easy", [](Rng& g, Draft& d) {
    static const std::vector<int64_t> ps{5, 8, 12, 15, 20, 25, 30, 35, 40, 45, 60, 64, 75, 85};
    struct Ctx { const char* whole; const char* part; };
    static const std::vector<Ctx> ctx{{"A school has %N students. Of these, %P%% are in the school band", "How many students are in the band?"},
                                      {"A factory produced %N bolts in one shift, and %P%% of them failed inspection", "How many bolts failed inspection?"},
                                      {"A library holds %N books, and %P%% of them are biographies", "How many biographies does the library hold?"},
                                      {"A survey was answered by %N residents, and %P%% said they ride the bus to work", "How many of these residents ride the bus to work?"}};
    int64_t p = g.pick(ps);
    // unit is the smallest multiple of n for which p percent of n is whole. For p = 15, the gcd is
    // 5 and unit is 20, so n is a multiple of 20 and 15 * 20 / 100 = 3.
    int64_t unit = 100 / std::gcd(p, int64_t{100});
    // The multiplier bounds put n between about 40 and 1200 in steps of unit. The max calls keep
    // the lower bound at least 1 and the upper bound at least 2 when unit is large.
    int64_t n = unit * g.range(std::max<int64_t>(1, 40 / unit), std::max<int64_t>(2, 1200 / unit));
    // For p = 8, unit is 25 and the multiplier can be 1, which gives n = 25. Totals under 40 like
    // this are rejected.
    if (n < 40) return false;
    // The answer is always a whole number, because n is a multiple of unit.
    R ans = R(p * n, 100);
    const Ctx& c = g.pick(ctx);
    std::string s = c.whole;
    // Each placeholder is replaced in place. The four-character marker %P%% becomes the number
    // followed by a single percent sign, so p = 15 reads "15%".
    s.replace(s.find("%N"), 2, std::to_string(n));
    s.replace(s.find("%P%%"), 4, std::to_string(p) + "%");
    d.stem = s + ". " + c.part;
    Choices ch;
    ch.correct(m(num(ans)), m(num(p) + "\\%") + " of " + m(num(n)) + " is " + m("\\frac{" + num(p) + "}{100} \\cdot " + num(n) + " = " + num(ans)) + ".");
    // Each distractor models one slip. For p = 25 and n = 200 the answer is 50; the complement
    // gives 150, dividing by 10 gives 500, inverting gives 800 and skipping the division gives
    // 5000.
    ch.wrong(m(num(n - ans)), "found the complement", "this is the number that are not in the group, " + m(num(100 - p) + "\\%") + " of the total.");
    ch.wrong(m(dec(R(p * n, 10))), "misplaced the decimal", "the percent was divided by 10 instead of 100.");
    ch.wrong(m(dec(R(100 * n, p))), "inverted the percent", "the total was divided by " + m("\\frac{" + num(p) + "}{100}") + " instead of multiplied by it.");
    ch.wrong(m(num(p * n)), "forgot to divide by 100", "a percent is a number out of 100.");
    d.rationale = m(num(p) + "\\%") + " means " + m("\\frac{" + num(p) + "}{100}") + ". Multiply: " + m("\\frac{" + num(p) + "}{100} \\cdot " + num(n) + " = " + num(ans)) + ".";
    d.params = Params().add("p", p).add("n", n).add("answer", ans).str();
    return ch.finish(d, g, 4);
  });

  add(out, "sat.psda.unit_rate", "Easy", [](Rng& g, Draft& d) {
    // rate is the amount per unit of time, t is the time given in the stem and s is the time asked
    // about.
    int64_t rate = g.range(3, 24), t = g.range(2, 9), s = g.range(2, 15);
    // When s equals t, the asked amount would simply repeat the given amount, so that draw is
    // rejected.
    if (s == t) return false;
    // The given amount is built as rate * t, so the unit rate divides exactly. For rate 7, t 3 and
    // s 5, the stem shows 21 in 3 and the answer is 35.
    int64_t made = rate * t, ans = rate * s;
    static const std::vector<std::pair<const char*, const char*>> ctx{{"A machine fills %A bottles in %T minutes", "bottles will it fill in %S minutes"},
                                                                     {"A printer prints %A pages in %T minutes", "pages will it print in %S minutes"},
                                                                     {"A cyclist rides %A kilometers in %T hours", "kilometers will the cyclist ride in %S hours"},
                                                                     {"A pump moves %A liters of water in %T seconds", "liters will it move in %S seconds"}};
    // The structured binding copies the chosen pair of C strings, one for the stem's first
    // sentence and one for its question.
    auto [a, b] = g.pick(ctx);
    std::string s1 = a, s2 = b;
    s1.replace(s1.find("%A"), 2, std::to_string(made));
    s1.replace(s1.find("%T"), 2, std::to_string(t));
    s2.replace(s2.find("%S"), 2, std::to_string(s));
    d.stem = s1 + ". At this rate, how many " + s2 + "?";
    Choices ch;
    ch.correct(m(num(ans)), "the rate is " + m(num(made) + " \\div " + num(t) + " = " + num(rate)) + " per unit of time, and " + m(num(rate) + " \\cdot " + num(s) + " = " + num(ans)) + ".");
    // With 21 made in 3 and s = 5, the distractors here are 21 * 3 / 5 = 12.6, 21 + 5 = 26 and 21
    // * 5 = 105.
    ch.wrong(m(dec(R(made * t, s))), "inverted the proportion", "the times were set up upside down in the proportion.");
    ch.wrong(m(num(made + s)), "added instead of scaling", "a rate scales by multiplication, not by adding the new time.");
    ch.wrong(m(num(made * s)), "forgot to find the unit rate", "the total for " + m(num(t)) + " units of time was multiplied by " + m(num(s)) + " without dividing by " + m(num(t)) + ".");
    ch.wrong(m(dec(R(t * s, made))), "inverted the rate", "time per amount was used instead of amount per time.");
    d.rationale = "Unit rate: " + m("\\frac{" + num(made) + "}{" + num(t) + "} = " + num(rate)) + ". Over " + m(num(s)) + " units of time: " + m(num(rate) + " \\cdot " + num(s) + " = " + num(ans)) + ".";
    d.params = Params().add("amount", made).add("time", t).add("new_time", s).add("answer", R(ans)).str();
    return ch.finish(d, g, 4);
  });

  add(out, "sat.psda.mean", "Easy", [](Rng& g, Draft& d) {
    std::vector<int64_t> v(5);
    // Five values are drawn, each from 2 to 40.
    for (auto& x : v) x = g.range(2, 40);
    int64_t sum = 0;
    for (auto x : v) sum += x;
    // The last value is raised so that the sum becomes a multiple of 5. A sum of 97 leaves
    // remainder 2, so (5 - 2) % 5 = 3 is added, giving a sum of 100 and a mean of 20. A sum
    // already divisible by 5 adds (5 - 0) % 5 = 0. After this step the last value can reach 44.
    v[4] += (5 - sum % 5) % 5;  // a whole-number mean
    // sum must get the same increase as v[4], or the mean and the stem would disagree.
    sum += (5 - sum % 5) % 5;
    // The median and range use a sorted copy, while the stem lists the values in the order they
    // were drawn.
    std::vector<int64_t> sorted = v;
    std::sort(sorted.begin(), sorted.end());
    // In five sorted values the median sits at index 2.
    int64_t mean = sum / 5, median = sorted[2], range = sorted[4] - sorted[0];
    std::string list;
    for (size_t i = 0; i < v.size(); ++i) list += (i ? ", " : "") + num(v[i]);
    d.stem = "A data set consists of the values " + m(list) + ". What is the mean of the data set?";
    Choices ch;
    ch.correct(m(num(mean)), "the sum is " + m(num(sum)) + " and there are 5 values: " + m(num(sum) + " \\div 5 = " + num(mean)) + ".");
    ch.wrong(m(num(median)), "used the median", "the median is the middle value in order, not the mean.");
    // Dividing by 4 can leave a fraction, so this choice goes through dec, not num.
    ch.wrong(m(dec(R(sum, 4))), "miscounted the values", "the sum was divided by 4, but there are 5 values.");
    ch.wrong(m(num(range)), "used the range", "the range is the largest value minus the smallest.");
    ch.wrong(m(num(sum)), "forgot to divide", "this is the sum of the values.");
    d.rationale = "Add the values: " + m(num(sum)) + ". Divide by the number of values, 5: the mean is " + m(num(mean)) + ".";
    // params records the values after the adjustment, so the stored list matches the stem.
    d.params = Params().add_list("values", v).add("answer", R(mean)).str();
    return ch.finish(d, g, 4);
  });

  add(out, "sat.psda.percent_change", "Medium", [](Rng& g, Draft& d) {
    static const std::vector<int64_t> ps{10, 15, 20, 25, 30, 40, 50, 60, 75, 80};
    int64_t p = g.pick(ps);
    // A 50 percent chance picks an increase or a decrease.
    bool up = g.chance(50);
    // Decreases of 75 or 80 percent are rejected, so a decrease is never more than 60 percent.
    if (!up && p >= 75) return false;
    // This uses the same unit scheme as percent_of. For p = 15, unit is 20 and the multiplier runs
    // from 1 to 20, so a is between 20 and 400 and a * p / 100 is whole.
    int64_t unit = 100 / std::gcd(p, int64_t{100});
    int64_t a = unit * g.range(std::max<int64_t>(1, 20 / unit), std::max<int64_t>(2, 400 / unit));
    // For a = 200, p = 15 and an increase, b is 200 + 30 = 230.
    int64_t b = up ? a + a * p / 100 : a - a * p / 100;
    d.stem = "The price of a concert ticket changed from " + num(a) + " dollars to " + num(b) + " dollars. By what percent did the price " + (up ? "increase" : "decrease") + "?";
    Choices ch;
    // add_pct silently skips a candidate whose percent has no exact decimal, so fewer distractors
    // than written may reach finish.
    auto add_pct = [&](R v, bool ok, const char* name, const std::string& why) {
      std::string t = pct(v);
      if (t.empty()) return;
      if (ok) ch.correct(m(t), why); else ch.wrong(m(t), name, why);
    };
    add_pct(R(p), true, "", "the change, " + m(num(std::abs(b - a))) + ", is " + m(num(p) + "\\%") + " of the original price " + m(num(a)) + ".");
    // For 200 to 230, this is 3000 / 230, which has no exact decimal, so the choice is dropped.
    // The next three give 115, 30 and 85.
    add_pct(R(100 * std::abs(b - a), b), false, "divided by the new value", "percent change is measured against the original value.");
    add_pct(R(100 * b, a), false, "gave the new value as a percent", "this is the new price as a percent of the old one, not the change.");
    add_pct(R(std::abs(b - a)), false, "gave the amount of change", "the change in dollars is not a percent.");
    add_pct(R(100 - p), false, "found the complement", "this subtracts the percent change from 100.");
    d.rationale = "Percent change is " + m("\\frac{\\text{change}}{\\text{original}} \\cdot 100 = \\frac{" + num(std::abs(b - a)) + "}{" + num(a) + "} \\cdot 100 = " + num(p) + "\\%") + ".";
    d.params = Params().add("from", a).add("to", b).add("answer", R(p)).str();
    return ch.finish(d, g, 4);
  });

  add(out, "sat.psda.missing_value_spr", "Medium", [](Rng& g, Draft& d) {
    // n, from 4 to 7, is the total count of numbers, and mean is drawn from 10 to 60.
    int64_t n = g.range(4, 7), mean = g.range(10, 60);
    std::vector<int64_t> v(static_cast<size_t>(n - 1));
    int64_t sum = 0;
    // Each known value lies within 15 of the mean, so nothing bounds the missing value. It can
    // come out zero or negative.
    for (auto& x : v) { x = g.range(mean - 15, mean + 15); sum += x; }
    // For n = 4, mean 20 and known values 10, 25 and 30, the missing value is 80 - 65 = 15. When
    // the known values already exceed n * mean, x is at most 0 and the draw is rejected.
    int64_t x = n * mean - sum;
    if (x <= 0) return false;
    std::string list;
    for (size_t i = 0; i < v.size(); ++i) list += (i ? ", " : "") + num(v[i]);
    // The stem ends with kTypedForm, and the answer is stored in d.key rather than built as
    // choices.
    d.stem = "The mean of " + num(n) + " numbers is " + num(mean) + ". Of these numbers, " + num(n - 1) + " are " + m(list) + ". What is the remaining number?" + kTypedForm;
    d.key = typed(R(x));
    d.rationale = "The " + num(n) + " numbers add up to " + m(num(n) + " \\cdot " + num(mean) + " = " + num(n * mean)) + ". The known ones add up to " + m(num(sum)) +
                  ", so the remaining number is " + m(num(n * mean) + " - " + num(sum) + " = " + num(x)) + ".";
    d.params = Params().add("n", n).add("mean", mean).add_list("values", v).add("answer", R(x)).str();
    // This body returns true directly, with no Choices object and no finish call. That matches the
    // registration flag true, which sets the TemplateInfo value to 0.
    return true;
  }, true);

  add(out, "sat.psda.two_way_probability", "Medium", [](Rng& g, Draft& d) {
    // who completes the survey sentence, r1 and r2 label the rows, and c1 and c2 label the
    // columns.
    struct Ctx { const char* who; const char* r1; const char* r2; const char* c1; const char* c2; };
    static const std::vector<Ctx> ctx{{"students were asked whether they prefer studying in the morning or at night", "Grade 10", "Grade 11", "Morning", "Night"},
                                      {"visitors to a park were asked whether they came by bicycle or by car", "Weekday", "Weekend", "Bicycle", "Car"},
                                      {"members of a club were asked whether they prefer fiction or nonfiction", "Under 30", "30 or older", "Fiction", "Nonfiction"}};
    const Ctx& c = g.pick(ctx);
    // The cells are laid out as row r1 = (a, b) and row r2 = (e, f), so column c1 holds a and e.
    int64_t a = g.range(8, 60), b = g.range(8, 60), e = g.range(8, 60), f = g.range(8, 60);
    // col is the c1 column total, row is the r1 row total and total is the sum of all four cells.
    int64_t col = a + e, row = a + b, total = a + b + e + f;
    // The table is sent as text lines with cells separated by pipes. A Total column and a Total
    // row follow the data.
    d.stem = std::string("In a survey, ") + c.who + ". The results are summarized in the table.\n" +
             "Group | " + c.c1 + " | " + c.c2 + " | Total\n" + c.r1 + " | " + num(a) + " | " + num(b) + " | " + num(row) + "\n" + c.r2 + " | " + num(e) + " | " + num(f) + " | " + num(e + f) +
             "\nTotal | " + num(col) + " | " + num(b + f) + " | " + num(total) + "\nIf one person who answered " + c.c1 + " is chosen at random, what is the probability that the person is in the group " + c.r1 + "?";
    Choices ch;
    // The answer is the conditional probability of r1 among those who answered c1, which is a /
    // col.
    ch.correct(m(num(R(a, col))), "of the " + m(num(col)) + " people who answered " + c.c1 + ", " + m(num(a)) + " are in " + c.r1 + ".");
    ch.wrong(m(num(R(a, total))), "used the wrong total", "the choice is made only among those who answered " + std::string(c.c1) + ", not among everyone.");
    ch.wrong(m(num(R(a, row))), "used the wrong total", "dividing by the row total answers a different question: the chance a " + std::string(c.r1) + " person answered " + c.c1 + ".");
    ch.wrong(m(num(R(e, col))), "used the wrong cell", "this is the probability of the other group.");
    ch.wrong(m(num(R(col, total))), "used the wrong cell", "this is the probability that a person from the whole survey answered " + std::string(c.c1) + ".");
    d.rationale = "The condition limits the choice to the " + m(num(col)) + " people who answered " + c.c1 + ". Of them, " + m(num(a)) + " are in " + c.r1 + ", so the probability is " +
                  m("\\frac{" + num(a) + "}{" + num(col) + "}" + (R(a, col).den() != col ? " = " + num(R(a, col)) : "")) + ".";
    // The cells are recorded in the order a, b, e, f.
    d.params = Params().add_list("cells", {a, b, e, f}).add("answer", R(a, col)).str();
    return ch.finish(d, g, 4);
  });

  add(out, "sat.psda.successive_percent", "Hard", [](Rng& g, Draft& d) {
    static const std::vector<int64_t> ps{10, 20, 25, 30, 40, 50};
    // The original price is a multiple of 20, from 40 to 800.
    int64_t p = g.pick(ps), q = g.pick(ps), price = g.range(2, 40) * 20;
    R ans = R(price) * R(100 + p, 100) * R(100 - q, 100);
    std::string key = money(ans);
    // Prices that do not come out in exact cents are rejected, and so are draws where both
    // percents are equal. For 120 dollars, up 25 and down 10, the price goes 150, then 135.
    if (key.empty() || p == q) return false;
    d.stem = "A store raised the price of a jacket by " + num(p) + "%. Later, it reduced the new price by " + num(q) + "%. The original price was " + num(price) +
             " dollars. What is the final price, in dollars?";
    Choices ch;
    // add_money drops any distractor that money cannot print, which includes any amount that is
    // not exact cents.
    auto add_money = [&](R v, const char* name, const std::string& why) {
      std::string t = money(v);
      if (!t.empty()) ch.wrong(m(t), name, why);
    };
    ch.correct(m(key), "each change multiplies the current price: " + m(num(price) + " \\cdot " + dec(R(100 + p, 100)) + " \\cdot " + dec(R(100 - q, 100)) + " = " + key) + ".");
    add_money(R(price) * R(100 + p - q, 100), "added the percents", "percent changes apply one after the other to different amounts, so they do not simply add.");
    add_money(R(price) * R(100 + p, 100) - R(price * q, 100), "applied a change to the wrong amount", "the reduction applies to the raised price, not to the original one.");
    // With 120, 25 and 10, skipping the increase gives 108 and skipping the reduction gives 150.
    add_money(R(price) * R(100 - q, 100), "ignored a change", "the first increase was left out.");
    add_money(R(price) * R(100 + p, 100), "ignored a change", "the later reduction was left out.");
    // The raised price is always a whole number of dollars. The price is 20k and every 100 + p in
    // the list is a multiple of 5, so price * (100 + p) / 100 = k * (100 + p) / 5. This means
    // money never returns empty here.
    d.rationale = "After the increase: " + m(num(price) + " \\cdot " + dec(R(100 + p, 100)) + " = " + money(R(price) * R(100 + p, 100))) + ". After the reduction: " +
                  m(money(R(price) * R(100 + p, 100)) + " \\cdot " + dec(R(100 - q, 100)) + " = " + key) + ".";
    d.params = Params().add("price", price).add("up", p).add("down", q).add("answer", ans).str();
    return ch.finish(d, g, 4);
  });

  add(out, "sat.psda.weighted_mean", "Hard", [](Rng& g, Draft& d) {
    static const std::vector<int64_t> totals{10, 20, 25, 40, 50};  // class sizes whose means end as exact decimals
    // n1 runs from 4 to total - 4, so each section has at least 4 students. Both means are drawn
    // from 60 to 95.
    int64_t total = g.pick(totals), n1 = g.range(4, total - 4), n2 = total - n1, m1 = g.range(60, 95), m2 = g.range(60, 95);
    // If n1 equals n2, averaging the means would give the correct answer. If m1 equals m2, every
    // weighting gives the same value. Both cases are rejected.
    if (n1 == n2 || m1 == m2) return false;
    // The denominator divides a total whose only prime factors are 2 and 5, so the mean has a
    // terminating decimal. For 4 students at 80 and 6 at 70, the mean is 740 / 10 = 74.
    R ans(n1 * m1 + n2 * m2, n1 + n2);
    std::string k = ans.decimal();
    // Decimal strings longer than six characters are rejected. add_dec below applies the same cap
    // to the distractors.
    if (k.empty() || k.size() > 6) return false;
    d.stem = "In a class, " + num(n1) + " students in section A had a mean test score of " + num(m1) + ", and " + num(n2) + " students in section B had a mean score of " + num(m2) +
             ". What is the mean score of all " + num(n1 + n2) + " students?";
    Choices ch;
    ch.correct(m(k), "the total of all scores, " + m(num(n1 * m1 + n2 * m2)) + ", divided by " + m(num(n1 + n2)) + " students.");
    auto add_dec = [&](R v, const char* name, const std::string& why) {
      std::string t = v.decimal();
      if (!t.empty() && t.size() <= 6) ch.wrong(m(t), name, why);
    };
    // In the 4-at-80, 6-at-70 case, these give 75, 760 / 10 = 76 and 740 / 2 = 370. The last, 740
    // / 11, has no exact decimal and is dropped.
    add_dec(R(m1 + m2, 2), "averaged the means", "the sections have different sizes, so their means do not count equally.");
    add_dec(R(n2 * m1 + n1 * m2, n1 + n2), "swapped the weights", "each mean must be weighted by its own section's size.");
    add_dec(R(n1 * m1 + n2 * m2, 2), "divided by the number of groups", "the total must be divided by the number of students.");
    add_dec(R(m1 * n1 + m2 * n2, n1 + n2 + 1), "miscounted the students", "the number of students is " + num(n1 + n2) + ".");
    d.rationale = "Total score: " + m(num(n1) + " \\cdot " + num(m1) + " + " + num(n2) + " \\cdot " + num(m2) + " = " + num(n1 * m1 + n2 * m2)) + ". Mean: " +
                  m(num(n1 * m1 + n2 * m2) + " \\div " + num(n1 + n2) + " = " + k) + ".";
    d.params = Params().add("n1", n1).add("m1", m1).add("n2", n2).add("m2", m2).add("answer", ans).str();
    return ch.finish(d, g, 4);
  });

  add(out, "sat.psda.unit_conversion", "Hard", [](Rng& g, Draft& d) {
    // from and to name the units. len_fact and time_fact appear in the stem as given facts. mid
    // names the unit reached after only the length step, and time_unit names the target time unit
    // in the rationale.
    struct Conv { const char* from; const char* to; int64_t len; int64_t time; const char* len_fact; const char* time_fact; const char* mid; const char* time_unit; };
    // len: how many target length units in one source unit; time: seconds or minutes per target time unit.
    static const std::vector<Conv> cs{{"feet per second", "inches per minute", 12, 60, "1 foot = 12 inches", "1 minute = 60 seconds", "inches per second", "minute"},
                                      {"yards per minute", "feet per hour", 3, 60, "1 yard = 3 feet", "1 hour = 60 minutes", "feet per minute", "hour"},
                                      {"meters per second", "centimeters per minute", 100, 60, "1 meter = 100 centimeters", "1 minute = 60 seconds", "centimeters per second", "minute"},
                                      {"feet per minute", "inches per hour", 12, 60, "1 foot = 12 inches", "1 hour = 60 minutes", "inches per minute", "hour"}};
    const Conv& c = g.pick(cs);
    int64_t v = g.range(2, 30);
    // 5 feet per second becomes 5 * 12 * 60 = 3600 inches per minute.
    int64_t ans = v * c.len * c.time;
    d.stem = "An object moves at a constant speed of " + num(v) + " " + c.from + ". What is this speed in " + c.to + "? (" + c.len_fact + "; " + c.time_fact + ")";
    Choices ch;
    ch.correct(m(num(ans)), "multiply by both " + m(num(c.len)) + " and " + m(num(c.time)) + ": " + m(num(v) + " \\cdot " + num(c.len) + " \\cdot " + num(c.time) + " = " + num(ans)) + ".");
    // For that case, the four distractors are 5 * 60 / 12 = 25, 5 * 12 / 60 = 1, 60 and 300.
    ch.wrong(m(dec(R(v * c.time, c.len))), "divided by a conversion factor", "each larger unit holds " + m(num(c.len)) + " smaller ones, so the number must be multiplied by it.");
    ch.wrong(m(dec(R(v * c.len, c.time))), "divided by a conversion factor", "a longer time unit covers more distance, so the rate must be multiplied by " + m(num(c.time)) + ".");
    ch.wrong(m(num(v * c.len)), "converted only one unit", "the time unit was not converted.");
    ch.wrong(m(num(v * c.time)), "converted only one unit", "the length unit was not converted.");
    d.rationale = "Change the length unit first: " + m(num(v) + " \\cdot " + num(c.len) + " = " + num(v * c.len)) + " " + c.mid + ". One " + c.time_unit + " is " + m(num(c.time)) +
                  " times as long, so multiply again: " + m(num(v * c.len) + " \\cdot " + num(c.time) + " = " + num(ans)) + " " + c.to + ".";
    d.params = Params().add("v", v).add("length_factor", c.len).add("time_factor", c.time).add("answer", R(ans)).str();
    return ch.finish(d, g, 4);
  });
}

}  // namespace tarvelon::bank::kit
