#pragma once
// A seeded generator with its own integer mapping, so a (template, seed) pair yields the same
// item on every compiler and platform (the standard distributions are implementation-defined).
#include <cstdint>
#include <utility>
#include <vector>

namespace tarvelon::bank {

class Rng {
 public:
  explicit Rng(uint64_t seed) : s_(seed) {}
  uint64_t next() {
    uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in [lo, hi], both inclusive.
  int64_t range(int64_t lo, int64_t hi) {
    uint64_t span = static_cast<uint64_t>(hi - lo) + 1;
    return lo + static_cast<int64_t>((static_cast<unsigned __int128>(next()) * span) >> 64);
  }
  // Uniform in [lo, hi] without 0.
  int64_t nonzero(int64_t lo, int64_t hi) {
    for (;;) if (int64_t v = range(lo, hi)) return v;
  }
  int64_t sign() { return range(0, 1) ? 1 : -1; }
  bool chance(int percent) { return range(0, 99) < percent; }
  template <class T> const T& pick(const std::vector<T>& v) {
    return v[static_cast<size_t>(range(0, static_cast<int64_t>(v.size()) - 1))];
  }
  template <class T> void shuffle(std::vector<T>& v) {
    for (size_t i = v.size(); i > 1; --i)
      std::swap(v[i - 1], v[static_cast<size_t>(range(0, static_cast<int64_t>(i) - 1))]);
  }

 private:
  uint64_t s_;
};

}  // namespace tarvelon::bank
