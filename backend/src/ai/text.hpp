// Small text helpers shared by the tutors.
#pragma once

#include <string>
#include <vector>

#include "ai/chat.hpp"

namespace ai::text {

std::string trim(const std::string& s);
std::string capitalize(std::string s);
// The first `n` sentences (ends at ". ", "? " or "! " outside $...$ math).
std::string first_sentences(const std::string& s, size_t n);
// The latest message of the student, or "" when there is none.
std::string last_user(const std::vector<Message>& msgs);
// Lines of a Markdown body that are bullets ("- ..."), without the marker.
std::vector<std::string> bullets(const std::string& markdown);
bool contains_any(const std::string& lower_text, const std::vector<const char*>& words);
// "1 h", "1.5 h", "30 min"
std::string hours(double h);
// The choice letter the student asks about ("why isn't B", "choice c", "(D)"), or -1.
int asked_letter(const std::string& text, size_t option_count);

}  // namespace ai::text
