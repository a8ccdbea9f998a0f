#include "common/cp932_codec.h"

#include <memory>
#include <string_view>
#include <stdexcept>
#include <vector>

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ucnv_err.h>
#include <unicode/utf8.h>

#include "common/cp932_variants.h"

namespace tessaline {
namespace {

struct ConverterCloser {
  void operator()(UConverter* c) const { ucnv_close(c); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

// Bytes that are no character decode as U+FFFD (ICU's own substitute for
// this code page would be the control character U+001A).
void WriteReplacementCharacter(const void*, UConverterToUnicodeArgs* args, const char*, int32_t,
                               UConverterCallbackReason reason, UErrorCode* status) {
  if (reason > UCNV_IRREGULAR) return;
  static constexpr UChar kReplacement = 0xFFFD;
  *status = U_ZERO_ERROR;
  ucnv_cbToUWriteUChars(args, &kReplacement, 1, 0, status);
}

// A character without a CP932 mapping of its own is written only when it is a
// listed variant; anything else stops the conversion so that it can be reported.
void WriteListedVariant(const void*, UConverterFromUnicodeArgs* args, const UChar*, int32_t, UChar32 codePoint,
                        UConverterCallbackReason reason, UErrorCode* status) {
  if (reason != UCNV_UNASSIGNED) return;
  const Cp932Variant* variant = FindCp932Variant(static_cast<char32_t>(codePoint));
  if (variant == nullptr) return;
  *status = U_ZERO_ERROR;
  ucnv_cbFromUWriteBytes(args, variant->cp932.data(), static_cast<int32_t>(variant->cp932.size()), 0, status);
}

ConverterPtr OpenConverter(bool strictFromUnicode) {
  UErrorCode status = U_ZERO_ERROR;
  ConverterPtr conv(ucnv_open("windows-31j", &status));
  if (U_FAILURE(status)) throw std::runtime_error("the CP932 converter of ICU is not available");
  if (!strictFromUnicode) {
    ucnv_setToUCallBack(conv.get(), WriteReplacementCharacter, nullptr, nullptr, nullptr, &status);
  } else {
    // No fallback table: it maps dozens of characters onto others ("¥" onto
    // the backslash, "鷗" onto "鴎") without a word.
    ucnv_setFromUCallBack(conv.get(), WriteListedVariant, nullptr, nullptr, nullptr, &status);
  }
  return conv;
}

// One converter per thread and direction; ICU converters keep state.
UConverter* Decoder() {
  thread_local ConverterPtr conv = OpenConverter(false);
  return conv.get();
}

UConverter* Encoder() {
  thread_local ConverterPtr conv = OpenConverter(true);
  return conv.get();
}

// UTF-8 ↔ UTF-16 without a converter object.
std::u16string Utf8ToUtf16(std::string_view utf8, char32_t& firstInvalid) {
  std::u16string out;
  out.reserve(utf8.size());
  const auto* s = reinterpret_cast<const std::uint8_t*>(utf8.data());
  const auto length = static_cast<std::int32_t>(utf8.size());
  std::int32_t i = 0;
  while (i < length) {
    UChar32 c = 0;
    U8_NEXT(s, i, length, c);
    if (c < 0) {
      if (firstInvalid == 0) firstInvalid = 0xFFFD;
      c = 0xFFFD;
    }
    if (c > 0xFFFF) {
      out.push_back(static_cast<char16_t>(U16_LEAD(c)));
      out.push_back(static_cast<char16_t>(U16_TRAIL(c)));
    } else {
      out.push_back(static_cast<char16_t>(c));
    }
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size() * 3);
  const char16_t* s = utf16.data();
  const auto length = static_cast<std::int32_t>(utf16.size());
  std::int32_t i = 0;
  while (i < length) {
    UChar32 c = 0;
    U16_NEXT(s, i, length, c);
    std::uint8_t buf[4];
    std::int32_t n = 0;
    U8_APPEND_UNSAFE(buf, n, c);
    out.append(reinterpret_cast<const char*>(buf), static_cast<std::size_t>(n));
  }
  return out;
}

std::u16string Cp932ToUtf16(std::string_view cp932) {
  if (cp932.empty()) return {};
  UConverter* conv = Decoder();
  ucnv_resetToUnicode(conv);
  std::u16string utf16(cp932.size() + 1, u'\0');
  UErrorCode status = U_ZERO_ERROR;
  const std::int32_t n = ucnv_toUChars(conv, utf16.data(), static_cast<std::int32_t>(utf16.size()), cp932.data(),
                                       static_cast<std::int32_t>(cp932.size()), &status);
  if (U_FAILURE(status)) throw std::runtime_error("CP932 text could not be decoded");
  utf16.resize(static_cast<std::size_t>(n));
  return utf16;
}

// ICU always applies its fallbacks for private-use code points (U+F86F
// becomes "№"), so the encoded text is read back: every character must come
// back as itself, or as its twin when it is a listed variant. Each character
// is one CP932 character, so the two texts line up code point by code point.
// Returns the first character that does not come back, 0 when all do.
char32_t FirstNotReadBack(std::u16string_view typed, std::string_view cp932) {
  const std::u16string back = Cp932ToUtf16(cp932);
  std::int32_t i = 0;
  std::int32_t j = 0;
  const auto typedLength = static_cast<std::int32_t>(typed.size());
  const auto backLength = static_cast<std::int32_t>(back.size());
  while (i < typedLength) {
    UChar32 c = 0;
    U16_NEXT(typed.data(), i, typedLength, c);
    UChar32 d = 0;
    if (j < backLength) U16_NEXT(back.data(), j, backLength, d);
    const Cp932Variant* variant = FindCp932Variant(static_cast<char32_t>(c));
    const UChar32 expected = variant == nullptr ? c : static_cast<UChar32>(variant->decoded);
    if (d != expected) return static_cast<char32_t>(c);
  }
  return 0;
}

}  // namespace

std::string Cp932ToUtf8(std::string_view cp932) { return Utf16ToUtf8(Cp932ToUtf16(cp932)); }

Cp932Encoded Utf8ToCp932(std::string_view utf8) {
  Cp932Encoded result;
  if (utf8.empty()) return result;
  char32_t invalid = 0;
  const std::u16string utf16 = Utf8ToUtf16(utf8, invalid);
  if (invalid != 0) {
    result.unmappable = invalid;
    return result;
  }

  UConverter* conv = Encoder();
  ucnv_resetFromUnicode(conv);
  result.bytes.resize(utf16.size() * 2 + 1);
  char* target = result.bytes.data();
  const UChar* source = utf16.data();
  UErrorCode status = U_ZERO_ERROR;
  ucnv_fromUnicode(conv, &target, result.bytes.data() + result.bytes.size(), &source, source + utf16.size(), nullptr,
                   true, &status);
  if (status == U_INVALID_CHAR_FOUND || status == U_ILLEGAL_CHAR_FOUND) {
    // The converter stopped behind the offending code unit(s).
    UChar bad[4];
    std::int8_t badLength = 4;
    UErrorCode ignored = U_ZERO_ERROR;
    ucnv_getInvalidUChars(conv, bad, &badLength, &ignored);
    UChar32 c = bad[0];
    if (badLength == 2 && U16_IS_LEAD(bad[0])) c = U16_GET_SUPPLEMENTARY(bad[0], bad[1]);
    result.unmappable = static_cast<char32_t>(c);
    result.bytes.clear();
    return result;
  }
  if (U_FAILURE(status)) throw std::runtime_error("text could not be encoded as CP932");
  result.bytes.resize(static_cast<std::size_t>(target - result.bytes.data()));
  result.unmappable = FirstNotReadBack(utf16, result.bytes);
  if (!result.ok()) result.bytes.clear();
  return result;
}

}  // namespace tessaline
