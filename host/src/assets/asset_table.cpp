/*
 * Looks up and decompresses entries of a prebuilt table. find maps a key to its perfect-hash slot
 * and confirms the stored key. decompress Brotli-decodes an entry's slice of the shared blob into
 * a fresh buffer, and get chains the two into a string.
 */
#include "asset_table.hpp"

#include <brotli/decode.h>
#include <malloc.h>

#include "perfect_hash.hpp"

namespace tarvelon::assets {

AssetTable::AssetTable(std::span<const AssetEntry> slots, std::span<const std::int32_t> displacement,
                       const std::uint8_t* blob, std::span<const std::string_view> script_hashes)
    : slots_(slots), displacement_(displacement), blob_(blob), script_hashes_(script_hashes) {}

const AssetEntry* AssetTable::find(std::string_view key) const {
  // An empty table has no slots, and slot_for would take a modulo by zero.
  if (slots_.empty() || displacement_.empty()) return nullptr;
  const std::uint32_t slot = slot_for(key, displacement_);
  if (slot >= slots_.size()) return nullptr;
  const AssetEntry& e = slots_[slot];
  // The hash sends any string to some slot, so the stored key must be compared to reject keys that
  // are not in the table.
  return e.key != nullptr && e.key_view() == key ? &e : nullptr;
}

std::optional<Bytes> AssetTable::decompress(const AssetEntry& entry) const {
  Bytes out(entry.raw_size);
  std::size_t decoded = entry.raw_size;
  const auto rc = BrotliDecoderDecompress(entry.stored_size, blob_ + entry.offset, &decoded,
                                          reinterpret_cast<std::uint8_t*>(out.data()));
  // Both a decoder error and a size other than raw_size reject the entry.
  if (rc != BROTLI_DECODER_RESULT_SUCCESS || decoded != entry.raw_size) return std::nullopt;
  return out;
}

void tune_allocator_for_responses() {
  // 32 << 20 is 32 MiB. Blocks below that come from the heap instead of mmap, and up to 64 MiB of
  // free heap top is kept instead of being trimmed.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
}

std::optional<std::string> AssetTable::get(std::string_view key) const {
  const AssetEntry* e = find(key);
  if (e == nullptr) return std::nullopt;
  auto out = decompress(*e);
  if (!out) return std::nullopt;
  return out->str();
}

}  // namespace tarvelon::assets
