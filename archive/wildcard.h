#pragma once
// File-name patterns of archiver command lines: '*' any run of characters,
// '?' one character, letters compared without regard to case. As on the
// command lines these patterns come from, "*.*" also matches names without a dot.

#include <string_view>

namespace tessaline::archive {

bool WildcardMatch(std::string_view pattern, std::string_view name);

bool HasWildcard(std::string_view text);

}  // namespace tessaline::archive
