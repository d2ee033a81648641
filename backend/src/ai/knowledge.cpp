/*
 * Holds a fixed, in-memory knowledge base of SAT and ACT study topics and the lookups that pick
 * topics for a user's text or a test domain. topics() builds the table once and returns it by
 * reference, so every Topic pointer handed out by topic_by_id, find_topics and topic_for_domain
 * points into that one static vector and stays valid for the rest of the program. find_topics
 * lowercases the text, scores each topic by which of its keyword phrases occur at word boundaries,
 * adjusts the score by whether the text names the SAT or the ACT and by the caller's exam, and
 * returns the positive scores best first. topic_for_domain maps a domain label to a topic id
 * through its own fixed table. Nothing is written after the statics are built, so the functions
 * need no particular call order.
 */
#include "ai/knowledge.hpp"

#include <algorithm>
#include <cctype>

namespace ai {

// Takes its argument by value and lowercases that copy, so the caller's string is untouched.
// find_topics relies on it because every keyword in the table is written in lowercase and only the
// user's text is converted, so "Digital SAT" and "digital sat" score the same.
std::string lower_ascii(std::string s) {
  // The cast to unsigned char is required: handing std::tolower a negative char value, which bytes
  // above 0x7F produce where char is signed, is undefined behaviour. Only characters the current C
  // locale knows are changed; in the default "C" locale that is just A–Z, so bytes of multibyte
  // UTF-8 text pass through unchanged.
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Returns the shared topic table. Each entry lists, in order, an id, a display title, an exam tag
// ("SAT", "ACT", or empty for a topic that serves both exams), its keyword phrases and the answer
// text. Ids must be unique because topic_by_id returns the first match, and keywords must be
// lowercase because find_topics lowercases only the user's text.
const std::vector<Topic>& topics() {
  // A function-local static: it is built on the first call, its initialization is synchronized by
  // the language when threads race on that first call, and it is never modified afterwards. The
  // order of entries matters: find_topics uses a stable sort, so when two topics tie on score the
  // one listed earlier here comes first.
  static const std::vector<Topic> t = {
      {"sat_format", "How the digital SAT is built", "SAT",
       {"digital sat", "sat format", "how long", "structure", "how many questions", "sections", "modules", "bluebook",
        "what is on the sat", "length of the sat"},
       R"KB(**The digital SAT has two sections, each split into two modules.**

- **Reading and Writing:** two modules of 27 questions, 32 minutes each (54 questions, 64 minutes). Every question has its own short passage, from a sentence or two up to about 150 words.
- **Math:** two modules of 22 questions, 35 minutes each (44 questions, 70 minutes). About a quarter of the questions ask you to type your answer instead of choosing one.
- A 10-minute break sits between the sections; the whole test is 2 hours 14 minutes of testing time.
- A graphing calculator (Desmos) and a reference sheet of formulas are available for all of Math.
- Each module contains a few unscored trial questions you cannot tell apart, so treat every question as if it counts.

The second module of each section is **adaptive**: how you do on Module 1 decides whether Module 2 is the harder or the easier version. Ask me "how does routing work" for the details.)KB"},

      {"sat_routing", "How adaptive routing works", "SAT",
       {"routing", "adaptive", "module 2", "second module", "harder module", "hard module", "easier module",
        "higher path", "routed", "route"},
       R"KB(**Routing is decided by Module 1.**

1. Everyone gets a Module 1 with a mix of easy, medium and hard questions.
2. Your Module 1 result picks Module 2: a strong result sends you to the **harder** Module 2, a weaker one to the **easier** Module 2.
3. The harder Module 2 unlocks the top of the score range. The easier one still counts fully, but it caps how high the section score can go (students on the easier path rarely score above the low 600s in that section).

In Tarvelon's practice tests, getting roughly **three in five** Module 1 questions right sends you to the harder Module 2, and your results page shows which path each section took.

**What this means for you**
- Module 1 accuracy is worth more than speed: slow down enough to avoid careless misses early.
- Do not panic if Module 2 feels hard; that is usually the sign you earned the higher path.
- In Module 2, keep answering every question: there is no penalty for a wrong answer.)KB"},

      {"sat_scoring", "How SAT scoring works", "SAT",
       {"score", "scoring", "scored", "scale", "1600", "raw score", "curve", "penalty", "how is my score",
        "section score", "superscore"},
       R"KB(**SAT scores run from 400 to 1600: two section scores of 200 to 800 each.**

- Reading and Writing gives one 200–800 score, Math the other; the total is their sum.
- There is **no penalty for wrong answers**, so never leave a question blank.
- Questions are not worth the same: harder questions and the harder Module 2 carry more weight, which is why the routing after Module 1 matters.
- A few trial questions in each module are not scored, and you cannot tell which ones they are.
- Many colleges "superscore": they take your best section scores across test dates.

**In Tarvelon** your predicted score is the composite of your latest scored result (a full test or the Blueprint diagnostic); it is an observed score, not a guess from a model. Take a full test every week or two so the prediction keeps up with you.)KB"},

      {"predicted_score", "How Tarvelon predicts your score", "",
       {"predicted", "prediction", "predict", "projected", "how is my score predicted", "estimate"},
       R"KB(**Your predicted score is the composite of your most recent scored result** — the latest full test or Blueprint diagnostic you finished. Nothing is invented: if you have not taken a scored test yet, there is no prediction.

- Practice sets, play mode and reviews do not change it; they feed your **domain accuracies** instead, which decide your weakest domain and your study plan.
- The reports also show your best score, your average and your lift (latest minus first).
- To move the prediction, take another full test after a week or two of focused practice on your weakest domain.)KB"},

      {"blueprint", "The Blueprint diagnostic", "",
       {"blueprint", "diagnostic", "first test", "where do i start", "get started"},
       R"KB(**The Blueprint is Tarvelon's short diagnostic: 10 questions drawn across every domain of your exam, untimed (about 17 minutes).**

- It runs in test mode: no feedback until the end, so it measures what you know rather than what you learn on the way.
- When you finish, it is scored and saved to your account. That gives you a predicted score, accuracy per domain and your weakest domain.
- Full-length tests unlock after it, and the tutor and coach use it to personalize everything.
- Retake it any time from your profile to refresh your weak-area map.)KB"},

      {"morvane", "Variants of a question", "",
       {"morvane", "variant", "variants", "fresh numbers", "new version", "similar question", "same concept"},
       R"KB(**A variant is the same problem with fresh numbers** — the Morvane engine behind "Try a variant" and the drills.

- For generated math questions, the engine draws new values, recomputes the answer exactly, and builds the wrong choices from real mistakes (a sign slip, a forgotten square root, a percent applied to the wrong base).
- Doing two or three variants right after a miss is the fastest way to check you learned the **method** and not just the answer.
- Tip: before you look at the choices of a variant, say out loud which step the original question tested. If you can name the step, you own it.)KB"},

      {"pacing_sat", "Pacing on the digital SAT", "SAT",
       {"pacing", "time management", "running out of time", "too slow", "timing", "time per question", "faster",
        "speed", "rushing", "timer"},
       R"KB(**Budget about 71 seconds per Reading and Writing question and about 95 seconds per Math question.**

- **Reading and Writing (27 questions, 32 minutes):** grammar and transition questions often take 30–45 seconds; use the saved time on evidence and cross-text questions.
- **Math (22 questions, 35 minutes):** the first third of a module is usually quicker. Aim to reach question 15 with at least 12 minutes left.
- **Two-pass method:** answer everything you can in one pass, flag anything that will take more than about 2 minutes, then come back to the flags.
- Never leave a blank: pick your best remaining choice before time runs out, since wrong answers cost nothing.
- In practice, time yourself by module, not by question — checking the clock after every question costs more time than it saves.)KB"},

      {"pacing_act", "Pacing on the ACT", "ACT",
       {"act pacing", "act timing", "act time", "time on the act", "act too fast", "act speed"},
       R"KB(**The ACT is a speed test: plan your time per passage, not per question.**

- **English:** about 36 seconds per question on the classic form (75 in 45 minutes): roughly 9 minutes per passage.
- **Math:** about 1 minute per question; the early questions are easier, so bank time there for the last 15.
- **Reading:** about 8–9 minutes per passage including its questions; skim for structure, then go to the questions.
- **Science:** about 5 minutes per passage; read the graphs and tables first, the text only when a question needs it.
- Fill in every answer: there is no penalty for guessing. Pick one "letter of the day" for the last-minute guesses.

The ACT revised its format in 2025 (shorter sections, Science optional for the composite); check act.org for the format of your test date.)KB"},

      {"guessing", "Guessing and elimination", "",
       {"guess", "guessing", "eliminate", "elimination", "process of elimination", "unsure", "stuck", "blank"},
       R"KB(**Always answer — neither the SAT nor the ACT takes points off for a wrong answer.**

- **Eliminate first.** Cross out choices that are off topic, too extreme ("always", "never", "completely"), or answer a different question than the one asked.
- **Plug in.** In Math, test the remaining choices in the equation, or pick easy numbers for the variables and compare.
- **Flag and move.** If two choices remain after a minute, choose one, flag it, and come back only if time is left.
- **Do not change answers on a hunch.** Change an answer only when you find a concrete reason (a misread word, an arithmetic slip).)KB"},

      {"info_ideas", "Information and Ideas", "SAT",
       {"information and ideas", "info & ideas", "info and ideas", "central idea", "main idea", "command of evidence",
        "evidence", "inference", "inferences", "support the claim", "textual evidence", "quantitative evidence"},
       R"KB(**Information and Ideas asks what a text says, what it implies, and what evidence supports a claim.**

- **Central idea:** state the passage's point in under ten words before reading the choices. The right answer is usually a paraphrase; wrong ones are true details or too broad.
- **Command of evidence (text):** underline the exact claim in the question. The right quotation supports *that* claim, not the topic in general.
- **Command of evidence (graphs and tables):** read the title, axes and units first. Check every part of a choice against the data — one wrong number or a reversed comparison kills it.
- **Inferences:** the answer must follow from the passage with no outside knowledge. If you need an extra assumption, it is wrong.
- Practice habit: after each miss, write down the word in the question you skipped over (*most*, *weaken*, *directly*).)KB"},

      {"craft_structure", "Craft and Structure", "SAT",
       {"craft and structure", "craft & structure", "words in context", "vocabulary", "word meaning", "text structure",
        "purpose", "cross-text", "cross text", "two texts", "author's purpose", "function of"},
       R"KB(**Craft and Structure covers words in context, how a text is built, and how two texts relate.**

- **Words in context:** cover the blank, predict your own word from the sentence's logic (look for contrast words like *however* and *although*), then choose the closest match. Do not pick a word just because it is difficult.
- **Text structure and purpose:** ask what the sentence *does* — introduces, contrasts, gives an example, qualifies a claim. Choices with the wrong verb ("criticizes" when the author only describes) are out.
- **Cross-text connections:** summarize each author's position in one line, then ask how Text 2's author would respond to Text 1's specific claim, not to the topic.
- Build vocabulary with words that appear in academic writing (*undermine*, *tentative*, *corroborate*), learned in a sentence rather than as a list.)KB"},

      {"expression_ideas", "Expression of Ideas", "SAT",
       {"expression of ideas", "expression", "transition", "transitions", "rhetorical synthesis", "notes",
        "the student wants to", "logical flow"},
       R"KB(**Expression of Ideas: transitions and rhetorical synthesis.**

**Transitions** — decide the relationship between the two sentences before reading the choices:
- continuation: *furthermore, moreover, in addition*
- contrast: *however, nevertheless, by contrast, still*
- cause and effect: *therefore, thus, consequently, as a result*
- example: *for instance, for example*
- sequence: *then, subsequently, finally*
If two choices mean the same thing, neither is correct.

**Rhetorical synthesis (the bulleted notes)** — read the goal in the question first ("emphasize a similarity", "introduce the study to an audience unfamiliar with it"). The right choice meets *that goal*; accurate but off-goal choices are the trap. You do not need to read every note closely.)KB"},

      {"conventions", "Standard English Conventions", "SAT",
       {"standard english conventions", "conventions", "grammar", "punctuation", "semicolon", "colon", "comma",
        "subject-verb", "agreement", "pronoun", "verb tense", "modifier", "apostrophe", "run-on", "comma splice",
        "grammar rules", "writing rules", "boundaries"},
       R"KB(**The grammar rules that decide most Conventions questions:**

1. **Two complete sentences** need a period, a semicolon, or a comma **plus** *and/but/or/so*. A comma alone between them is a comma splice.
2. **Colon:** the part before it must be a complete sentence; what follows explains or lists.
3. **Commas around extra information** come in pairs (or a comma and a period): *The author, who grew up in Lima, writes in Spanish.* Do not put a comma between a subject and its verb.
4. **Subject–verb agreement:** find the real subject and ignore the phrase in between: *The list of items **is** long.*
5. **Pronouns** must match their noun in number: *each student … **their** / the students … **their*** — watch *it* versus *they* for companies and groups (singular).
6. **Verb tense** follows the time frame of the surrounding sentences.
7. **Modifiers** sit next to what they describe: *Walking home, **I** saw…*, not *Walking home, the rain…*
8. **Possessives:** *its* (possessive) vs *it's* (it is); plural possessive *the students' books*.

When two choices are both grammatical, the shorter, clearer one is usually right.)KB"},

      {"reading_strategy", "Reading comprehension strategies", "",
       {"reading comprehension", "reading strategies", "reading", "passage", "passages", "read faster",
        "comprehension"},
       R"KB(**Read for the job the question gives you.**

1. **Read the question first** on the SAT (each passage is short and has one question): you then know whether you are hunting for a main idea, a word's meaning or evidence.
2. **Summarize in a phrase** before looking at the choices; pre-phrasing keeps attractive wrong answers from steering you.
3. **Prove it.** Every correct answer can be pointed to in the text. If you cannot find the line, the choice goes.
4. **Watch the traps:** true but irrelevant, too extreme, right words in the wrong relationship, and outside knowledge.
5. **On the ACT**, passages are long: skim the first and last paragraph and the first sentence of the others, then answer the line-specific questions first.

Practice: after a set, re-read each missed question and name the trap you fell for. Patterns show up within a week.)KB"},

      {"algebra", "Algebra", "SAT",
       {"algebra", "linear equation", "linear equations", "slope", "intercept", "system of equations", "systems",
        "inequality", "inequalities", "linear function", "y = mx + b", "solve for x"},
       R"KB(**Algebra on the SAT is all about linear relationships.**

- **Linear equations:** undo operations in reverse order, and do the same thing to both sides. Check by substituting.
- **Slope:** $m = \frac{y_2 - y_1}{x_2 - x_1}$. In $y = mx + b$, $m$ is the rate of change and $b$ the starting value (the $y$-intercept).
- **Parallel lines** have equal slopes; **perpendicular** slopes multiply to $-1$.
- **Systems:** use elimination when coefficients line up, substitution when one variable is already alone. *No solution* means same slope, different intercept; *infinitely many* means the equations are multiples of each other.
- **Inequalities:** flip the sign when multiplying or dividing by a negative number.
- **Word problems:** name what the variable counts, then translate "per" as a rate (slope) and "initial/fixed" as the intercept.
- Desmos is a strong check: graph both sides and read the intersection.)KB"},

      {"advanced_math", "Advanced Math", "SAT",
       {"advanced math", "nonlinear", "polynomial", "polynomials", "exponential", "function", "functions",
        "equivalent expressions", "factor", "factoring", "composition", "rational expression"},
       R"KB(**Advanced Math: quadratics, polynomials, exponentials and functions.**

- **Quadratics:** factor, use the quadratic formula, or read the form: vertex form $a(x-h)^2 + k$ shows the vertex $(h, k)$; factored form $a(x-r)(x-s)$ shows the zeros.
- **Exponential models:** $y = a(1 + r)^t$ grows by the rate $r$ each period; $(1 - r)$ is decay. "Doubles every 3 years" is $a \cdot 2^{t/3}$.
- **Exponent rules:** $x^a x^b = x^{a+b}$, $(x^a)^b = x^{ab}$, $x^{-a} = \frac{1}{x^a}$, $x^{1/n} = \sqrt[n]{x}$.
- **Functions:** $f(g(x))$ means evaluate $g$ first. A point $(a, b)$ on the graph means $f(a) = b$.
- **Equivalent expressions:** expand or factor one side until it matches; or substitute a simple number like $x = 2$ into both and compare.
- **Polynomial remainders:** the remainder when $p(x)$ is divided by $x - a$ is $p(a)$.)KB"},

      {"quadratics", "Solving quadratic equations", "",
       {"quadratic", "quadratics", "quadratic equation", "quadratic formula", "discriminant", "vertex",
        "parabola", "completing the square", "roots", "zeros"},
       R"KB(**Four ways to solve a quadratic $ax^2 + bx + c = 0$ — pick the fastest one for the question.**

1. **Factor** when the numbers are friendly: $x^2 - 5x + 6 = (x-2)(x-3)$, so $x = 2$ or $x = 3$.
2. **Quadratic formula** always works: $x = \frac{-b \pm \sqrt{b^2 - 4ac}}{2a}$.
3. **Complete the square** when you need vertex form or a circle's center.
4. **Graph it in Desmos** and read the $x$-intercepts.

**Shortcuts the SAT loves**
- **Discriminant** $b^2 - 4ac$: positive → two real solutions, zero → one, negative → none.
- **Sum of roots** $= -\frac{b}{a}$, **product** $= \frac{c}{a}$ — no solving needed.
- **Vertex** at $x = -\frac{b}{2a}$; that is where the minimum or maximum is.
- "Exactly one solution" questions usually mean: set the discriminant to 0 and solve for the constant.)KB"},

      {"psda", "Problem-solving and Data Analysis", "SAT",
       {"problem-solving and data analysis", "problem solving", "data analysis", "ratio", "ratios", "proportion",
        "rate", "unit conversion", "units", "probability", "scatterplot", "line of best fit", "margin of error",
        "sample", "survey", "statistics", "two-way table"},
       R"KB(**Problem-solving and Data Analysis: ratios, rates, percents, units, statistics and probability.**

- **Ratios and proportions:** set up $\frac{a}{b} = \frac{c}{d}$ with the same units in the same places, then cross-multiply.
- **Unit conversion:** multiply by fractions equal to 1 (e.g. $\frac{60 \text{ min}}{1 \text{ h}}$) and cancel units as you go.
- **Percents:** "$p\%$ of $x$" is $\frac{p}{100} x$. Percent change $= \frac{\text{new} - \text{old}}{\text{old}} \times 100$.
- **Probability from a two-way table:** find the right row or column total for the denominator — "given that" restricts the denominator.
- **Scatterplots:** the slope of the line of best fit is the predicted change in $y$ per unit of $x$.
- **Sampling:** results generalize only to the population that was randomly sampled; a margin of error gives a range for the true value, not a guarantee.
- **Mean vs median:** an outlier pulls the mean toward it and barely moves the median.)KB"},

      {"mean_median_mode", "Mean, median and mode", "",
       {"mean", "median", "mode", "average", "range", "standard deviation", "outlier"},
       R"KB(**Mean, median and mode describe the center of a data set in three different ways.**

- **Mean** (average): add the values and divide by how many there are. For 2, 3, 3, 8, 14: $\frac{30}{5} = 6$.
- **Median:** the middle value once sorted (3 above). With an even count, average the two middle values.
- **Mode:** the most frequent value (3 above). A set can have no mode or several.
- **Range:** largest minus smallest (12 above).
- **Standard deviation** measures spread: values bunched near the mean → small; spread out → large. You will compare it, not compute it.

**SAT favorites**
- An outlier moves the mean a lot and the median little: adding 100 to the set above changes the mean from 6 to 21.7 but the median only from 3 to 5.5.
- If the mean of $n$ values is $m$, their sum is $n \cdot m$ — the key to "missing value" and "new average" questions.)KB"},

      {"percent", "Percents and percent change", "",
       {"percent", "percentage", "percent change", "percent increase", "percent decrease", "discount", "tax",
        "interest"},
       R"KB(**Turn every percent into a multiplier.**

- Increase by $p\%$: multiply by $1 + \frac{p}{100}$ (up 15% → $\times 1.15$).
- Decrease by $p\%$: multiply by $1 - \frac{p}{100}$ (down 20% → $\times 0.80$).
- Successive changes multiply: up 20% then down 20% is $1.2 \times 0.8 = 0.96$, a 4% **loss** overall, not 0%.
- Percent change $= \frac{\text{new} - \text{old}}{\text{old}} \times 100$ — always divide by the **original** value.
- "What percent of $b$ is $a$?" is $\frac{a}{b} \times 100$.
- Reverse a change by dividing: a price of 84 after a 30% discount was $\frac{84}{0.7} = 120$.)KB"},

      {"geometry_trig", "Geometry and Trigonometry", "SAT",
       {"geometry and trigonometry", "geometry", "area", "volume", "perimeter", "angle", "angles", "triangle",
        "triangles", "similar triangles", "parallel lines", "polygon", "cylinder", "cone", "sphere"},
       R"KB(**Geometry and Trigonometry: area and volume, lines and angles, triangles, circles and right-triangle trig.**

- The reference sheet gives area and volume formulas; knowing them by heart saves clicks.
- **Angles:** a straight line is $180^\circ$, a triangle's angles add to $180^\circ$, a polygon with $n$ sides has angles summing to $(n-2) \cdot 180^\circ$. Parallel lines cut by a transversal make equal corresponding and alternate angles.
- **Similar triangles** have proportional sides; if lengths scale by $k$, areas scale by $k^2$ and volumes by $k^3$.
- **Right triangles:** $a^2 + b^2 = c^2$; learn the triples 3-4-5, 5-12-13, 8-15-17 and the special triangles $45$-$45$-$90$ (sides $1 : 1 : \sqrt{2}$) and $30$-$60$-$90$ (sides $1 : \sqrt{3} : 2$).
- **Trig:** SOH-CAH-TOA, and $\sin x^\circ = \cos(90 - x)^\circ$.
- **Circles:** ask me about circles for equations, arcs and radians.
- Draw the figure when none is given and label everything you know.)KB"},

      {"circles", "Circles, arcs and radians", "",
       {"circle", "circles", "radius", "diameter", "circumference", "arc", "arc length", "sector", "radian",
        "radians", "equation of a circle", "center"},
       R"KB(**Circles on the SAT and ACT:**

- **Area** $\pi r^2$, **circumference** $2\pi r$.
- **Arc length** $= \frac{\theta}{360} \cdot 2\pi r$ (degrees) or $r\theta$ (radians). **Sector area** $= \frac{\theta}{360} \cdot \pi r^2$ or $\frac{1}{2} r^2 \theta$.
- **Radians:** $180^\circ = \pi$ radians, so multiply degrees by $\frac{\pi}{180}$.
- **Equation:** $(x - h)^2 + (y - k)^2 = r^2$ has center $(h, k)$ and radius $r$ — note the signs flip.
- If the equation is expanded ($x^2 + y^2 + 6x - 4y = 12$), **complete the square** for $x$ and for $y$: $(x + 3)^2 + (y - 2)^2 = 25$, so the radius is 5.
- A tangent line is perpendicular to the radius at the point of tangency; an inscribed angle is half its central angle.)KB"},

      {"right_triangle_trig", "Right triangles and trigonometry", "",
       {"trig", "trigonometry", "sine", "cosine", "tangent", "sin", "cos", "tan", "soh", "pythagorean",
        "hypotenuse", "special right triangle", "30-60-90", "45-45-90"},
       R"KB(**Right-triangle trigonometry in one page.**

- **SOH-CAH-TOA:** $\sin = \frac{\text{opposite}}{\text{hypotenuse}}$, $\cos = \frac{\text{adjacent}}{\text{hypotenuse}}$, $\tan = \frac{\text{opposite}}{\text{adjacent}}$.
- **Pythagorean theorem:** $a^2 + b^2 = c^2$, with $c$ the hypotenuse (the side across from the right angle).
- **Complementary angles:** $\sin x^\circ = \cos(90 - x)^\circ$; a favorite "which is equal" question.
- **Special triangles:** $45$-$45$-$90$ has sides $s, s, s\sqrt{2}$; $30$-$60$-$90$ has sides $s, s\sqrt{3}, 2s$.
- **From one ratio to another:** if $\sin A = \frac{3}{5}$, sketch a 3-4-5 triangle: then $\cos A = \frac{4}{5}$ and $\tan A = \frac{3}{4}$.
- **Similar triangles share trig ratios**, so the ratio does not depend on the triangle's size.)KB"},

      {"desmos", "Using the graphing calculator", "SAT",
       {"desmos", "calculator", "graphing calculator", "graph it"},
       R"KB(**The built-in Desmos calculator is available for every Math question — use it as a checking tool.**

- **Solve equations:** type each side as $y = \ldots$ and click the intersection.
- **Systems:** enter both equations; the intersection point is the solution. Parallel lines mean no solution.
- **Quadratics:** graph and click the vertex and $x$-intercepts directly.
- **Sliders:** for "for what value of $k$" questions, type the equation with $k$, add the slider and watch when the graph touches or crosses.
- **Regressions and tables:** paste points into a table for means or a line of best fit.
- Practice with it before test day: fumbling with the tool costs more time than it saves.)KB"},

      {"act_format", "How the ACT is built", "ACT",
       {"act format", "act structure", "act sections", "what is on the act", "how long is the act", "act test"},
       R"KB(**The classic ACT has four multiple-choice sections, in this order:**

| Section | Questions | Minutes |
|---|---|---|
| English | 75 | 45 |
| Math | 60 | 60 |
| Reading | 40 | 35 |
| Science | 40 | 35 |

An optional essay (Writing) follows. Math covers pre-algebra through trigonometry, with a calculator allowed; Science tests reading graphs, experiments and competing models — not memorized facts.

The ACT introduced a shorter format in 2025 (English 50 questions in 35 minutes, Math 45 in 50, Reading 36 in 40, Science optional). Check act.org for the version given on your test date; the skills and strategies are the same.)KB"},

      {"act_scoring", "How ACT scoring works", "ACT",
       {"act score", "act scoring", "composite", "36", "act composite"},
       R"KB(**Each ACT section is scored from 1 to 36, and the composite is the average of the section scores, rounded.**

- On the classic form the composite averages English, Math, Reading and Science; on the 2025 format it averages English, Math and Reading, with Science reported separately.
- There is no penalty for wrong answers: answer every question.
- Because the composite is an average, raising your weakest section by 4 points raises the composite by about 1.
- Many colleges superscore the ACT, combining your best section scores across dates.)KB"},

      {"act_english", "ACT English", "ACT",
       {"act english", "english section", "grammar & usage", "rhetorical skills", "production of writing",
        "knowledge of language", "conventions of standard english"},
       R"KB(**ACT English rewards consistent grammar rules and concise writing.**

- **Read the whole sentence**, not just the underlined part; the error is often caused by a word outside it.
- **Shortest correct answer wins** whenever the choices say the same thing: "DELETE" and "OMIT" are right surprisingly often.
- **Punctuation rules** match the SAT's: semicolons join complete sentences, colons follow a complete sentence, extra information takes a pair of commas.
- **Rhetorical questions** ("Should the writer add this sentence?") ask whether the sentence serves the paragraph's focus. Answer "yes/no" first, then pick the reason that matches the passage.
- Pace at about 9 minutes per passage.)KB"},

      {"act_math", "ACT Math", "ACT",
       {"act math", "pre-algebra", "elementary algebra", "intermediate algebra", "coordinate geometry",
        "plane geometry", "act trig"},
       R"KB(**ACT Math is broad and fast: about a minute per question, calculator allowed.**

- The questions get harder as you go; move quickly through the first 30 to save time for the last 20.
- **Know the formulas**: the ACT gives no reference sheet. Slope, midpoint $\left(\frac{x_1+x_2}{2}, \frac{y_1+y_2}{2}\right)$, distance $\sqrt{(x_2-x_1)^2 + (y_2-y_1)^2}$, area and volume, SOH-CAH-TOA, the quadratic formula, and logarithms ($\log_b a = c$ means $b^c = a$).
- **Backsolve** from the answer choices when a question asks for a value: start with the middle choice.
- **Pick numbers** for variables in abstract questions and test each choice.
- Coordinate geometry and plane geometry together are a large share of the section; polygons' interior angles sum to $(n-2) \cdot 180^\circ$.)KB"},

      {"act_reading", "ACT Reading", "ACT",
       {"act reading", "reading: prose", "prose", "key ideas and details", "integration of knowledge"},
       R"KB(**ACT Reading: long passages, tight time.**

- Choose your order: start with the passage type you read fastest (prose fiction, social science, humanities or natural science).
- Skim for structure in 2–3 minutes: the main point of each paragraph in a word or two.
- Answer line-reference and detail questions first; main-idea questions are easier after that.
- Every right answer is supported by the text; paraphrases are correct more often than exact word matches.
- For the paired passages, answer the questions on passage A, then B, then the ones on both.)KB"},

      {"act_science", "ACT Science", "ACT",
       {"act science", "science reasoning", "science", "interpretation of data", "scientific investigation",
        "evaluation of models", "conflicting viewpoints", "experiment"},
       R"KB(**ACT Science is a data-reading test.** You need very little outside science knowledge.

- **Go to the figures first.** Read titles, axes and units; most questions can be answered from one graph or table.
- **Trends:** say in words what happens to $y$ as $x$ increases, then interpolate or extrapolate along it.
- **Experiments:** identify the variable the scientists changed, the one they measured, and what stayed constant.
- **Conflicting viewpoints:** summarize each scientist's claim in one line before answering; questions ask where they agree and differ.
- Budget about 5 minutes per passage, and do not get stuck on the one hard question per passage.)KB"},

      {"test_day", "Test-day strategy", "",
       {"test day", "test-day", "night before", "morning of", "nervous", "anxiety", "stress", "what to bring",
        "strategies should i use"},
       R"KB(**Test-day plan:**

- **The week before:** one last full test at the same time of day as the real test, then light review only. Sleep matters more than one more practice set.
- **The night before:** charge the device, install and check the testing app, pack your admission ticket, ID, an approved calculator and a snack.
- **During the test:** two passes per module — answer, flag, return. Move on from any question after about two minutes.
- **Between modules:** a slow breath and a reset. Do not try to guess how the last module went.
- **If Module 2 feels hard,** that usually means you earned the harder path; keep going.
- Answer every question before time runs out: blanks score nothing.)KB"},

      {"study_method", "How to study effectively", "",
       {"how to study", "study", "studying", "improve", "plan", "schedule", "mistake", "mistakes", "practice",
        "focus", "weak", "weakest"},
       R"KB(**A study routine that moves scores:**

1. **Diagnose** with a timed test, then sort your misses by domain and by cause: content gap, misread, or time.
2. **Target the weakest domain** first: it has the most points left in it. Spend about 60% of your time there, the rest keeping your strong domains warm.
3. **Learn, then drill:** read the rule or method once, then do 10–15 questions on it with explanations.
4. **Keep a mistake log:** question, what you chose, why it was wrong, the rule that fixes it. Re-do the log's questions a week later.
5. **Retest every 1–2 weeks** with a full test to measure progress and practice pacing.

Short daily sessions (30–45 minutes) beat one long weekend session.)KB"},

      {"sat_vs_act", "SAT or ACT?", "",
       {"sat or act", "act or sat", "sat vs act", "act vs sat", "which test", "difference between the sat and act"},
       R"KB(**Both tests are accepted everywhere in the US; choose the one that fits how you work.**

| | Digital SAT | Classic ACT |
|---|---|---|
| Length | 2 h 14 min | about 3 h |
| Time per question | more (about 71–95 s) | less (about 36–60 s) |
| Science section | no (science appears in reading passages) | yes (data reading) |
| Calculator | all of Math | all of Math |
| Adaptive | yes, by module | no |

If you read quickly and like data questions, the ACT can suit you; if you prefer more time per question and shorter passages, the SAT usually does. Take a Blueprint for each exam in Tarvelon and compare where you stand against your target.)KB"},
  };
  // Returned by reference, so callers never copy the table. Because the vector is never resized,
  // pointers to its elements stay valid for the program's lifetime.
  return t;
}

// Looks up a topic by its id with a linear scan in table order. It returns the address of the
// table entry itself, not a copy, so the result can be kept for as long as the program runs.
const Topic* topic_by_id(const std::string& id) {
  // The comparison is exact and case-sensitive: "SAT_format" or "sat_format " with a trailing
  // space finds nothing.
  for (const auto& t : topics())
    if (id == t.id) return &t;
  // No topic has that id, including an empty id; callers must check for nullptr before using the
  // result.
  return nullptr;
}

namespace {
// True when `key` occurs in `text` starting at a word boundary.
bool has_key(const std::string& text, const std::string& key) {
  // Every occurrence of the key is tried, restarting one character past the previous hit, because
  // an early hit inside a longer word must not hide a later standalone one. In "facts about the
  // act", the first "act" (inside "facts") fails the start check, and the search continues to the
  // one at the end, which passes.
  for (size_t p = text.find(key); p != std::string::npos; p = text.find(key, p + 1)) {
    // The start boundary is either the very beginning of the text or any non-alphanumeric byte
    // before the match, so spaces, punctuation, apostrophes and hyphens all qualify. For example
    // "(sat)" and "sat's" both match "sat", but "satisfy" fails at the end check below.
    bool start_ok = p == 0 || !std::isalnum(static_cast<unsigned char>(text[p - 1]));
    // e is one past the last matched character; it equals text.size() when the key ends the text,
    // which the end check treats as a boundary.
    size_t e = p + key.size();
    // allow plurals and simple suffixes, but not a longer word ("act" inside "fact")
    bool end_ok = e >= text.size() || !std::isalnum(static_cast<unsigned char>(text[e])) || key.size() >= 5;
    // A key of five or more characters may be followed by letters, so "score" matches "scores" and
    // "scored" and "variant" matches "variants". Shorter keys must stand alone: "act" is not found
    // in "actual", "sin" not in "since", "mean" not in "meaning", and "36" not in "360". The start
    // check still applies to every key, so no key ever matches from the middle of a word.
    if (start_ok && end_ok) return true;
  }
  // Reached when no occurrence passes both boundary checks, which includes the case where the key
  // never appears at all.
  return false;
}
// Counts the words in a keyword as the number of spaces plus one. For example "how many questions"
// gives 3 and "subject-verb" gives 1, because hyphens do not split words. The count assumes single
// spaces between words, as every key in the table has; an empty string still counts as 1.
int words_in(const char* k) {
  int n = 1;
  for (const char* c = k; *c; ++c)
    if (*c == ' ') ++n;
  return n;
}
}  // namespace

// Ranks the topics that fit a piece of free text. It returns every topic with a positive score,
// best first, or an empty vector when nothing matches. The TopicMatch pointers point into the
// static table. exam is compared exactly with the topic tags, so only "SAT" or "ACT" spelled as in
// the table earns the bonus for the caller's exam.
std::vector<TopicMatch> find_topics(const std::string& text_in, const std::string& exam) {
  // The text is lowercased once here so that each has_key call below can match the lowercase
  // keywords directly.
  std::string text = lower_ascii(text_in);
  // Both exam flags use the same word-boundary rule as the keywords, so "react", "exact" and
  // "saturday" set neither flag. They are computed once for the whole text and reused for every
  // topic.
  bool says_act = has_key(text, "act");
  bool says_sat = has_key(text, "sat");
  std::vector<TopicMatch> out;
  for (const auto& t : topics()) {
    // A topic's score starts at zero; it grows only through keyword hits and can then be raised or
    // lowered by the exam rules.
    int score = 0;
    // Each key counts at most once, however often it appears, since has_key only answers yes or
    // no. A key adds 2 per word plus 1 if it is longer than 8 characters: "slope" adds 2,
    // "quadratic" adds 3, "quadratic formula" adds 5 and "how many questions" adds 7. Overlapping
    // keys both count, so "use the quadratic formula" gives the quadratics topic 3 + 5 = 8.
    for (const char* k : t.keys)
      if (has_key(text, k)) score += 2 * words_in(k) + (std::string(k).size() > 8 ? 1 : 0);
    // Topics without a single keyword hit are skipped before any exam adjustment, so merely naming
    // an exam never brings up a topic on its own.
    if (score == 0) continue;
    // An empty exam tag marks a topic that serves both exams; such topics keep their keyword score
    // unchanged.
    std::string te = t.exam;
    // Only the first rule that applies is used. A topic gets +2 when the text names its exam, −3
    // when the text names only the other exam, and otherwise +1 when its tag equals the caller's
    // exam. When the text names both exams, SAT and ACT topics both get +2 and the caller's exam
    // makes no difference.
    if (!te.empty()) {
      if ((te == "ACT" && says_act) || (te == "SAT" && says_sat)) score += 2;
      else if ((te == "ACT" && says_sat && !says_act) || (te == "SAT" && says_act && !says_sat)) score -= 3;
      else if (te == exam) score += 1;
    }
    // Only positive scores are kept, and that is how the −3 removes a weak topic for the other
    // exam. For "act pacing tips", pacing_act scores 5 for "act pacing" plus 2 for the mention =
    // 7, while pacing_sat scores 2 for "pacing" minus 3 = −1 and is dropped.
    if (score > 0) out.push_back({&t, score});
  }
  // Sorted by descending score. stable_sort keeps table order among equal scores, so ties always
  // resolve to the topic listed first in topics() and the result does not vary between calls.
  std::stable_sort(out.begin(), out.end(), [](const TopicMatch& a, const TopicMatch& b) { return a.score > b.score; });
  return out;
}

// Maps a test-domain label to the topic that teaches it. The match is exact and case-sensitive,
// and a label not in the list gives nullptr. Several labels share one topic: the three ACT science
// domains all map to act_science, and the ACT "Conventions of Standard English" reuses the SAT
// conventions topic.
const Topic* topic_for_domain(const std::string& domain) {
  // Built once on first use, like the topic table. It holds string literals, so no allocation
  // happens per call. It is searched in order, so if a label were listed twice the first entry
  // would win.
  static const std::vector<std::pair<const char*, const char*>> map = {
      {"Information and Ideas", "info_ideas"},
      {"Craft and Structure", "craft_structure"},
      {"Expression of Ideas", "expression_ideas"},
      {"Standard English Conventions", "conventions"},
      {"Algebra", "algebra"},
      {"Advanced Math", "advanced_math"},
      {"Problem-solving and Data Analysis", "psda"},
      {"Geometry and Trigonometry", "geometry_trig"},
      {"Pre-Algebra / Elementary Algebra", "act_math"},
      {"Intermediate Algebra / Coordinate Geometry", "act_math"},
      {"Plane Geometry / Trigonometry", "right_triangle_trig"},
      {"Production of Writing", "act_english"},
      {"Knowledge of Language", "act_english"},
      {"Conventions of Standard English", "conventions"},
      {"Key Ideas and Details", "act_reading"},
      {"Integration of Knowledge and Ideas", "act_reading"},
      {"Interpretation of Data", "act_science"},
      {"Scientific Investigation", "act_science"},
      {"Evaluation of Models, Inferences, and Experimental Results", "act_science"},
  };
  // domain is compared with each C-string label by content. The id found is then resolved through
  // topic_by_id, so an id missing from topics() would also come back as nullptr.
  for (const auto& [d, id] : map)
    if (domain == d) return topic_by_id(id);
  // No label matched, which includes an empty domain string; callers must handle nullptr.
  return nullptr;
}

}  // namespace ai
