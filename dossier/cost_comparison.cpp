/*
 * Does the arithmetic of the cost comparison on numbers read from the user's text, using
 * ParseNumber, FormatNumber and the rounding helpers. Line amounts feed running totals through
 * TotalAfterStore and TotalAfterDelete. RecomputeCostFigures rebuilds both sums and the rates from
 * the stored amounts. The rate text then drives RateDirection, DirectionItem and ChangeValueText.
 */
#include "dossier/cost_comparison.h"

#include <cmath>

#include "common/number_text.h"
#include "common/rounding.h"

namespace tessaline::cost_comparison {

std::optional<double> ValueOrZero(std::string_view text) {
  // An empty entry counts as 0, so a line holding only a quantity has amount 0 instead of failing.
  if (text.empty()) return 0.0;
  return ParseNumber(text);
}

bool ReadsAsNumber(std::string_view text) {
  std::string withoutCommas;
  for (const char c : text) {
    if (c != ',') withoutCommas.push_back(c);
  }
  return ParseNumber(withoutCommas).has_value();
}

std::optional<double> LineAmount(std::string_view quantity, std::string_view unitPrice) {
  const std::optional<double> q = ValueOrZero(quantity);
  const std::optional<double> p = ValueOrZero(unitPrice);
  if (!q || !p) return std::nullopt;
  // A negative unit price (typed, before leaving makes it positive) rounds
  // away from zero like a positive one, not towards the next hundredth up.
  const double amount = *q * *p;
  // For example, 1 × -2.125 gives -2.13, not the -2.12 of rounding half up.
  return amount < 0 ? RoundHalfAwayHundredths(amount) : RoundHalfUpHundredths(amount);
}

double ChangeRate(double newValue, double conventionalValue) {
  // New 80 against conventional 100 gives (1 − 0.8) × 100 = 20, and new 120 gives -20. A zero on
  // either side returns 0 instead of 100 or a division by zero.
  if (newValue == 0 || conventionalValue == 0) return 0;
  return RoundHalfAwayHundredths((1 - newValue / conventionalValue) * 100);
}

Direction RateDirection(std::string_view rateText) {
  if (rateText.empty()) return Direction::kNone;
  if (rateText == "0") return Direction::kSame;
  const std::optional<double> rate = ParseNumber(rateText);
  if (!rate || *rate == 0) return Direction::kNone;  // "0.0", "-0": no direction
  return *rate > 0 ? Direction::kBetter : Direction::kWorse;
}

int DirectionItem(Direction direction) {
  switch (direction) {
    case Direction::kBetter:
      return 0;
    case Direction::kSame:
      return 1;
    case Direction::kWorse:
      return 2;
    case Direction::kNone:
      break;
  }
  return -1;
}

std::string ChangeValueText(std::string_view rateText) {
  if (rateText.empty()) return "0";
  const std::optional<double> rate = ParseNumber(rateText);
  // An unreadable rate is shown as typed; a readable one loses its sign, so "-12.5" shows as 12.5.
  if (!rate) return std::string(rateText);
  return FormatNumber(std::fabs(*rate));
}

std::optional<std::string> RoundedEntry(std::string_view text, EmptyEntry empty) {
  if (text.empty()) return empty == EmptyEntry::kZero ? "0" : "";
  const std::optional<double> value = ParseNumber(text);
  if (!value) return std::nullopt;
  // The sign is dropped before rounding, so "-3.456" becomes 3.46.
  return FormatNumber(RoundHalfUpHundredths(std::fabs(*value)));
}

double TotalAfterStore(double total, double previousAmount, double newAmount) {
  // Unlike TotalAfterDelete, the result is not rounded again.
  return total - previousAmount + newAmount;
}

double TotalAfterDelete(double total, double deletedAmount) {
  return RoundHalfUpHundredths(total - deletedAmount);
}

namespace {

double RoundedSum(const std::vector<std::optional<double>>& amounts) {
  double sum = 0;
  for (const std::optional<double>& amount : amounts) {
    if (amount) sum += *amount;
  }
  // The sum is rounded once after adding, not per amount.
  return RoundHalfUpHundredths(sum);
}

}  // namespace

CostFigures RecomputeCostFigures(const std::vector<std::optional<double>>& newAmounts,
                                 const std::vector<std::optional<double>>& conventionalAmounts) {
  CostFigures figures;
  figures.newSum = RoundedSum(newAmounts);
  figures.conventionalSum = RoundedSum(conventionalAmounts);
  // The rate comes from the rounded sums, and the whole rate from the rounded rate: 12.5 gives 13,
  // and -12.5 gives -13.
  figures.rate = ChangeRate(figures.newSum, figures.conventionalSum);
  figures.wholeRate = WholeRate(figures.rate);
  return figures;
}

double WholeRate(double rate) { return RoundHalfAwayWhole(rate); }

}  // namespace tessaline::cost_comparison
