#pragma once

#include <string_view>

namespace tessaline {

// True for a date typed as "yyyy/mm/dd": exactly 10 characters, "/" as the
// 5th and 8th, digits elsewhere, naming a real calendar date.
bool IsDateText(std::string_view text);

// Whether year/month/day names a day of the proleptic Gregorian calendar
// (years 1 to 9999).
bool IsValidDate(int year, int month, int day);

}  // namespace tessaline
