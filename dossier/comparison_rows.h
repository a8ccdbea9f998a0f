#pragma once
// The data module's handlers of the cost comparison: the figures recomputed
// from the stored cost lines after a cancel, the whole cost rate made
// consistent before export, and the comparison row put into edit state.
// They work on the data module's cursors of the current dossier.

#include <optional>
#include <string_view>
#include <vector>

#include "dossier/cost_comparison.h"
#include "store/row_filter.h"

namespace tessaline::store {

class Cursor;
class TDM1;
class Value;

// A stored line amount (PRICE); nothing when it is empty.
std::optional<double> StoredAmount(const Value& price);

// The figures of the current dossier's stored lines (both totals half up to
// hundredths, the rates from them).
cost_comparison::CostFigures StoredCostFigures(TDM1& dm);

// After `cancelled` (NT_TBL_COMPARE_MAIN or NT_TBL_DETAIL) was cancelled,
// the figures come back from the stored lines: for the comparison row, when
// N_COST, O_COST or RATE_COST differ from the lines' sums and rate, the
// three are set from them and posted; for the detail row,
// COMPARE_COST_RATE becomes the lines' whole rate when its text differs.
void CdsCmpAfterCancel(TDM1& dm, std::string_view cancelled);

// The verdict of NT_TBL_DETAIL follows the comparison row: COMPARE_COST and
// COMPARE_PROCESS take the direction of RATE_COST and RATE_PROCESS ("1"
// better, "2" the same, "3" worse, empty for none), COMPARE_COST_RATE and
// COMPARE_PROCESS_RATE the signed rates rounded to whole numbers. Without a
// conventional technology or a comparison row all four are empty. The
// detail row is put into edit state only when something differs (posting
// is the caller's). Run at save and before export, so that the two tables
// never disagree.
void VerdictFromComparison(TDM1& dm);

// Before export: the verdict made to follow the comparison row.
void chkData(TDM1& dm);

// The current dossier's cost lines as they are, to be put back when the
// comparison dialog is cancelled.
using CostLines = std::vector<Row>;
CostLines TakeCostLines(TDM1& dm);
// Replaces the current dossier's cost lines by `lines` and writes the line
// table's file when anything changed.
void RestoreCostLines(TDM1& dm, const CostLines& lines);

// The ORD of a line added to `lines` (a view of one kind of the dossier's
// cost lines): one more than the highest there, 1 for the first.
int NextLineOrd(const Cursor& lines);

// Puts the comparison row into edit state unless it is being edited or
// inserted.
void CdsChangeCmpMainMode(TDM1& dm);

}  // namespace tessaline::store
