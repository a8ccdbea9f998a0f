#pragma once
// CP932 (Windows Shift-JIS) to and from UTF-8, at the edges where dossier
// bytes meet the screen, the file system or the user's typing.

#include <string>
#include <string_view>

namespace tessaline {

// Bytes that are no CP932 character come out as U+FFFD.
std::string Cp932ToUtf8(std::string_view cp932);

struct Cp932Encoded {
  std::string bytes;
  // The first character that CP932 cannot hold (U+FFFD for broken UTF-8),
  // 0 when the whole text was encoded.
  char32_t unmappable = 0;
  bool ok() const { return unmappable == 0; }
};

// Never writes a substitute: a character without a CP932 form is reported.
// Besides the characters CP932 maps both ways, only the variants listed in
// cp932_variants.h ("〜" U+301C, "−" U+2212 …) are taken; "¥" U+00A5 and
// the like are refused rather than stored as something else.
Cp932Encoded Utf8ToCp932(std::string_view utf8);

}  // namespace tessaline
