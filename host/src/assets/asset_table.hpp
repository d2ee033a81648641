#pragma once
// Read-only map from request key to Brotli-compressed file bytes, fixed at build time.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tarvelon::assets {

struct AssetEntry {
  const char* key;
  std::uint32_t key_size;
  std::uint32_t offset;       // into the blob
  std::uint32_t stored_size;  // compressed
  std::uint32_t raw_size;     // after decompression
  std::string_view key_view() const { return {key, key_size}; }
};

class AssetTable {
 public:
  // `slots` is in perfect-hash slot order, one entry per slot.
  AssetTable(std::span<const AssetEntry> slots, std::span<const std::int32_t> displacement,
             const std::uint8_t* blob, std::span<const std::string_view> script_hashes);

  const AssetEntry* find(std::string_view key) const;
  bool contains(std::string_view key) const { return find(key) != nullptr; }
  // Decompresses on every call; the table never keeps a plain copy.
  std::optional<std::string> get(std::string_view key) const;
  bool decompress(const AssetEntry& entry, std::string& out) const;

  std::span<const AssetEntry> entries() const { return slots_; }
  std::span<const std::string_view> script_hashes() const { return script_hashes_; }
  std::size_t size() const { return slots_.size(); }

 private:
  std::span<const AssetEntry> slots_;
  std::span<const std::int32_t> displacement_;
  const std::uint8_t* blob_;
  std::span<const std::string_view> script_hashes_;
};

// The table compiled into this executable.
const AssetTable& embedded_assets();

}  // namespace tarvelon::assets
