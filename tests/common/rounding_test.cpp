/*
 * Checks the rounding helpers through FormatNumber's text, which hides binary noise in the rounded
 * doubles.
 */
#include "common/rounding.h"

#include <gtest/gtest.h>

#include "common/number_text.h"

namespace tessaline {
namespace {

TEST(Rounding, HalfUpToHundredths) {
  const struct {
    double value;
    const char* rounded;
  } cases[] = {
      {3.456, "3.46"},
      {12.3456, "12.35"},
      {0.006, "0.01"},
      {0.125, "0.13"},
      {0.5 * 0.25, "0.13"},
      {2.675, "2.68"},
      {1.005, "1.01"},
      {3703.701, "3703.7"},
      {3 * 1234.567, "3703.7"},
      {3 * 1234.57, "3703.71"},
      {0.004, "0"},
      {0.005, "0.01"},
      {99.995, "100"},
      {7, "7"},
      {0, "0"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatNumber(RoundHalfUpHundredths(c.value)), c.rounded) << c.value;
}

// Away from zero means negative halves grow in magnitude: -1.005 becomes -1.01 and -2.5 becomes
// -3. Below a half, the value moves toward zero: -2.49 becomes -2.
TEST(Rounding, HalfAwayFromZero) {
  EXPECT_EQ(FormatNumber(RoundHalfAwayHundredths(-1.005)), "-1.01");
  EXPECT_EQ(FormatNumber(RoundHalfAwayHundredths(-33.333)), "-33.33");
  EXPECT_EQ(FormatNumber(RoundHalfAwayHundredths(12.345)), "12.35");
  EXPECT_EQ(FormatNumber(RoundHalfAwayWhole(-2.5)), "-3");
  EXPECT_EQ(FormatNumber(RoundHalfAwayWhole(2.5)), "3");
  EXPECT_EQ(FormatNumber(RoundHalfAwayWhole(-2.49)), "-2");
  EXPECT_EQ(FormatNumber(RoundHalfAwayWhole(0.4)), "0");
  EXPECT_EQ(FormatNumber(RoundHalfAwayWhole(9.5)), "10");
}

}  // namespace
}  // namespace tessaline
