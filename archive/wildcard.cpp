/*
 * Matches archiver wildcards by turning pattern and name into code-point vectors with ASCII
 * letters lowered, so '?' takes one whole character, not one byte, and then scanning them
 * greedily.
 */
#include "archive/wildcard.h"

#include <string>
#include <vector>

namespace tessaline::archive {
namespace {

// UTF-8 decoded loosely into code points (a broken byte stands for itself),
// with ASCII letters folded to lower case.
std::vector<char32_t> Folded(std::string_view text) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    // For "é" (C3 A9), len is 2, and cp becomes (0x03 << 6) | 0x29 = 0xE9. A sequence cut short at
    // the end falls back to one byte.
    std::size_t len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
    if (i + len > text.size()) len = 1;
    char32_t cp = len == 1 ? b : b & (0x7FU >> len);
    for (std::size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3FU);
    if (cp >= 'A' && cp <= 'Z') cp += 'a' - 'A';
    out.push_back(cp);
    i += len;
  }
  return out;
}

}  // namespace

bool HasWildcard(std::string_view text) { return text.find_first_of("*?") != std::string_view::npos; }

bool WildcardMatch(std::string_view pattern, std::string_view name) {
  // Only the final ".*" is dropped, so "*.*" becomes "*" and matches "README".
  if (pattern.size() >= 3 && pattern.substr(pattern.size() - 3) == "*.*")
    return WildcardMatch(std::string(pattern.substr(0, pattern.size() - 2)), name);
  const std::vector<char32_t> p = Folded(pattern);
  const std::vector<char32_t> n = Folded(name);
  // Greedy matching with one backtrack point per '*'.
  std::size_t pi = 0;
  std::size_t ni = 0;
  std::size_t star = p.size();
  std::size_t resume = 0;
  while (ni < n.size()) {
    if (pi < p.size() && (p[pi] == U'?' || p[pi] == n[ni])) {
      ++pi;
      ++ni;
    } else if (pi < p.size() && p[pi] == U'*') {
      star = pi++;
      resume = ni;
    } else if (star != p.size()) {
      pi = star + 1;
      ni = ++resume;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == U'*') ++pi;
  return pi == p.size();
}

}  // namespace tessaline::archive
