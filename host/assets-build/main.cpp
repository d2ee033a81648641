// tarvelon-assets-build EXPORT_DIR OUT_DIR [--quality N] [--cache DIR]
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "table_builder.hpp"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s EXPORT_DIR OUT_DIR [--quality N] [--cache DIR]\n", argv[0]);
    return 2;
  }
  tarvelon::assets::BuildOptions options;
  // Options come as flag and value pairs after the two paths; a last flag with no value is not
  // read, since i + 1 < argc fails.
  for (int i = 3; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--quality") == 0) options.quality = std::stoi(argv[i + 1]);
    else if (std::strcmp(argv[i], "--cache") == 0) options.cache_dir = argv[i + 1];
    else {
      std::fprintf(stderr, "unknown option %s\n", argv[i]);
      return 2;
    }
  }
  // Failures while reading, hashing or compressing arrive as exceptions and exit with status 1;
  // usage errors exit with 2.
  try {
    const auto start = std::chrono::steady_clock::now();
    const auto table = tarvelon::assets::build_table(argv[1], options);
    tarvelon::assets::write_table_sources(table, argv[2]);
    std::size_t raw = 0;
    // raw sums each slot's uncompressed size, counting a shared body once per key, to compare with
    // the deduplicated blob size.
    for (const auto& e : table.slots) raw += e.raw_size;
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    std::printf("asset table: %zu keys, %zu stored bodies, %zu raw bytes -> %zu stored bytes, %zu scripts (%lld ms)\n",
                table.slots.size(), table.unique_bodies, raw, table.blob.size(), table.script_hashes.size(),
                static_cast<long long>(ms.count()));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tarvelon-assets-build: %s\n", e.what());
    return 1;
  }
  return 0;
}
