#pragma once
// Bounds-checked little-endian reading of table-file bytes, and the writing
// counterpart: every count and length is checked against the bytes that
// remain before anything is allocated for it.

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "cds/cds_packet.h"

namespace tessaline::store {

static_assert(std::endian::native == std::endian::little, "integers are read in place");

class ByteInput {
 public:
  explicit ByteInput(std::string_view bytes, std::size_t offset = 0) : bytes_(bytes), pos_(offset) {}

  std::size_t offset() const { return pos_; }
  std::size_t remaining() const { return bytes_.size() - pos_; }
  void seek(std::size_t offset) { pos_ = offset; }

  void need(std::size_t n, const char* what) const {
    if (n > remaining())
      throw CdsError(std::string(what) + " at offset " + std::to_string(pos_) + " runs past the end of the file");
  }
  std::string_view take(std::size_t n, const char* what) {
    need(n, what);
    const std::string_view out = bytes_.substr(pos_, n);
    pos_ += n;
    return out;
  }
  void skip(std::size_t n, const char* what) {
    need(n, what);
    pos_ += n;
  }
  // n is at most 8; the file's byte order is the machine's.
  std::uint64_t uint(std::size_t n, const char* what) {
    need(n, what);
    std::uint64_t value = 0;
    std::memcpy(&value, bytes_.data() + pos_, n);
    pos_ += n;
    return value;
  }
  std::uint8_t u8(const char* what) { return static_cast<std::uint8_t>(uint(1, what)); }
  std::uint16_t u16(const char* what) { return static_cast<std::uint16_t>(uint(2, what)); }
  std::uint32_t u32(const char* what) { return static_cast<std::uint32_t>(uint(4, what)); }

 private:
  std::string_view bytes_;
  std::size_t pos_ = 0;
};

inline void PutUint(std::string& out, std::uint64_t value, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace tessaline::store
