#pragma once
// The data module's handlers of the cost comparison: the figures recomputed
// from the stored cost lines after a cancel, the whole cost rate made
// consistent before export, and the comparison row put into edit state.
// They work on the data module's cursors of the current dossier.

#include <optional>
#include <string_view>

#include "dossier/cost_comparison.h"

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
// the lines give another rate than RATE_COST shows, N_COST, O_COST and
// RATE_COST are set from them and posted; for the detail row,
// COMPARE_COST_RATE becomes the lines' whole rate when its text differs.
void CdsCmpAfterCancel(TDM1& dm, std::string_view cancelled);

// Before export: COMPARE_COST_RATE becomes RATE_COST rounded to a whole
// number when both are given and they differ (posting is the caller's).
void chkData(TDM1& dm);

// The ORD of a line added to `lines` (a view of one kind of the dossier's
// cost lines): one more than the highest there, 1 for the first.
int NextLineOrd(const Cursor& lines);

// Puts the comparison row into edit state unless it is being edited or
// inserted.
void CdsChangeCmpMainMode(TDM1& dm);

}  // namespace tessaline::store
