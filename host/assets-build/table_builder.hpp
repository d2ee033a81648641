#pragma once
// Turns a static export folder into the asset table: keys, Brotli blob, perfect hash, script hashes.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "assets/asset_table.hpp"

namespace tarvelon::assets {

struct BuildOptions {
  int quality = 11;
  // Compressed bodies keyed by content digest; rebuilding after a small web change then
  // recompresses only what changed.
  std::filesystem::path cache_dir;
};

struct BuiltEntry {
  std::string key;
  std::uint32_t offset = 0;
  std::uint32_t stored_size = 0;
  std::uint32_t raw_size = 0;
};

struct BuiltTable {
  std::vector<BuiltEntry> slots;  // perfect-hash slot order
  std::vector<std::int32_t> displacement;
  std::string blob;
  std::vector<std::string> script_hashes;  // sorted by key
  std::size_t unique_bodies = 0;

  // A view usable like the embedded table; valid while this object lives and is unchanged.
  AssetTable view() const;

 private:
  mutable std::vector<AssetEntry> view_entries_;
  mutable std::vector<std::string_view> view_hashes_;
};

std::string sha256_bytes(std::string_view data);
std::string base64(std::string_view data);
// "'sha256-<base64 digest>'" as a script source hash.
std::string script_hash(std::string_view data);

BuiltTable build_table(const std::filesystem::path& export_dir, const BuildOptions& options);

// Writes assets.bin, assets_blob.S and assets_index.cpp into out_dir; files whose content
// did not change are left alone so the build does not relink needlessly.
void write_table_sources(const BuiltTable& table, const std::filesystem::path& out_dir);

}  // namespace tarvelon::assets
