/*
 * Formats dates as zero-padded year/month/day via YmdOfDate, and times of day by splitting
 * milliseconds into hours, minutes and seconds.
 */
#include "cds/value_text.h"

#include <cstdio>

namespace tessaline::store {

std::string DateText(Date date) {
  const YearMonthDay ymd = YmdOfDate(date);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d/%02d/%02d", ymd.year, ymd.month, ymd.day);
  return buf;
}

std::string TimeText(std::int64_t msOfDay, bool withMilliseconds) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", static_cast<int>(msOfDay / 3'600'000),
                static_cast<int>(msOfDay / 60'000 % 60), static_cast<int>(msOfDay / 1000 % 60));
  std::string text = buf;
  // Milliseconds appear only when asked and nonzero: 45,296,007 gives "12:34:56.007", and
  // 45,296,000 gives "12:34:56".
  if (withMilliseconds && msOfDay % 1000 != 0) {
    std::snprintf(buf, sizeof buf, ".%03d", static_cast<int>(msOfDay % 1000));
    text += buf;
  }
  return text;
}

}  // namespace tessaline::store
