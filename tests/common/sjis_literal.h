#pragma once
// Test literals are written in UTF-8 and turned into the CP932 bytes the
// helpers work on.

#include <stdexcept>
#include <string>
#include <string_view>

#include "common/cp932_codec.h"

namespace tessaline::test {

inline std::string Sj(std::string_view utf8) {
  auto encoded = Utf8ToCp932(utf8);
  if (!encoded.ok()) throw std::invalid_argument("test literal has no CP932 form");
  return encoded.bytes;
}

}  // namespace tessaline::test
