// Items generated and verified per second, per template family, on one core. Baseline in the
// same run: verifying already-built items of the family (the answer rules alone), so the ratio
// shows what drawing and writing an item costs on top of checking it. Times are this thread's
// CPU time (best of several rounds), so other work on a shared machine does not count.
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bank/generator.hpp"
#include "bank/verify.hpp"

#include <time.h>
using namespace tarvelon::bank;

namespace {

double cpu_now() {
  timespec ts;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

}  // namespace

int main() {
  constexpr uint64_t kPerTemplate = 10000;
  constexpr int kRounds = 5;
  std::map<std::string, std::vector<const TemplateInfo*>> families;
  for (const auto& t : templates()) families[t.family].push_back(&t);

  std::printf("%-10s %10s %16s %16s %8s %10s\n", "family", "templates", "gen+verify/s", "verify-only/s", "ratio", "vs 100k/s");
  size_t sink = 0;
  double worst = 1e18;
  for (const auto& [family, list] : families) {
    std::vector<Item> built;
    double gen_best = 1e18, ver_best = 1e18;
    for (int round = 0; round < kRounds; ++round) {
      built.clear();
      double t0 = cpu_now();
      for (const TemplateInfo* t : list)
        for (uint64_t s = 0; s < kPerTemplate; ++s)
          if (auto it = generate(t->id, s + round * kPerTemplate)) built.push_back(std::move(*it));
      double t1 = cpu_now();
      for (const auto& it : built) sink += verify_item(it, it.is_spr ? 0 : it.options.size()).size();
      double t2 = cpu_now();
      gen_best = std::min(gen_best, t1 - t0);
      ver_best = std::min(ver_best, t2 - t1);
    }
    double n = static_cast<double>(built.size());
    double gen_rate = n / gen_best, ver_rate = n / ver_best;
    worst = std::min(worst, gen_rate);
    std::printf("%-10s %10zu %16.0f %16.0f %7.2fx %9.2fx\n", family.c_str(), list.size(), gen_rate, ver_rate, ver_rate / gen_rate, gen_rate / 100000.0);
  }
  std::printf("slowest family: %.0f items/s (%.2fx the 100,000/s target)%s\n", worst, worst / 100000.0, sink == 12345 ? " " : "");
  return 0;
}
