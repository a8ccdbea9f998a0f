#pragma once

#include <string>
#include <string_view>

namespace tessaline {

// The typing convention of all dossier text: full-width ASCII-range
// characters become half-width, half-width katakana become full-width
// (voiced and semi-voiced marks folded into the letter before them).
// Works on CP932 bytes in one pass.
std::string NormalizeWidth(std::string_view text);

}  // namespace tessaline
