/*
 * Checks that IsDateText accepts only a four-digit year, a two-digit month and a two-digit day
 * split by slashes that also name a real day. Leap years follow the Gregorian century rule, so
 * 1900/02/29 fails and 2000/02/29 passes, and year 0000 is rejected.
 */
#include "common/date_text.h"

#include <gtest/gtest.h>

namespace tessaline {
namespace {

TEST(IsDateText, AcceptsOnlyRealDatesInTheTenCharacterForm) {
  const struct {
    const char* text;
    bool valid;
  } cases[] = {
      {"2024/01/31", true},  {"2024/02/29", true},   {"2023/02/29", false}, {"1900/02/29", false},
      {"2000/02/29", true},  {"2024/13/01", false},  {"2024/00/10", false}, {"2024/04/31", false},
      {"2024/1/31", false},  {"2024-01-31", false},  {"24/01/31", false},   {"", false},
      {"2024/01/3a", false}, {"2024/01/310", false}, {"0000/01/01", false}, {"9999/12/31", true},
      {"2024/ 1/31", false},
  };
  // Streaming the text into the failure message shows which case broke.
  for (const auto& c : cases) EXPECT_EQ(IsDateText(c.text), c.valid) << c.text;
}

}  // namespace
}  // namespace tessaline
