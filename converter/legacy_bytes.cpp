/*
 * Reads little-endian integers, doubles and NUL-ended text out of a byte image at given offsets.
 * ReadField picks the reader from a layout field's type.
 */
#include "converter/legacy_bytes.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace tessaline::converter {
namespace {

// Little-endian unsigned value of `width` bytes at `offset`.
std::uint64_t ReadLittleEndian(std::string_view bytes, std::size_t offset, std::size_t width) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < width; ++i) {
    // Bytes past the end are skipped and count as zero. For example, reading 4 bytes at offset 2
    // of a 4-byte image uses only bytes 2 and 3.
    if (offset + i >= bytes.size()) break;
    value |= std::uint64_t{static_cast<unsigned char>(bytes[offset + i])} << (8 * i);
  }
  return value;
}

}  // namespace

std::string ReadText(std::string_view bytes, std::size_t offset, std::size_t size) {
  if (offset >= bytes.size()) return {};
  const std::string_view field = bytes.substr(offset, size);
  // Without a NUL, find returns npos and min clamps it to the field's length. substr has already
  // stopped the field at the image's end.
  return std::string(field.substr(0, std::min(field.find('\0'), field.size())));
}

std::int32_t ReadInt32(std::string_view bytes, std::size_t offset) {
  // Going through uint32_t keeps the sign bit, so the bytes FF FF FF FF read as -1.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(ReadLittleEndian(bytes, offset, 4)));
}

double ReadDouble(std::string_view bytes, std::size_t offset) {
  // bit_cast takes the eight bytes as the bits of a double, with no numeric conversion.
  return std::bit_cast<double>(ReadLittleEndian(bytes, offset, 8));
}

LegacyValue ReadField(std::string_view bytes, const LegacyField& field) {
  switch (field.type) {
    case LegacyType::Int32:
      return ReadInt32(bytes, field.offset);
    case LegacyType::Double:
      return ReadDouble(bytes, field.offset);
    case LegacyType::Text:
      break;
  }
  return ReadText(bytes, field.offset, field.size);
}

}  // namespace tessaline::converter
