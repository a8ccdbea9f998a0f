#include "common/blank_rule.h"

#include "common/sjis.h"

namespace tessaline {

std::optional<BlankRuleEdit> RemoveOneDoubleBlank(std::string_view text) {
  std::string working;
  working.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t len = SjisCharLength(text, i);
    if (len == 2 && text[i] == '\x81' && text[i + 1] == '\x40') {
      working.push_back(' ');
    } else {
      working.append(text.substr(i, len));
    }
    i += len;
  }
  // Trail bytes are never 0x20, so a byte search finds only real blanks.
  const std::size_t pos = working.find("  ");
  if (pos == std::string::npos) return std::nullopt;
  working.erase(pos, 1);
  return BlankRuleEdit{std::move(working), pos + 1};
}

}  // namespace tessaline
