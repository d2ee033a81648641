// Fills a backend data folder with N generated questions (distinct stems), for the service API
// benchmark: api-bench-seed DATA_DIR N
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_set>

#include "bank/generator.hpp"
#include "bank/loader.hpp"
#include "store/store.hpp"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s DATA_DIR N\n", argv[0]);
    return 64;
  }
  size_t want = std::strtoul(argv[2], nullptr, 10);
  namespace bank = tarvelon::bank;
  std::vector<bank::Item> items;
  std::unordered_set<std::string> stems;
  const auto& ts = bank::templates();
  // round-robin over the templates so every domain and difficulty is represented
  for (uint64_t seed = 1000; items.size() < want && seed < 1000 + want * 20; ++seed) {
    for (const auto& t : ts) {
      if (items.size() >= want) break;
      auto it = bank::generate(t.id, seed);
      if (!it || !stems.insert(it->question_text).second) continue;
      it->id = "bench-" + std::to_string(items.size() + 1);
      items.push_back(std::move(*it));
    }
  }
  store::Store st(argv[1]);
  auto rep = st.write([&](store::Db& db) { return bank::write_items(db.handle(), items, bank::Transaction::caller); });
  if (!rep.applied) {
    std::fprintf(stderr, "not written: %s\n", rep.errors.empty() ? "?" : rep.errors[0].reason.c_str());
    return 1;
  }
  std::printf("%zu\n", items.size());
  return items.size() == want ? 0 : 1;
}
