#pragma once
// The rule against runs of blanks in typed text. One application removes one
// blank of the first run; the edit control applies it again on the change
// its new text raises, until no two blanks stand side by side.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tessaline {

struct BlankRuleEdit {
  std::string text;   // the new text (every full-width blank made half-width)
  std::size_t caret;  // byte position just behind the blank that remained
};

// Nothing when the text holds no two adjacent blanks (half-width 0x20 or
// full-width 0x8140); the text then stays as it is, full-width blanks included.
std::optional<BlankRuleEdit> RemoveOneDoubleBlank(std::string_view text);

}  // namespace tessaline
