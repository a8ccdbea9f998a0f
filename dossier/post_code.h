#pragma once
// The stored form of a contact's post code, "〒123-4567" (CP932), and the two
// parts the entry page shows in its two edits.

#include <string>
#include <string_view>
#include <utility>

namespace tessaline {

// The two parts of a stored post code; both empty unless the text has a
// "〒" followed somewhere by a "-".
std::pair<std::string, std::string> SplitPostCode(std::string_view stored);

// The stored form of two parts: empty unless both are filled.
std::string JoinPostCode(std::string_view first, std::string_view second);

}  // namespace tessaline
