#pragma once
// The construction-condition definition file (CNSTDEF.TXT, CP932): one
// definition per line, fields separated by TAB — the level-3 code, the slot,
// the kind letter, the name and the kind's extra (choices, options or unit).

#include <string>
#include <string_view>
#include <vector>

namespace tessaline {

using ConditionFields = std::vector<std::string>;

// The fields of one line: every "%" becomes the full-width "％" first; an
// empty field between two TABs counts, a TAB at the very end adds none; a
// "+" reads as a blank.
ConditionFields SplitConditionLine(std::string_view line);

// The choices or options of a field, split at "/" by the same rules.
std::vector<std::string> SplitConditionChoices(std::string_view field);

// The split lines of the file whose first field is exactly `code`, in file order.
std::vector<ConditionFields> ConditionLinesOf(std::string_view fileContent, std::string_view code);

}  // namespace tessaline
