#include "common/cp932_variants.h"

#include <algorithm>

namespace tessaline {
namespace {

// Not listed, so refused: U+00A5 "¥" (its only single-byte form is 0x5C, the
// backslash and path separator; the full-width "￥" is a different character
// that the width rules turn into 0x5C as well), U+203E "‾" (would become "~"),
// and the kanji that ICU's fallback table folds into other kanji (鷗, 剝, 頰 …).
constexpr Cp932Variant kVariants[] = {
    {U'\u301C', "\x81\x60", U'\uFF5E', "wave dash: JIS mapping of 0x8160, typed by input methods outside Windows"},
    {U'\u2212', "\x81\x7C", U'\uFF0D', "minus sign: JIS mapping of 0x817C"},
    {U'\u2016', "\x81\x61", U'\u2225', "double vertical line: JIS mapping of 0x8161"},
    {U'\u2014', "\x81\x5C", U'\u2015', "em dash: JIS mapping of 0x815C"},
    {U'\u00A2', "\x81\x91", U'\uFFE0', "cent sign: JIS mapping of 0x8191; CP932 has no other cent sign"},
    {U'\u00A3', "\x81\x92", U'\uFFE1', "pound sign: JIS mapping of 0x8192; CP932 has no other pound sign"},
    {U'\u00AC', "\x81\xCA", U'\uFFE2', "not sign: JIS mapping of 0x81CA; CP932 has no other not sign"},
    {U'\u00A6', "\xFA\x55", U'\uFFE4', "broken bar: JIS X 0212 mapping of the IBM extension 0xFA55"},
};

}  // namespace

std::span<const Cp932Variant> Cp932Variants() { return kVariants; }

const Cp932Variant* FindCp932Variant(char32_t typed) {
  const auto it = std::find_if(std::begin(kVariants), std::end(kVariants),
                               [typed](const Cp932Variant& v) { return v.typed == typed; });
  return it == std::end(kVariants) ? nullptr : it;
}

}  // namespace tessaline
