#pragma once

#include <cstddef>
#include <string_view>

namespace tessaline {

// The longest prefix of at most `limit` bytes that does not split a
// two-byte character.
std::string_view CutToByteLimit(std::string_view text, std::size_t limit);

}  // namespace tessaline
