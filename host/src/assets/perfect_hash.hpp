#pragma once
// Hash-and-displace perfect hashing over a key set fixed at build time.
// The build tool computes the displacement table; the host only looks up.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarvelon::assets {

inline std::uint64_t key_hash(std::string_view key, std::uint64_t seed) {
  // FNV-1a folded with a 64-bit finaliser so nearby seeds give independent hashes.
  std::uint64_t h = 0xcbf29ce484222325ULL ^ (seed * 0x9e3779b97f4a7c15ULL);
  for (unsigned char c : key) {
    h ^= c;
    h *= 0x100000001b3ULL;
  }
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdULL;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ULL;
  h ^= h >> 33;
  return h;
}

// displacement[b] >= 0: slot = hash(key, displacement[b] + 1) % n.
// displacement[b] < 0: the bucket holds one key, placed directly in slot -displacement[b] - 1.
inline std::uint32_t slot_for(std::string_view key, std::span<const std::int32_t> displacement) {
  const auto n = static_cast<std::uint64_t>(displacement.size());
  const std::int32_t d = displacement[key_hash(key, 0) % n];
  if (d < 0) return static_cast<std::uint32_t>(-d - 1);
  return static_cast<std::uint32_t>(key_hash(key, static_cast<std::uint64_t>(d) + 1) % n);
}

struct PerfectHash {
  std::vector<std::int32_t> displacement;  // one per bucket; bucket count == slot count
  std::vector<std::uint32_t> slot_to_key;  // index into the caller's key list
};

// Keys must be distinct. Returns nothing only if no displacement was found (never in practice).
std::optional<PerfectHash> build_perfect_hash(std::span<const std::string> keys);

}  // namespace tarvelon::assets
