/*
 * Converts between calendar dates and the day numbers of Date, and answers the Value questions
 * that need more than the variant's index: emptiness, reading as a number, and the bytes of a
 * string. DateFromYmd and YmdOfDate undo each other over real dates, which CoerceToField uses to
 * refuse days a month lacks.
 */
#include "store/value.h"

#include "common/number_text.h"

namespace tessaline::store {

namespace {
// Day 1 (1 January of year 1) lies 306 days after 1 March of year 0, where
// the civil-date arithmetic starts its March-based years.
constexpr std::int64_t kDaysBeforeEra = 305;
}  // namespace

// Years start in March so the leap day falls last; for 1 January of year 1, y is 0, mp 10, doy 306
// and doe 306, and 306 − 305 gives day 1.
Date DateFromYmd(int year, int month, int day) {
  // Howard Hinnant's days_from_civil, shifted to the table files' origin.
  const std::int64_t y = year - (month <= 2 ? 1 : 0);
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t mp = (month + 9) % 12;
  const std::int64_t doy = (153 * mp + 2) / 5 + day - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return Date{static_cast<std::int32_t>(era * 146097 + doe - kDaysBeforeEra)};
}

YearMonthDay YmdOfDate(Date date) {
  // The inverse of DateFromYmd: Date{1} gives z 306, doe 306, yoe 0 and mp 10, so day 1, month 1
  // and year 0 + 1 = 1.
  const std::int64_t z = std::int64_t{date.day} + kDaysBeforeEra;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  const int year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
  return {year, month, day};
}

bool Value::isEmpty() const {
  if (isNull()) return true;
  const auto* text = std::get_if<std::string>(&storage_);
  return text != nullptr && text->empty();
}

bool Value::asNumber(double& out) const {
  if (const auto* i = std::get_if<std::int64_t>(&storage_)) {
    out = static_cast<double>(*i);
    return true;
  }
  if (const auto* d = std::get_if<double>(&storage_)) {
    out = *d;
    return true;
  }
  if (const auto* b = std::get_if<bool>(&storage_)) {
    out = *b ? 1.0 : 0.0;
    return true;
  }
  // Strings and decimals both go through ParseNumber on their text; dates, times and moments give
  // false.
  const std::string* text = std::get_if<std::string>(&storage_);
  if (const auto* dec = std::get_if<Decimal>(&storage_)) text = &dec->text;
  if (text == nullptr) return false;
  const auto parsed = ParseNumber(*text);
  if (!parsed) return false;
  out = *parsed;
  return true;
}

const std::string& Value::bytes() const {
  // A static empty string, so the returned reference stays valid for values that are not strings.
  static const std::string kEmpty;
  const auto* text = std::get_if<std::string>(&storage_);
  return text != nullptr ? *text : kEmpty;
}

}  // namespace tessaline::store
