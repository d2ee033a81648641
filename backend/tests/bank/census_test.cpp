// The bank every install starts with: counts per exam, section, domain and difficulty, and the
// properties the exam forms rely on. Prints the census it checks.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>

#include "bank/answer_rules.hpp"
#include "bank/loader.hpp"
#include "bank/verify.hpp"

using namespace tarvelon::bank;

namespace {

struct Census {
  std::map<std::tuple<std::string, std::string, std::string, std::string>, int> cell;  // exam, module, domain, difficulty
  std::map<std::pair<std::string, std::string>, int> section;                          // exam, module
  std::map<std::tuple<std::string, std::string, std::string>, int> choice_items;       // exam, module, difficulty (multiple choice)
  int total(const std::string& exam) const {
    int n = 0;
    for (auto& [k, v] : section) if (k.first == exam) n += v;
    return n;
  }
};

Census take() {
  Census c;
  for (const auto& it : seed_bank()) {
    ++c.cell[{it.exam, it.module, it.domain, it.difficulty}];
    ++c.section[{it.exam, it.module}];
    if (!it.is_spr) ++c.choice_items[{it.exam, it.module, it.difficulty}];
  }
  return c;
}

}  // namespace

TEST(Census, EveryItemIsSoundAndUnique) {
  std::set<std::string> ids, stems;
  std::map<size_t, int> key_position;
  size_t authored = 0;
  for (const auto& it : seed_bank()) {
    auto errs = verify_item(it);
    EXPECT_TRUE(errs.empty()) << it.id << ": " << (errs.empty() ? "" : errs[0]);
    EXPECT_TRUE(ids.insert(it.id).second) << "duplicate id " << it.id;
    EXPECT_TRUE(stems.insert(it.raw_original_text + "\x1f" + it.question_text).second) << "duplicate question " << it.id;
    const size_t want = it.exam == "ACT" && it.module == "Math" ? 5 : 4;
    if (!it.is_spr) EXPECT_EQ(it.options.size(), want) << it.id;
    if (it.template_id.empty()) {
      ++authored;
      ++key_position[static_cast<size_t>(rules::correct_choice_index(it.options, it.correct_answer))];
    }
  }
  // Authored keys are spread over the positions, not parked on one letter.
  for (size_t pos = 0; pos < 4; ++pos) EXPECT_GT(key_position[pos] * 100, static_cast<int>(authored) * 15) << "position " << pos;
}

TEST(Census, CountsMeetTheMinimums) {
  Census c = take();
  std::printf("\nBank census (exam / section / domain / difficulty: items)\n");
  for (auto& [k, n] : c.cell)
    std::printf("  %s / %s / %s / %s: %d\n", std::get<0>(k).c_str(), std::get<1>(k).c_str(), std::get<2>(k).c_str(), std::get<3>(k).c_str(), n);
  for (auto& [k, n] : c.section) std::printf("  %s %s total: %d\n", k.first.c_str(), k.second.c_str(), n);
  std::printf("  SAT total: %d, ACT total: %d\n", c.total("SAT"), c.total("ACT"));

  for (const auto& d : sat_rw_domains())
    for (const auto& diff : difficulties()) EXPECT_GE((c.cell[{"SAT", "Reading_Writing", d, diff}]), 12) << d << " " << diff;
  for (const auto& d : sat_math_domains())
    for (const auto& diff : difficulties()) EXPECT_GE((c.cell[{"SAT", "Math", d, diff}]), 12) << d << " " << diff;
  EXPECT_GE(c.total("SAT"), 288);
  EXPECT_GE((c.section[{"ACT", "English"}]), 75);
  EXPECT_GE((c.section[{"ACT", "Math"}]), 60);
  EXPECT_GE((c.section[{"ACT", "Reading"}]), 40);
  EXPECT_GE((c.section[{"ACT", "Science"}]), 40);
  // Every ACT Math cell holds at least one template's seed run, so an exam form can ask for
  // any difficulty in any math domain.
  for (const auto& d : act_domains())
    if (module_for("ACT", d) == "Math")
      for (const auto& diff : difficulties()) EXPECT_GE((c.cell[{"ACT", "Math", d, diff}]), 12) << d << " " << diff;
  for (const auto& d : act_domains()) {
    int n = 0;
    for (const auto& diff : difficulties()) n += c.cell[{"ACT", module_for("ACT", d), d, diff}];
    EXPECT_GE(n, 10) << d;
  }
}

TEST(Census, BothSecondModuleRoutesFillWithoutRepeats) {
  // A full SAT takes module 1 from the whole section and module 2 from one band. Even if module 1
  // drew only from that band, the band must still hold a whole second module of choice items
  // (the exam views drop typed-answer items).
  Census c = take();
  for (auto [module, size] : {std::pair<std::string, int>{"Reading_Writing", 27}, {"Math", 22}})
    for (const char* band : {"Easy", "Hard"})
      EXPECT_GE((c.choice_items[{"SAT", module, band}]), 2 * size) << module << " " << band;
}
