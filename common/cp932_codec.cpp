#include "common/cp932_codec.h"

#include <memory>
#include <stdexcept>
#include <vector>

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ucnv_err.h>
#include <unicode/utf8.h>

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

ConverterPtr OpenConverter(bool strictFromUnicode) {
  UErrorCode status = U_ZERO_ERROR;
  ConverterPtr conv(ucnv_open("windows-31j", &status));
  if (U_FAILURE(status)) throw std::runtime_error("the CP932 converter of ICU is not available");
  if (!strictFromUnicode) {
    ucnv_setToUCallBack(conv.get(), WriteReplacementCharacter, nullptr, nullptr, nullptr, &status);
  } else {
    ucnv_setFromUCallBack(conv.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    ucnv_setFallback(conv.get(), true);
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

}  // namespace

std::string Cp932ToUtf8(std::string_view cp932) {
  if (cp932.empty()) return {};
  UConverter* conv = Decoder();
  ucnv_resetToUnicode(conv);
  std::u16string utf16(cp932.size() + 1, u'\0');
  UErrorCode status = U_ZERO_ERROR;
  const std::int32_t n = ucnv_toUChars(conv, utf16.data(), static_cast<std::int32_t>(utf16.size()), cp932.data(),
                                       static_cast<std::int32_t>(cp932.size()), &status);
  if (U_FAILURE(status)) throw std::runtime_error("CP932 text could not be decoded");
  utf16.resize(static_cast<std::size_t>(n));
  return Utf16ToUtf8(utf16);
}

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
  return result;
}

}  // namespace tessaline
