#pragma once
// The arithmetic of the comparison with the conventional technology: line
// amounts, running totals, change rates, the direction shown beside them
// and the rounding of entered numbers. Numbers are read from and written to
// the text the user sees; the rounding rules are those of rounding.h.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaline::cost_comparison {

// A typed number where an empty text counts as 0; nothing when the text is
// no number.
std::optional<double> ValueOrZero(std::string_view text);

// Whether the text reads as a number once every "," is removed (the check
// before a line or the comparison is stored).
bool ReadsAsNumber(std::string_view text);

// Quantity × unit price, half up to hundredths (a negative product half away
// from zero); nothing when either text is no number.
std::optional<double> LineAmount(std::string_view quantity, std::string_view unitPrice);

// Change in percent, half away from zero to hundredths; positive when the new
// value is smaller. 0 when either value is 0.
double ChangeRate(double newValue, double conventionalValue);

// What the radio group beside a rate selects.
enum class Direction { kNone, kBetter, kSame, kWorse };
Direction RateDirection(std::string_view rateText);
// The direction's item in the radio group beside the rate (0 better, 1 the
// same, 2 worse; the group stores the item + 1); -1 for none.
int DirectionItem(Direction direction);

// The change value shown beside the radio group: the rate without its sign,
// "0" for an empty rate, the text as it stands when it is no number.
std::string ChangeValueText(std::string_view rateText);

// The text of a number box after it is left (the text already normalised to
// half width): an empty text becomes "0" or stays empty; the value without
// its sign, half up to hundredths. Nothing when the text is no number.
enum class EmptyEntry { kZero, kKeep };
std::optional<std::string> RoundedEntry(std::string_view text, EmptyEntry empty);

// The total after a line was stored: the previous amount of the line out,
// the new one in.
double TotalAfterStore(double total, double previousAmount, double newAmount);

// The total after a line was deleted, half up to hundredths.
double TotalAfterDelete(double total, double deletedAmount);

// The figures recomputed from the stored lines (amounts nothing for an empty
// amount).
struct CostFigures {
  double newSum = 0;
  double conventionalSum = 0;
  double rate = 0;       // half away from zero to hundredths
  double wholeRate = 0;  // the rounded rate, half away from zero to a whole number
};
CostFigures RecomputeCostFigures(const std::vector<std::optional<double>>& newAmounts,
                                 const std::vector<std::optional<double>>& conventionalAmounts);

// The whole cost rate submitted for a stored rate.
double WholeRate(double rate);

}  // namespace tessaline::cost_comparison
