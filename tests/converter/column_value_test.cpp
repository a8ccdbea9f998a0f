// What a legacy value becomes in a text, number or date column.
#include "converter/column_value.h"

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

namespace tessaline::converter {
namespace {

// Text keeps its value as it is, and empty text gives an empty value of any kind. Blank-only text
// is empty for number and date columns but kept in text columns. Numbers and dates are trimmed
// first. Dates need a four-digit year, a month and day of one or two digits, and a real day.
// Integers and doubles become text or numbers, never dates.
TEST(ColumnValue, LegacyValuesTakeTheFormOfTheirColumn) {
  struct Case {
    LegacyValue value;
    ColumnKind kind;
    // An empty optional means the value has no form in that column.
    std::optional<ColumnValue> expected;
  };
  const Case cases[] = {
      {std::string("abc"), ColumnKind::Text, ColumnValue{"abc"}},
      {std::string(" a "), ColumnKind::Text, ColumnValue{" a "}},
      {std::string(""), ColumnKind::Text, ColumnValue{}},
      {std::string(""), ColumnKind::Number, ColumnValue{}},
      {std::string(""), ColumnKind::Date, ColumnValue{}},
      {std::string("   "), ColumnKind::Number, ColumnValue{}},
      {std::string("   "), ColumnKind::Date, ColumnValue{}},
      {std::string("   "), ColumnKind::Text, ColumnValue{"   "}},
      {std::string(" 12 "), ColumnKind::Number, ColumnValue{12.0}},
      {std::string("-0.5"), ColumnKind::Number, ColumnValue{-0.5}},
      {std::string("1e3"), ColumnKind::Number, ColumnValue{1000.0}},
      {std::string("1,000"), ColumnKind::Number, std::nullopt},
      {std::string("inf"), ColumnKind::Number, std::nullopt},
      {std::string("2004/02/29"), ColumnKind::Date, ColumnValue{CalendarDate{2004, 2, 29}}},
      {std::string(" 2004/02/29 "), ColumnKind::Date, ColumnValue{CalendarDate{2004, 2, 29}}},
      {std::string("2003/02/29"), ColumnKind::Date, std::nullopt},
      {std::string("2004/2/9"), ColumnKind::Date, ColumnValue{CalendarDate{2004, 2, 9}}},
      {std::string("2004/12/1"), ColumnKind::Date, ColumnValue{CalendarDate{2004, 12, 1}}},
      {std::string("2003/2/29"), ColumnKind::Date, std::nullopt},
      {std::string("2004/002/09"), ColumnKind::Date, std::nullopt},
      {std::string("04/2/9"), ColumnKind::Date, std::nullopt},
      {std::string("2004/2/"), ColumnKind::Date, std::nullopt},
      {std::string("2004-2-9"), ColumnKind::Date, std::nullopt},
      {std::string("20040209"), ColumnKind::Date, std::nullopt},
      {std::int32_t{1}, ColumnKind::Text, ColumnValue{"1"}},
      {std::int32_t{-1}, ColumnKind::Number, ColumnValue{-1.0}},
      {std::int32_t{7}, ColumnKind::Date, std::nullopt},
      {2.5, ColumnKind::Number, ColumnValue{2.5}},
      {2.5, ColumnKind::Text, ColumnValue{"2.5"}},
      {2.5, ColumnKind::Date, std::nullopt},
  };
  for (const auto& c : cases) {
    // Labels each failure with the legacy value's text.
    SCOPED_TRACE(LegacyValueText(c.value));
    EXPECT_EQ(ToColumnValue(c.value, c.kind), c.expected);
  }
}

}  // namespace
}  // namespace tessaline::converter
