#pragma once
#include <string>
#include <vector>

#include "item.hpp"

namespace tarvelon::bank {

// Every reason the item would misbehave in the pages or break the bank's vocabulary; empty
// when the item is sound. Generated items (with a template id) get the stricter text check. `expected_choices` of 0 accepts any count from 2 to 6.
std::vector<std::string> verify_item(const Item& item, size_t expected_choices = 0);

// Text defects a generator can leave behind (stray NaN, "+ -", "--", "x^1", empty math);
// written prose is checked only for the ones prose never needs.
std::vector<std::string> text_defects(const std::string& text, bool generated);

// Section (module) a domain may belong to for an exam; empty when the pair is unknown.
std::string module_for(const std::string& exam, const std::string& domain);
bool module_has_domain(const std::string& exam, const std::string& module,
                       const std::string& domain);

}  // namespace tarvelon::bank
