#pragma once
// Shift-JIS (CP932) character boundaries. A character is one byte, or a lead
// byte (0x81-0x9F, 0xE0-0xFC) together with the byte after it, whatever that
// byte is. Trail bytes overlap ASCII (0x5C in "表"), so every search walks
// characters from the start of the text.

#include <cstddef>
#include <string_view>

namespace tessaline {

constexpr bool IsSjisLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// Length in bytes of the character that starts at `pos` (1 or 2; a lead byte
// that is the last byte of the text is a character of its own).
constexpr std::size_t SjisCharLength(std::string_view text, std::size_t pos) {
  return IsSjisLeadByte(static_cast<unsigned char>(text[pos])) && pos + 1 < text.size() ? 2 : 1;
}

}  // namespace tessaline
