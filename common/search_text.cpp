/*
 * Turns CP932 text into its UTF-8 search form. Width is normalized on the CP932 bytes first. Then
 * each UTF-16 unit is visited once: hiragana is shifted to katakana and ASCII capitals are
 * lowered. Typed UTF-8 is sent through CP932 first.
 */
#include "common/search_text.h"

#include <unicode/unistr.h>

#include "common/cp932_codec.h"
#include "common/text_width.h"

namespace tessaline {

namespace {

constexpr char16_t kFirstHiragana = u'\u3041';  // ぁ
constexpr char16_t kLastHiragana = u'\u3096';   // ゖ
constexpr char16_t kHiraganaIterationMarks[] = {u'\u309D', u'\u309E'};  // ゝ ゞ
// Each hiragana and its katakana lie 0x60 apart; for example U+3042 あ becomes U+30A2 ア.
constexpr char16_t kKatakanaOffset = 0x60;

}  // namespace

std::string SearchForm(std::string_view cp932) {
  const std::string utf8 = Cp932ToUtf8(NormalizeWidth(cp932));
  icu::UnicodeString text = icu::UnicodeString::fromUTF8(utf8);
  for (int32_t i = 0; i < text.length(); ++i) {
    const char16_t c = text.charAt(i);
    const bool hiragana = (c >= kFirstHiragana && c <= kLastHiragana) || c == kHiraganaIterationMarks[0] ||
                          c == kHiraganaIterationMarks[1];
    if (hiragana)
      text.setCharAt(i, static_cast<char16_t>(c + kKatakanaOffset));
    else if (c >= u'A' && c <= u'Z')
      text.setCharAt(i, static_cast<char16_t>(c - u'A' + u'a'));
  }
  std::string form;
  text.toUTF8String(form);
  return form;
}

std::optional<std::string> SearchFormOfTyped(std::string_view utf8) {
  // Passing typed text through CP932 gives it the same width rules as stored text.
  const Cp932Encoded typed = Utf8ToCp932(utf8);
  if (!typed.ok()) return std::nullopt;
  return SearchForm(typed.bytes);
}

}  // namespace tessaline
