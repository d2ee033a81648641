#pragma once
// The pages' text rules for choices and answer keys, reproduced exactly so the
// bank can prove each item is judged the way the pages will judge it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvelon::bank::rules {

std::string trim(std::string_view s);           // JavaScript String.prototype.trim
std::string lower(std::string_view s);          // toLowerCase for ASCII, Latin-1, Greek, Cyrillic
std::string collapse_ws(std::string_view s);    // each white-space run -> one space

std::string strip_choice_prefix(std::string_view s);
std::string strip_math_delimiters(std::string_view s);
std::string normalize_answer(std::string_view s);
std::string normalize_answer_loose(std::string_view s);
bool answers_match(std::string_view a, std::string_view b);
bool loose_answers_match(std::string_view answer, std::string_view key);
bool scoring_match(std::string_view chosen, std::string_view key,
                   const std::vector<std::string>& choices);
// The scoring match's own normalisation (delimiters, A-D prefixes, trim, lower case).
std::string scoring_normalize(std::string_view s);
std::optional<char> choice_letter(std::string_view choice);
int correct_choice_index(const std::vector<std::string>& options, std::string_view key);
bool passage_repeats_question(std::string_view passage, std::string_view question);

}  // namespace tarvelon::bank::rules
