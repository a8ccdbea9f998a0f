#pragma once
// The characters the CP932 encoder takes although CP932 decodes their bytes
// as another code point. Each is the same glyph under the JIS mapping that
// input methods and other platforms use, and CP932 has no form of its own
// for it. Every other character without a CP932 form is refused.

#include <span>
#include <string_view>

namespace tessaline {

struct Cp932Variant {
  char32_t typed;           // what the user or another platform gives us
  std::string_view cp932;   // the bytes stored
  char32_t decoded;         // what those bytes read back as
  std::string_view reason;  // why the variant is accepted
};

std::span<const Cp932Variant> Cp932Variants();

// The entry of `typed`, nullptr when it is no listed variant.
const Cp932Variant* FindCp932Variant(char32_t typed);

}  // namespace tessaline
