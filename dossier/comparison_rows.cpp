#include "dossier/comparison_rows.h"

#include <optional>
#include <vector>

#include "common/number_text.h"
#include "store/data_module.h"
#include "store/value_ops.h"

namespace tessaline::store {

namespace {

constexpr const char* kCompareMain = "NT_TBL_COMPARE_MAIN";
constexpr const char* kNewLines = "NT_TBL_COMPARE_DETAIL1";
constexpr const char* kConventionalLines = "NT_TBL_COMPARE_DETAIL2";

// The stored amounts of a view's lines; an empty amount is nothing.
std::vector<std::optional<double>> Amounts(Cursor& lines) {
  std::vector<std::optional<double>> amounts;
  const int price = lines.fieldIndex("PRICE");
  for (int p = 0; p < lines.rowCount(); ++p) amounts.push_back(StoredAmount(lines.valueAt(p, price)));
  return amounts;
}

}  // namespace

std::optional<double> StoredAmount(const Value& price) {
  double amount = 0;
  if (price.isEmpty() || !price.asNumber(amount)) return std::nullopt;
  return amount;
}

cost_comparison::CostFigures StoredCostFigures(TDM1& dm) {
  return cost_comparison::RecomputeCostFigures(Amounts(dm.cursor(kNewLines)), Amounts(dm.cursor(kConventionalLines)));
}

namespace {

void CompareMainAfterCancel(TDM1& dm) {
  Cursor& compare = dm.cursor(kCompareMain);
  if (compare.isEmpty()) return;
  const cost_comparison::CostFigures figures = StoredCostFigures(dm);
  if (FormatNumber(figures.rate) == compare.fieldText("RATE_COST")) return;
  compare.edit();
  compare.setValue("N_COST", figures.newSum);
  compare.setValue("O_COST", figures.conventionalSum);
  compare.setValue("RATE_COST", figures.rate);
  compare.post();
}

void DetailAfterCancel(TDM1& dm) {
  Cursor& detail = dm.cursor("NT_TBL_DETAIL");
  if (detail.isEmpty()) return;
  const cost_comparison::CostFigures figures = StoredCostFigures(dm);
  if (FormatNumber(figures.wholeRate) == detail.fieldText("COMPARE_COST_RATE")) return;
  detail.edit();
  detail.setValue("COMPARE_COST_RATE", figures.wholeRate);
  detail.post();
}

}  // namespace

void CdsCmpAfterCancel(TDM1& dm, std::string_view cancelled) {
  if (cancelled == kCompareMain) CompareMainAfterCancel(dm);
  if (cancelled == "NT_TBL_DETAIL") DetailAfterCancel(dm);
}

void chkData(TDM1& dm) {
  Cursor& detail = dm.cursor("NT_TBL_DETAIL");
  Cursor& compare = dm.cursor(kCompareMain);
  if (detail.isEmpty("COMPARE_COST_RATE") || compare.isEmpty("RATE_COST")) return;
  double rate = 0;
  if (!compare.value("RATE_COST").asNumber(rate)) return;
  const double whole = cost_comparison::WholeRate(rate);
  if (detail.fieldText("COMPARE_COST_RATE") == FormatNumber(whole)) return;
  detail.edit();
  detail.setValue("COMPARE_COST_RATE", whole);
}

int NextLineOrd(const Cursor& lines) {
  const int ord = lines.fieldIndex("ORD");
  double highest = 0;
  for (int p = 0; p < lines.rowCount(); ++p) {
    double value = 0;
    if (lines.valueAt(p, ord).asNumber(value) && value > highest) highest = value;
  }
  return static_cast<int>(highest) + 1;
}

void CdsChangeCmpMainMode(TDM1& dm) {
  Cursor& compare = dm.cursor(kCompareMain);
  if (compare.state() == CursorState::kBrowse) compare.edit();
}

}  // namespace tessaline::store
