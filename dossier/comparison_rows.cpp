/*
 * Keeps the stored cost comparison consistent with its cost lines through the data module's
 * cursors. StoredCostFigures reads the PRICE of each row in the two line views and hands the
 * amounts to RecomputeCostFigures. The cancel handlers compare those figures, as formatted text,
 * with the comparison and detail rows, and write only on a difference. VerdictFromComparison
 * copies the direction and the whole rate from the comparison row into the detail row.
 * TakeCostLines and RestoreCostLines snapshot the comparison's lines, keyed by REC_ID, and put
 * them back.
 */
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
  // Reads by position over the cursor's rows, giving one entry per row.
  for (int p = 0; p < lines.rowCount(); ++p) amounts.push_back(StoredAmount(lines.valueAt(p, price)));
  return amounts;
}

}  // namespace

std::optional<double> StoredAmount(const Value& price) {
  double amount = 0;
  // Empty and non-numeric prices both give nothing, so the sums skip them rather than adding 0.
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
  // The totals are the sums of the stored lines, whatever the rate: lines on
  // one side only give the rate 0 with a total that is not 0.
  if (FormatNumber(figures.newSum) == compare.fieldText("N_COST") &&
      FormatNumber(figures.conventionalSum) == compare.fieldText("O_COST") &&
      FormatNumber(figures.rate) == compare.fieldText("RATE_COST"))
    return;
  // All three fields are rewritten together even when only one text differed.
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
  // Compares the formatted whole rate with the field's text, so a stored value that already shows
  // the same number causes no edit.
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

namespace {

// The direction code and the whole rate of a stored rate; both empty for
// an empty rate.
std::pair<Value, Value> Verdict(const Cursor& compare, const char* rateField) {
  // With no row or an empty rate, both values are empty, which clears the detail fields.
  if (compare.isEmpty() || compare.isEmpty(rateField)) return {};
  const std::string rateText = compare.fieldText(rateField);
  // DirectionItem gives 0, 1 or 2, stored as "1", "2" or "3", while -1 stays empty. A rate "-3.5"
  // gives worse, "3", with whole rate -4.
  const int item = cost_comparison::DirectionItem(cost_comparison::RateDirection(rateText));
  double rate = 0;
  // The rate must also read as a number; otherwise both stay empty, even though a direction was
  // found.
  if (!compare.value(rateField).asNumber(rate)) return {};
  return {item < 0 ? Value() : Value(std::to_string(item + 1)), Value(cost_comparison::WholeRate(rate))};
}

}  // namespace

void VerdictFromComparison(TDM1& dm) {
  Cursor& detail = dm.cursor("NT_TBL_DETAIL");
  // An empty detail table is worked on only while a row is being inserted.
  if (detail.isEmpty() && detail.state() != CursorState::kInsert) return;
  Cursor& compare = dm.cursor(kCompareMain);
  // Without a conventional technology title, both verdicts are cleared.
  const bool compared = !detail.isEmpty("COMPARE_TECH_TITLE");
  const std::pair<const char*, const char*> fields[] = {{"RATE_COST", "COMPARE_COST"},
                                                         {"RATE_PROCESS", "COMPARE_PROCESS"}};
  for (const auto& [rateField, directionField] : fields) {
    const auto [direction, whole] = compared ? Verdict(compare, rateField) : std::pair<Value, Value>{};
    const std::string rateOut = std::string(directionField) + "_RATE";
    if (FieldText(detail.value(directionField)) == FieldText(direction) &&
        FieldText(detail.value(rateOut)) == FieldText(whole))
      continue;
    // Edit starts at the first difference and only from browse, so an inserting or editing row
    // keeps its state.
    if (detail.state() == CursorState::kBrowse) detail.edit();
    detail.setValue(directionField, direction);
    detail.setValue(rateOut, whole);
  }
}

void chkData(TDM1& dm) { VerdictFromComparison(dm); }

CostLines TakeCostLines(TDM1& dm) {
  Table& lines = dm.cursor("NT_TBL_COMPARE_DETAIL").table();
  // Lines belong to the comparison row through REC_ID; an empty id takes no lines.
  const std::string id = dm.cursor(kCompareMain).fieldText("REC_ID");
  const int recId = lines.requireField("REC_ID");
  CostLines taken;
  for (const RowId row : lines.rowIds()) {
    if (!id.empty() && FieldText(lines.value(row, recId)) == id)
      taken.push_back(lines.row(row));
  }
  return taken;
}

void RestoreCostLines(TDM1& dm, const CostLines& lines) {
  // Writes nothing when the current lines already equal the snapshot.
  if (TakeCostLines(dm) == lines) return;
  Table& table = dm.cursor("NT_TBL_COMPARE_DETAIL").table();
  const std::string id = dm.cursor(kCompareMain).fieldText("REC_ID");
  const int recId = table.requireField("REC_ID");
  // Removes every row with the current REC_ID and appends the snapshot, then writes the file once
  // after both steps.
  for (const RowId row : table.rowIds()) {
    if (FieldText(table.value(row, recId)) == id) table.removeRow(row);
  }
  for (const Row& line : lines) table.appendRow(line);
  dm.SaveTable(table);
}

int NextLineOrd(const Cursor& lines) {
  const int ord = lines.fieldIndex("ORD");
  double highest = 0;
  for (int p = 0; p < lines.rowCount(); ++p) {
    double value = 0;
    if (lines.valueAt(p, ord).asNumber(value) && value > highest) highest = value;
  }
  // Non-numeric ORDs are ignored: ORDs 1, 4 and 2 give 5, and none or only non-positive ones give
  // 1. A fractional highest such as 2.5 truncates, giving 3.
  return static_cast<int>(highest) + 1;
}

void CdsChangeCmpMainMode(TDM1& dm) {
  Cursor& compare = dm.cursor(kCompareMain);
  // An inserting or already editing row is left as it is.
  if (compare.state() == CursorState::kBrowse) compare.edit();
}

}  // namespace tessaline::store
