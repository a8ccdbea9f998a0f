// NormalizeWidth and the other CP932 text helpers over any bytes: no crash,
// no read past the text, and the documented invariants hold.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/blank_rule.h"
#include "common/byte_limit.h"
#include "common/string_helpers.h"
#include "common/text_width.h"
#include "fuzz/fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string normalized = tessaline::NormalizeWidth(text);
  // Half-width kana double in size at most; nothing else grows.
  if (normalized.size() > 2 * text.size()) std::abort();
  if (tessaline::NormalizeWidth(normalized) != normalized) std::abort();

  // Protect then restore gives the text back when no token letters could
  // combine with the inserted tokens.
  if (text.find_first_of("abcdefghijklmnopqrstuvwxyz") == std::string::npos &&
      tessaline::ProtectBlanks(tessaline::ProtectBlanks(text, false), true) != text) {
    std::abort();
  }
  (void)tessaline::StripFileNameChars(text);
  (void)tessaline::TrimTrailingLineBreaks(text);
  if (const auto edit = tessaline::RemoveOneDoubleBlank(text); edit && edit->caret > edit->text.size()) std::abort();
  if (tessaline::CutToByteLimit(text, size / 2).size() > size / 2) std::abort();
  return 0;
}
