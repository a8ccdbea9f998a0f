/*
 * Tests the arithmetic of the cost comparison: a line's amount from the typed quantity and unit
 * price, the change rate of the new total against the conventional one with its direction and
 * shown value, the rounding of an entry when its field is left, and the running totals kept as
 * lines are stored or deleted. Results are compared as text through FormatNumber, so each
 * expectation also fixes how many decimals are shown. Amounts and rates round half up to two
 * places, away from zero for negatives.
 */
#include "dossier/cost_comparison.h"

#include <gtest/gtest.h>

#include "common/number_text.h"

namespace tessaline::cost_comparison {
namespace {

// A missing result prints as a marker, so a failed parse shows up in the same string comparison as
// a number.
std::string Text(std::optional<double> value) { return value ? FormatNumber(*value) : "(no number)"; }

// The third and fourth cases trace one price being typed. While the price is 1234.567, 3 ×
// 1234.567 = 3703.701 shows as 3703.7. Once the field is left, the price rounds to 1234.57 and the
// amount becomes 3703.71. An empty side gives 0, but letters or a comma give no number at all.
TEST(CostComparison, LineAmount) {
  const struct {
    const char* quantity;
    const char* unitPrice;
    const char* amount;
  } cases[] = {
      {"0.5", "0.25", "0.13"},        // 0.125 half up
      {"3", "1234.56", "3703.68"},
      {"3", "1234.567", "3703.7"},    // while the price is typed
      {"3", "1234.57", "3703.71"},    // after the price was left
      {"", "5000", "0"},              // an empty quantity counts as 0
      {"2", "", "0"},
      {"1.005", "1", "1.01"},         // decimal, not binary, half up
      {"2", "-5", "-10"},             // a sign not yet dropped: not -9.99
      {"1", "-0.125", "-0.13"},
      {"12x", "5", "(no number)"},
      {"1,000", "5", "(no number)"},  // "," only goes for the stored check
  };
  for (const auto& c : cases)
    EXPECT_EQ(Text(LineAmount(c.quantity, c.unitPrice)), c.amount) << c.quantity << " x " << c.unitPrice;
}

// The rate is (conventional − new) / conventional × 100, rounded to two places; for example, 1
// against 3 gives 66.666… → 66.67. A positive rate is better and a negative one worse, and the
// change value is its magnitude. A zero conventional or zero new total gives 0 instead of
// dividing.
TEST(CostComparison, RatesDirectionsAndChangeValues) {
  const struct {
    double newValue;
    double conventional;
    const char* rate;
    Direction direction;
    const char* changeValue;
  } cases[] = {
      {800, 1000, "20", Direction::kBetter, "20"},
      {1200, 1000, "-20", Direction::kWorse, "20"},
      {1000, 1000, "0", Direction::kSame, "0"},
      {500, 0, "0", Direction::kSame, "0"},  // no conventional lines
      {0, 1000, "0", Direction::kSame, "0"},
      {87.654, 100, "12.35", Direction::kBetter, "12.35"},    // 12.346
      {112.346, 100, "-12.35", Direction::kWorse, "12.35"},   // -12.346
      {1, 3, "66.67", Direction::kBetter, "66.67"},
  };
  for (const auto& c : cases) {
    const std::string rate = FormatNumber(ChangeRate(c.newValue, c.conventional));
    EXPECT_EQ(rate, c.rate) << c.newValue << " / " << c.conventional;
    EXPECT_EQ(RateDirection(rate), c.direction) << rate;
    EXPECT_EQ(ChangeValueText(rate), c.changeValue) << rate;
  }
}

// Direction is read from the rate text, not its value, so other spellings of zero fall to kNone.
// An empty rate shows a change value of 0, and a non-number is shown as it stands.
TEST(CostComparison, DirectionOfUnusualRateTexts) {
  EXPECT_EQ(RateDirection(""), Direction::kNone);
  EXPECT_EQ(ChangeValueText(""), "0");
  EXPECT_EQ(RateDirection("0.0"), Direction::kNone);  // only "0" itself is the same
  EXPECT_EQ(RateDirection("-0"), Direction::kNone);
  EXPECT_EQ(RateDirection("abc"), Direction::kNone);
  EXPECT_EQ(ChangeValueText("abc"), "abc");
}

// The whole rate rounds halves away from zero: 12.5 → 13 and -12.5 → -13, while 12.49 stays 12.
TEST(CostComparison, WholeRate) {
  const struct {
    double rate;
    const char* whole;
  } cases[] = {{12.5, "13"}, {-12.5, "-13"}, {12.49, "12"}, {-12.49, "-12"}, {0, "0"}, {20, "20"}};
  for (const auto& c : cases) EXPECT_EQ(FormatNumber(WholeRate(c.rate)), c.whole) << c.rate;
}

// On leaving a field, the entry rounds half up to two places and drops its sign, so -12.346 shows
// 12.35. EmptyEntry decides whether an empty field becomes 0 or stays empty. Text that is no
// number gives no result, which the two checks after the loop show.
TEST(CostComparison, RoundedEntryOnLeaving) {
  const struct {
    const char* typed;
    EmptyEntry empty;
    const char* shown;
  } cases[] = {
      {"2.004", EmptyEntry::kZero, "2"},
      {"2.006", EmptyEntry::kZero, "2.01"},
      {"", EmptyEntry::kZero, "0"},  // a duration
      {"", EmptyEntry::kKeep, ""},   // the base quantity
      {"-5", EmptyEntry::kZero, "5"},
      {"1234.567", EmptyEntry::kZero, "1234.57"},
      {"-12.346", EmptyEntry::kKeep, "12.35"},
      {"2.675", EmptyEntry::kKeep, "2.68"},
      {"100", EmptyEntry::kKeep, "100"},
  };
  for (const auto& c : cases) {
    const std::optional<std::string> shown = RoundedEntry(c.typed, c.empty);
    ASSERT_TRUE(shown.has_value()) << c.typed;
    EXPECT_EQ(*shown, c.shown) << c.typed;
  }
  EXPECT_FALSE(RoundedEntry("1.2.3", EmptyEntry::kZero).has_value());
  EXPECT_FALSE(RoundedEntry("abc", EmptyEntry::kKeep).has_value());
}

// Unlike LineAmount, this check accepts thousands separators.
TEST(CostComparison, ReadsAsNumberWithoutCommas) {
  EXPECT_TRUE(ReadsAsNumber("1,234.5"));
  EXPECT_TRUE(ReadsAsNumber("5000"));
  EXPECT_FALSE(ReadsAsNumber(""));
  EXPECT_FALSE(ReadsAsNumber("12x"));
}

TEST(CostComparison, RunningTotals) {
  // Editing a line from 500 to 700 raises the total by 200.
  EXPECT_EQ(FormatNumber(TotalAfterStore(1500, 500, 700)), "1700");
  // A new line has no previous amount.
  EXPECT_EQ(FormatNumber(TotalAfterStore(0.1, 0, 0.2)), "0.3");
  // Deleting subtracts the line's amount. Both totals come out without binary residue, such as
  // 0.19999999999999998 for 0.3 − 0.1.
  EXPECT_EQ(FormatNumber(TotalAfterDelete(3703.71, 0.13)), "3703.58");
  EXPECT_EQ(FormatNumber(TotalAfterDelete(0.3, 0.1)), "0.2");
}

TEST(CostComparison, FiguresFromStoredLines) {
  // Lines without an amount are skipped. New: 0.13 + 3703.68 = 3703.81. Conventional: 1000 +
  // 2000.005 shows as 3000.01. The rate follows from these two sums, and the whole rate rounds it
  // to -23.
  const CostFigures figures =
      RecomputeCostFigures({0.13, std::nullopt, 3703.68}, {1000, 2000.005, std::nullopt});
  EXPECT_EQ(FormatNumber(figures.newSum), "3703.81");
  EXPECT_EQ(FormatNumber(figures.conventionalSum), "3000.01");
  EXPECT_EQ(FormatNumber(figures.rate), "-23.46");  // -23.4597...
  EXPECT_EQ(FormatNumber(figures.wholeRate), "-23");

  // With no conventional lines, both the rate and the whole rate fall back to 0 rather than
  // dividing by zero.
  const CostFigures noConventional = RecomputeCostFigures({500}, {});
  EXPECT_EQ(FormatNumber(noConventional.newSum), "500");
  EXPECT_EQ(FormatNumber(noConventional.rate), "0");
  EXPECT_EQ(FormatNumber(noConventional.wholeRate), "0");

  // 875 / 1000 gives 12.5 exactly: the whole rate rounds away from zero.
  EXPECT_EQ(FormatNumber(RecomputeCostFigures({875}, {1000}).wholeRate), "13");
  EXPECT_EQ(FormatNumber(RecomputeCostFigures({1125}, {1000}).wholeRate), "-13");
}

}  // namespace
}  // namespace tessaline::cost_comparison
