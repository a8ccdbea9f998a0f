#include "converter/column_value.h"

#include "common/date_text.h"
#include "common/number_text.h"
#include "common/string_helpers.h"

namespace tessaline::converter {
namespace {

int Digits(std::string_view digits) {
  int value = 0;
  for (const char c : digits) value = value * 10 + (c - '0');
  return value;
}

std::optional<ColumnValue> TextToColumn(const std::string& text, ColumnKind kind) {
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
      break;
  }
  return std::nullopt;
}

}  // namespace

std::optional<CalendarDate> ParseDateText(std::string_view text) {
  text = TrimBlanks(text);
  if (!IsDateText(text)) return std::nullopt;
  return CalendarDate{Digits(text.substr(0, 4)), Digits(text.substr(5, 2)), Digits(text.substr(8, 2))};
}

std::string LegacyValueText(const LegacyValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  if (const auto* integer = std::get_if<std::int32_t>(&value)) return std::to_string(*integer);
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
