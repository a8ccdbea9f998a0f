#pragma once
// Values as the staged tables take them: what a legacy value becomes in a
// text, number or date column.

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "converter/legacy_bytes.h"

namespace tessaline::converter {

enum class ColumnKind { Text, Number, Date };

struct CalendarDate {
  int year = 0;   // 1 … 9999
  int month = 0;  // 1 … 12
  int day = 0;    // 1 … days of the month
  bool operator==(const CalendarDate&) const = default;
};

// Null (the column stays empty), CP932 text, a number or a date.
using ColumnValue = std::variant<std::monostate, std::string, double, CalendarDate>;

// A date in the short date form "yyyy/mm/dd", month and day also with one
// digit ("2004/2/9", as the older system wrote them), blanks around it allowed.
std::optional<CalendarDate> ParseDateText(std::string_view text);

// What a column of `kind` holds for `value`: an empty text leaves any column
// empty, and so does a text of blanks in a number or date column; a text
// column takes text unchanged and int32 or double as decimal text; a number
// column parses text as the store reads typed numbers; a date column parses
// the short date form. Nothing when the value has no form of that kind.
std::optional<ColumnValue> ToColumnValue(const LegacyValue& value, ColumnKind kind);

// The legacy value as text, for messages: the text itself or the decimal form.
std::string LegacyValueText(const LegacyValue& value);

}  // namespace tessaline::converter
