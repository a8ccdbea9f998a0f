#pragma once
// Packed little-endian fields read out of a byte image. A field that reaches
// past the end of the image reads only the bytes that are there (missing
// bytes count as zero), so no content can make a read leave the image.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "converter/rec_type.h"

namespace tessaline::converter {

// A value as the record holds it: Shift-JIS text, int32 or double.
using LegacyValue = std::variant<std::string, std::int32_t, double>;

// The bytes of a text[size] field before its first NUL; all of them when it
// holds none.
std::string ReadText(std::string_view bytes, std::size_t offset, std::size_t size);
std::int32_t ReadInt32(std::string_view bytes, std::size_t offset);
double ReadDouble(std::string_view bytes, std::size_t offset);

LegacyValue ReadField(std::string_view bytes, const LegacyField& field);

// One row's worth of values, each with the column it fills, in writing order.
// The names point at the layout tables of rec_type.h.
struct LegacyRow {
  std::vector<std::pair<std::string_view, LegacyValue>> fields;
};

}  // namespace tessaline::converter
