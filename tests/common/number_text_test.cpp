/*
 * Checks that FormatNumber writes plain decimals with no exponent, rounded to about fifteen
 * significant digits, and that ParseNumber reads only whole numeric text.
 */
#include "common/number_text.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace tessaline {
namespace {

// The limit of about fifteen digits explains several cases. 0.1 + 0.2 prints "0.3" and
// 3703.7010000000005 prints "3703.701". 123456789012345678 keeps 15 significant digits and fills
// the rest with zeros. Negative zero loses its sign.
TEST(FormatNumber, WritesTheShortestPlainDecimal) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0, "0"},
      {-0.0, "0"},
      {12.5, "12.5"},
      {3, "3"},
      {0.05, "0.05"},
      {-0.3, "-0.3"},
      {0.1 + 0.2, "0.3"},
      {1234567.891, "1234567.891"},
      {1e20, "100000000000000000000"},
      {1e-7, "0.0000001"},
      {123456789012345678.0, "123456789012346000"},
      {3703.7010000000005, "3703.701"},
      {9999, "9999"},
      {0.000123, "0.000123"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatNumber(c.value), c.text) << c.value;
  // Infinity and NaN come out as the upper-case words.
  EXPECT_EQ(FormatNumber(std::numeric_limits<double>::infinity()), "INF");
  EXPECT_EQ(FormatNumber(std::nan("")), "NAN");
}

// Blanks around the number, a leading plus, a leading dot and an exponent are accepted.
// Separators, trailing letters, the words inf and nan, a doubled sign, a bare sign and a bare
// exponent give an empty result.
TEST(ParseNumber, ReadsTypedNumbersAndRejectsEverythingElse) {
  EXPECT_EQ(ParseNumber("12.5"), 12.5);
  EXPECT_EQ(ParseNumber(" -3.456 "), -3.456);
  EXPECT_EQ(ParseNumber("+7"), 7);
  EXPECT_EQ(ParseNumber(".5"), 0.5);
  EXPECT_EQ(ParseNumber("1e3"), 1000);
  for (const char* bad : {"", " ", "abc", "1,000", "12x", "inf", "nan", "--1", "1e", "-"}) {
    EXPECT_FALSE(ParseNumber(bad)) << bad;
  }
}

}  // namespace
}  // namespace tessaline
