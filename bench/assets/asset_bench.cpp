// The asset service over every entry of the embedded table, against bare Brotli
// decompression of the same entries in the same run; and perfect-hash lookups per second.
#include <brotli/decode.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "assets/asset_service.hpp"

using Clock = std::chrono::steady_clock;
using namespace tarvelon::assets;

// Start of the compressed blob linked into the binary; each entry's offset indexes into it.
extern "C" const std::uint8_t tarvelon_asset_blob[];

int main() {
  tune_allocator_for_responses();
  const AssetTable& table = embedded_assets();
  std::vector<std::string> requests;
  for (const auto& e : table.entries()) {
    std::string key(e.key_view());
    // Request the way pages do: routes without "/index.html", brackets percent-encoded.
    if (key.size() > 11 && key.ends_with("/index.html")) key.resize(key.size() - 11);
    std::string encoded;
    // Percent-encoding brackets puts the service's decoding step into the timed path.
    for (char c : key) encoded += c == '[' ? "%5B" : c == ']' ? "%5D" : std::string(1, c);
    requests.push_back(encoded);
  }
  constexpr int kRounds = 7;
  std::vector<double> service_ms, bare_ms;
  std::size_t sink = 0;
  std::string buffer;
  for (int round = 0; round < kRounds; ++round) {
    auto t0 = Clock::now();
    for (const auto& e : table.entries()) {
      buffer.resize(e.raw_size);
      std::size_t n = e.raw_size;
      BrotliDecoderDecompress(e.stored_size, tarvelon_asset_blob + e.offset, &n,
                              reinterpret_cast<std::uint8_t*>(buffer.data()));
      // sink accumulates results so the work is kept, and main returns 1 if it stays zero.
      sink += n;
    }
    auto t1 = Clock::now();
    // Bare decompression and the service run back to back in each round, so both measurements come
    // from the same run conditions.
    for (const auto& r : requests) sink += serve_asset(table, r).body.size();
    auto t2 = Clock::now();
    bare_ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    service_ms.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
  }
  std::sort(bare_ms.begin(), bare_ms.end());
  std::sort(service_ms.begin(), service_ms.end());
  // With 7 sorted rounds, index 3 is the median.
  const double bare = bare_ms[kRounds / 2], service = service_ms[kRounds / 2];

  std::vector<std::string> keys;
  for (const auto& e : table.entries()) keys.emplace_back(e.key_view());
  constexpr int kLookups = 5'000'000;
  auto t0 = Clock::now();
  // Keys cycle in table order, so each key is looked up about 5,000,000 divided by the entry count
  // times.
  for (int i = 0; i < kLookups; ++i) sink += table.find(keys[static_cast<std::size_t>(i) % keys.size()]) != nullptr;
  const double lookup_s = std::chrono::duration<double>(Clock::now() - t0).count();

  std::printf("entries: %zu\n", table.size());
  std::printf("bare brotli decompression of all entries: %.2f ms (median of %d)\n", bare, kRounds);
  std::printf("asset service (resolve + decompress + type) of all entries: %.2f ms\n", service);
  std::printf("ratio service / bare brotli: %.3f (overhead %.1f %%)\n", service / bare, (service / bare - 1) * 100);
  std::printf("perfect-hash lookups: %.1f million/s\n", kLookups / lookup_s / 1e6);
  return sink == 0 ? 1 : 0;
}
