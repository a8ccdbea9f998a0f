/*
 * Turns a legacy record value (text, int32 or double) into what a staged column of a given kind
 * takes, and parses the short date text. ToColumnValue dispatches on the variant: text goes
 * through TextToColumn, which parses numbers or dates, and int32 or double go through
 * NumberToColumn, which renders them as text or passes them on. A std::nullopt result means the
 * value has no form in that kind of column, while an empty ColumnValue leaves the column empty.
 */
#include "converter/column_value.h"

#include "common/date_text.h"
#include "common/number_text.h"
#include "common/string_helpers.h"

namespace tessaline::converter {
namespace {

// A number of `min` to `max` digits, the rest of the text from its end onward.
std::optional<int> Digits(std::string_view& text, std::size_t min, std::size_t max) {
  // Callers pass a max of 4 or 2, so value stays small. Reading stops after max digits, so "20041"
  // with max 4 takes "2004". With fewer than min digits the text is left untouched and nothing is
  // returned.
  std::size_t n = 0;
  int value = 0;
  while (n < text.size() && n < max && text[n] >= '0' && text[n] <= '9') value = value * 10 + (text[n++] - '0');
  if (n < min) return std::nullopt;
  text.remove_prefix(n);
  return value;
}

bool Skip(std::string_view& text, char c) {
  if (text.empty() || text.front() != c) return false;
  text.remove_prefix(1);
  return true;
}

std::optional<ColumnValue> TextToColumn(const std::string& text, ColumnKind kind) {
  // The empty check comes before the kind test, so an empty text empties even a text column. A
  // text of blanks only empties number and date columns, because a text column keeps " " as it is.
  if (text.empty()) return ColumnValue{};
  if (kind == ColumnKind::Text) return ColumnValue{text};
  if (TrimBlanks(text).empty()) return ColumnValue{};
  if (kind == ColumnKind::Number) {
    if (const auto number = ParseNumber(text)) return ColumnValue{*number};
    return std::nullopt;
  }
  if (const auto date = ParseDateText(text)) return ColumnValue{*date};
  return std::nullopt;
}

std::optional<ColumnValue> NumberToColumn(double number, std::string text, ColumnKind kind) {
  switch (kind) {
    case ColumnKind::Text:
      return ColumnValue{std::move(text)};
    case ColumnKind::Number:
      return ColumnValue{number};
    case ColumnKind::Date:
      // A number never becomes a date, so an int32 or double aimed at a date column yields
      // nothing.
      break;
  }
  return std::nullopt;
}

}  // namespace

std::optional<CalendarDate> ParseDateText(std::string_view text) {
  text = TrimBlanks(text);
  const std::optional<int> year = Digits(text, 4, 4);
  if (!year || !Skip(text, '/')) return std::nullopt;
  const std::optional<int> month = Digits(text, 1, 2);
  if (!month || !Skip(text, '/')) return std::nullopt;
  const std::optional<int> day = Digits(text, 1, 2);
  // The whole rest must be used up, so "2004/2/9x" fails here. "2004/2/9" reads 2004, '/', 2, '/',
  // 9 and ends empty, then must also pass IsValidDate.
  if (!day || !text.empty() || !IsValidDate(*year, *month, *day)) return std::nullopt;
  return CalendarDate{*year, *month, *day};
}

std::string LegacyValueText(const LegacyValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  if (const auto* integer = std::get_if<std::int32_t>(&value)) return std::to_string(*integer);
  // Neither text nor int32 matched, so double is the only alternative left.
  return FormatNumber(std::get<double>(value));
}

std::optional<ColumnValue> ToColumnValue(const LegacyValue& value, ColumnKind kind) {
  if (const auto* text = std::get_if<std::string>(&value)) return TextToColumn(*text, kind);
  if (const auto* integer = std::get_if<std::int32_t>(&value)) {
    return NumberToColumn(static_cast<double>(*integer), LegacyValueText(value), kind);
  }
  return NumberToColumn(std::get<double>(value), LegacyValueText(value), kind);
}

}  // namespace tessaline::converter
