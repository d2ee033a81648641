#include <gtest/gtest.h>
#include "bank/generator.hpp"
#include "bank/verify.hpp"
#include <iostream>
using namespace tarvelon::bank;
TEST(Smoke, All) {
  for (auto& t : templates()) {
    GenerationStats st; int fails = 0;
    for (uint64_t s = 0; s < 2000; ++s) if (!generate(t.id, s, st)) ++fails;
    std::cout << t.id << " drafts=" << st.drafts << " rejected=" << st.rejected << " fails=" << fails << "\n";
    auto it = generate(t.id, 7);
    if (it) { std::cout << "  " << it->question_text << "\n"; for (auto& o : it->options) std::cout << "   * " << o << "\n"; std::cout << "  key " << it->correct_answer << "\n  " << it->rationale << "\n"; }
  }
}
