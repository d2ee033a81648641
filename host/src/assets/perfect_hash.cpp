/*
 * Builds the displacement table that slot_for reads. Keys are grouped into n buckets by their
 * seed-0 hash, and buckets are placed largest first. A bucket with two or more keys searches for
 * one displacement whose seeded hash sends all its keys to distinct free slots. A single-key
 * bucket stores a direct slot as a negative value.
 */
#include "perfect_hash.hpp"

#include <algorithm>
#include <numeric>

namespace tarvelon::assets {

std::optional<PerfectHash> build_perfect_hash(std::span<const std::string> keys) {
  // There is at least one bucket, so an empty key list still gives a table of size one whose slot
  // stays free.
  const std::size_t n = std::max<std::size_t>(keys.size(), 1);
  std::vector<std::vector<std::uint32_t>> buckets(n);
  for (std::uint32_t i = 0; i < keys.size(); ++i) buckets[key_hash(keys[i], 0) % n].push_back(i);

  std::vector<std::uint32_t> order(n);
  std::iota(order.begin(), order.end(), 0);
  // Largest buckets first: they are the hardest to place while the table is empty.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::uint32_t a, std::uint32_t b) { return buckets[a].size() > buckets[b].size(); });

  PerfectHash ph;
  ph.displacement.assign(n, 0);
  constexpr std::uint32_t kFree = UINT32_MAX;
  ph.slot_to_key.assign(n, kFree);

  std::vector<std::uint32_t> trial;
  for (std::uint32_t b : order) {
    const auto& members = buckets[b];
    if (members.empty()) continue;
    if (members.size() == 1) {
      // Singletons take any free slot directly, which guarantees the search ends.
      auto free = std::find(ph.slot_to_key.begin(), ph.slot_to_key.end(), kFree);
      if (free == ph.slot_to_key.end()) return std::nullopt;
      const auto slot = static_cast<std::int32_t>(free - ph.slot_to_key.begin());
      *free = members[0];
      // Encoded as -slot - 1 so it stays negative even for slot 0. Slot 0 becomes -1 and slot 5
      // becomes -6, which slot_for turns back into 5.
      ph.displacement[b] = -slot - 1;
      continue;
    }
    bool placed = false;
    for (std::int32_t d = 0; d < (1 << 24) && !placed; ++d) {
      trial.clear();
      bool ok = true;
      for (std::uint32_t k : members) {
        // Seed d + 1 is never 0, so the placement hash differs from the hash that chose the
        // bucket.
        const auto slot = static_cast<std::uint32_t>(key_hash(keys[k], static_cast<std::uint64_t>(d) + 1) % n);
        // A trial fails on an already occupied slot or on two keys of this bucket landing in the
        // same slot.
        if (ph.slot_to_key[slot] != kFree || std::find(trial.begin(), trial.end(), slot) != trial.end()) {
          ok = false;
          break;
        }
        trial.push_back(slot);
      }
      if (!ok) continue;
      for (std::size_t i = 0; i < members.size(); ++i) ph.slot_to_key[trial[i]] = members[i];
      ph.displacement[b] = d;
      placed = true;
    }
    if (!placed) return std::nullopt;
  }
  return ph;
}

}  // namespace tarvelon::assets
