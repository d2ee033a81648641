// The pages' answer rules, on the cases their behaviour is defined by.
#include <gtest/gtest.h>

#include "bank/answer_rules.hpp"

using namespace tarvelon::bank::rules;

// Only letters A to J are stripped (K is kept), and "I" is kept as well. "Option" must be
// capitalised. A separator must follow the letter, so "A 5" stays. Leading space is trimmed.
// Stacked prefixes like "B)(c)" are all removed, and '-' counts as a separator, so "e-mail" loses
// "e-".
TEST(AnswerRules, StripChoicePrefix) {
  struct Case { const char* in; const char* out; };
  for (const Case& c : std::initializer_list<Case>{{"A) 12", "12"}, {"(b) 7", "7"}, {"Option C: x", "x"},
                                                   {"option C: x", "option C: x"}, {"I. Only", "I. Only"},
                                                   {"e-mail", "mail"}, {"A 5", "A 5"}, {"K) 3", "K) 3"},
                                                   {"J. 4", "4"}, {"B)(c) 9", "9"}, {" A) 1", "A) 1"},
                                                   {"Option\t D. y ", "y"}})
    EXPECT_EQ(strip_choice_prefix(c.in), c.out) << c.in;
}

// Dollar signs are removed only when they pair up, so "cost: $5" is kept while "$5 and $10" loses
// both. An odd leftover '$' survives, as in "$$$a$" → "$a". Surrounding spaces are trimmed.
TEST(AnswerRules, StripMathDelimiters) {
  struct Case { const char* in; const char* out; };
  for (const Case& c : std::initializer_list<Case>{{"$x^2$", "x^2"}, {"$$\\frac{1}{2}$$", "\\frac{1}{2}"},
                                                   {"$5 and $10", "5 and 10"}, {"$$$a$", "$a"}, {"$a$$b$", "ab$"},
                                                   {"cost: $5", "cost: $5"}, {"  $ 3 $ ", "3"}})
    EXPECT_EQ(strip_math_delimiters(c.in), c.out) << c.in;
}

// There is no numeric equivalence: 0.5, .5 and 1/2 all differ. Spaces inside an answer matter
// strictly. Loose matching tolerates a different run length of spaces ("a  b" vs "a b") but not
// added or removed spaces ("3 / 4"). Case folding also covers non-ASCII letters.
TEST(AnswerRules, AnswersMatchAndLooseMatch) {
  struct Case { const char* a; const char* b; bool strict; bool loose; };
  for (const Case& c : std::initializer_list<Case>{
           {"A) 12", "12", true, true},        {"(b) 7", "7", true, true},
           {"Option C: x", "x", true, true},   {"option C: x", "x", false, false},
           {"I. Only", "i. only", true, true}, {"$x^2$", "x^2", true, true},
           {"$$\\frac{1}{2}$$", "\\frac{1}{2}", true, true},
           {"$$\\frac{1}{2}$$", "1/2", false, false},
           {"0.5", "1/2", false, false},       {".5", "0.5", false, false},
           {"3 / 4", "3/4", false, false},     {" 3/4 ", "3/4", true, true},
           {"X", "x", true, true},             {"B", "7", false, false},
           {"a  b", "a b", false, true},       {"5", "5", true, true},
           {"\xC3\x89t\xC3\xA9", "\xC3\xA9t\xC3\xA9", true, true}})  // É vs é
  {
    // Both argument orders are checked because matching must be symmetric.
    EXPECT_EQ(answers_match(c.a, c.b), c.strict) << c.a << " | " << c.b;
    EXPECT_EQ(answers_match(c.b, c.a), c.strict) << "symmetry: " << c.a;
    EXPECT_EQ(loose_answers_match(c.a, c.b), c.loose) << c.a << " | " << c.b;
  }
}

// Letter detection is looser than prefix stripping. "A 5" and lowercase "option C" give a letter
// even though strip_choice_prefix keeps them. "Apple" and letters past J give nothing, and
// value_or(0) turns nullopt into 0.
TEST(AnswerRules, ChoiceLetter) {
  struct Case { const char* in; char out; };
  for (const Case& c : std::initializer_list<Case>{{"option C: x", 'C'}, {"A 5", 'A'}, {"(d) x", 'D'}, {"I. Only", 0},
                                                   {"K) 5", 0}, {"Option  b. y", 'B'}, {"  h-3", 'H'}, {"Apple", 0},
                                                   {"(k) x", 0}, {"j:", 'J'}})
    EXPECT_EQ(choice_letter(c.in).value_or(0), c.out) << c.in;
}

// With choices, a bare letter selects the choice at that position, and that choice is compared
// with the key. Without choices a letter cannot be resolved, so "c" fails while "$7$" still
// matches 7. An empty answer or a blank key never scores.
TEST(AnswerRules, ScoringMatch) {
  const std::vector<std::string> choices{"A) 3", "B) 5", "C) 7", "D) 9", "E) 11"};
  struct Case { const char* chosen; const char* key; bool with_choices; bool ok; };
  for (const Case& c : std::initializer_list<Case>{{"c", "7", true, true},   {"C", "7", true, true},
                                                   {"C) 7", "7", true, true}, {"b", "7", true, false},
                                                   {"e", "11", true, false},  {"", "7", true, false},
                                                   {"c", " ", true, false},   {"$7$", "7", false, true},
                                                   {"c", "7", false, false},  {"Option D: 9", "(d) 9", true, true}})
    EXPECT_EQ(scoring_match(c.chosen, c.key, c.with_choices ? choices : std::vector<std::string>{}), c.ok)
        << c.chosen << " | " << c.key;
}

// The first option matching the key wins: two "7"s give 1. A letter used as the key is not
// resolved, so it gives −1.
TEST(AnswerRules, CorrectChoiceIndexAndPassageRepeats) {
  EXPECT_EQ(correct_choice_index({"A) 12", "B) 7", "C) 7"}, "7"), 1);
  EXPECT_EQ(correct_choice_index({"A) 12", "B) 7"}, "8"), -1);
  EXPECT_EQ(correct_choice_index({"x", "y"}, "B"), -1);

  // An empty passage, a passage that equals the question apart from spacing and case, a passage
  // contained in the question, and the same words in another order all count as repeats.
  EXPECT_TRUE(passage_repeats_question("", "What is x?"));
  EXPECT_TRUE(passage_repeats_question("What is   2+2?", " what is 2+2? "));
  EXPECT_TRUE(passage_repeats_question("2+2", "What is 2+2 equal to?"));
  EXPECT_TRUE(passage_repeats_question("on the mat the cat sat today", "the cat sat on the mat today"));
  EXPECT_FALSE(passage_repeats_question(
      "Beekeepers in Portugal plant lavender between hives and fields to feed their colonies all year.",
      "Which choice best states the main idea of the text?"));
}
