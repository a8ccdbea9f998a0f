/*
 * Cuts text to a byte limit, stepping whole characters by SjisCharLength and stopping before one
 * that would cross it.
 */
#include "common/byte_limit.h"

#include "common/sjis.h"

namespace tessaline {

std::string_view CutToByteLimit(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) return text;
  std::size_t end = 0;
  while (end < limit) {
    const std::size_t len = SjisCharLength(text, end);
    if (end + len > limit) break;
    end += len;
  }
  return text.substr(0, end);
}

}  // namespace tessaline
