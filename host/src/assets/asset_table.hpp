#pragma once
// Read-only map from request key to Brotli-compressed file bytes, fixed at build time.
#include <cstdint>
#include <cstring>
#include <memory>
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

// A heap buffer that is not zero-filled first: every byte is written by the decoder.
class Bytes {
 public:
  Bytes() = default;
  explicit Bytes(std::size_t n) : data_(new char[n == 0 ? 1 : n]), size_(n) {}
  explicit Bytes(std::string_view text) : Bytes(text.size()) { std::memcpy(data_.get(), text.data(), text.size()); }
  char* data() { return data_.get(); }
  const char* data() const { return data_.get(); }
  std::size_t size() const { return size_; }
  std::string_view view() const { return {data_.get(), size_}; }
  std::string str() const { return std::string(view()); }
  // Hands the buffer to a caller that frees it with delete[].
  char* release() {
    size_ = 0;
    return data_.release();
  }

 private:
  std::unique_ptr<char[]> data_;
  std::size_t size_ = 0;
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
  std::optional<Bytes> decompress(const AssetEntry& entry) const;

  std::span<const AssetEntry> entries() const { return slots_; }
  std::span<const std::string_view> script_hashes() const { return script_hashes_; }
  std::size_t size() const { return slots_.size(); }

 private:
  std::span<const AssetEntry> slots_;
  std::span<const std::int32_t> displacement_;
  const std::uint8_t* blob_;
  std::span<const std::string_view> script_hashes_;
};

// Response bodies are allocated and freed per request; keeping large freed blocks in the heap
// instead of returning them to the system saves a page fault per 4 KiB on every response.
void tune_allocator_for_responses();

// The table compiled into this executable.
const AssetTable& embedded_assets();

}  // namespace tarvelon::assets
