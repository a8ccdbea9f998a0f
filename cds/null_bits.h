#pragma once
// The null bits of a row in a table file: two bits a field, four fields a
// byte, the first field in the lowest bits. 00 a value follows, 01 null,
// 10 "not changed" (a later version of a row in a change log takes the
// field from the earlier one). A merged row's bits follow from its values.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "cds/value.h"

namespace tessaline::store {

inline constexpr int kValueFollows = 0;
inline constexpr int kNullField = 1;
inline constexpr int kNotChanged = 2;

inline std::size_t NullBitBytes(std::size_t fieldCount) { return (fieldCount + 3) / 4; }

inline int NullBitsOf(std::string_view bits, std::size_t field) {
  return (static_cast<unsigned char>(bits[field / 4]) >> ((field % 4) * 2)) & 3;
}

// The bits a merged row of `values` has: null for a null value.
inline std::string NullBitsFor(const std::vector<Value>& values) {
  std::string bits(NullBitBytes(values.size()), '\0');
  for (std::size_t i = 0; i < values.size(); ++i)
    if (values[i].isNull()) bits[i / 4] = static_cast<char>(bits[i / 4] | (kNullField << ((i % 4) * 2)));
  return bits;
}

// Whether `bits` are as a merged row's: every field null or followed by its
// value, the pairs past the last field clear.
inline bool AreMergedNullBits(std::string_view bits, std::size_t fieldCount) {
  for (std::size_t i = 0; i < bits.size() * 4; ++i) {
    const int pair = NullBitsOf(bits, i);
    if (i < fieldCount ? pair > kNullField : pair != kValueFollows) return false;
  }
  return true;
}

}  // namespace tessaline::store
