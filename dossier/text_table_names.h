#pragma once
// The five text tables of the descriptions and the controls that show each
// one: the grid (named as its description field), the title edit, the two
// heading-count boxes with their arrows and the hidden memo holding the text
// form; and the message and chain place of its length check.

#include <span>
#include <string>
#include <string_view>

namespace tessaline {

struct TextTableNames {
  const char* field;
  const char* title;
  const char* memo;
  const char* colCount;
  const char* colUpDown;
  const char* rowCount;
  const char* rowUpDown;
  const char* tooLong;     // UTF-8
  const char* checkPlace;  // its length check's place in the check chain
};

// Summary, novelty, method, unit cost, tests: the order of saving.
std::span<const TextTableNames> TextTableNamesList();
// Throws std::out_of_range for a field that is no text table.
const TextTableNames& TextTableNamed(std::string_view field);

// The largest heading count the arrows reach.
constexpr int kMaxHeadingCount = 3;
// What a heading-count box shows for a text: "0" for an empty one, the
// largest count for a larger whole number, otherwise the text itself.
std::string HeadingCountText(std::string_view text);

}  // namespace tessaline
