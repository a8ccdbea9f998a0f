#pragma once
// The text files shipped beside the program (help text, construction-condition
// definitions) are kept as UTF-8 in the repository and shipped as CP932 with
// CR LF line ends.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tessaline {

struct UnmappableCharacter {
  std::size_t line = 0;    // 1-based
  char32_t character = 0;  // U+FFFD for broken UTF-8
};

struct ShippedText {
  std::string cp932;
  std::vector<UnmappableCharacter> unmappable;  // empty when every line was encoded
  bool ok() const { return unmappable.empty(); }
};

// Lines end at LF; a CR before it is dropped, and a UTF-8 byte-order mark at
// the start is ignored. Every line, the last included, ends with CR LF in the
// result. Each line that holds a character without a CP932 form is reported
// with the first such character.
ShippedText ConvertToShippedText(std::string_view utf8);

}  // namespace tessaline
