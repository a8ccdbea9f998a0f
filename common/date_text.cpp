/*
 * Checks dates typed as yyyy/mm/dd: IsDateText checks the length and slash positions, reads the
 * three digit fields with ParseDigits and passes them to IsValidDate, which bounds year and month
 * before comparing the day with DaysInMonth.
 */
#include "common/date_text.h"

namespace tessaline {
namespace {

// 1900 is divisible by 100 but not by 400, so it is no leap year; 2000 is.
bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool ParseDigits(std::string_view digits, int& value) {
  value = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

}  // namespace

bool IsValidDate(int year, int month, int day) {
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

bool IsDateText(std::string_view text) {
  if (text.size() != 10 || text[4] != '/' || text[7] != '/') return false;
  int year = 0;
  int month = 0;
  int day = 0;
  return ParseDigits(text.substr(0, 4), year) && ParseDigits(text.substr(5, 2), month) &&
         ParseDigits(text.substr(8, 2), day) && IsValidDate(year, month, day);
}

}  // namespace tessaline
