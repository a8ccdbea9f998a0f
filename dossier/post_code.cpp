#include "dossier/post_code.h"

#include "common/sjis.h"
#include "common/string_helpers.h"

namespace tessaline {

namespace {

constexpr std::string_view kMark = "\x81\xA7";  // 〒

}  // namespace

std::pair<std::string, std::string> SplitPostCode(std::string_view stored) {
  // Walk by characters: the mark's bytes may stand inside other characters.
  for (std::size_t pos = 0; pos < stored.size(); pos += SjisCharLength(stored, pos)) {
    if (stored.substr(pos, kMark.size()) != kMark) continue;
    const std::string_view rest = stored.substr(pos + kMark.size());
    // "-" is never the second byte of a CP932 character.
    const std::size_t dash = rest.find('-');
    if (dash == std::string_view::npos) return {};
    return {std::string(rest.substr(0, dash)), std::string(rest.substr(dash + 1))};
  }
  return {};
}

std::string JoinPostCode(std::string_view first, std::string_view second) {
  const std::string joined = JoinIfBoth(first, second, "-");
  return joined.empty() ? std::string() : std::string(kMark) + joined;
}

}  // namespace tessaline
