#pragma once
// The data module's handlers of the cost comparison: the figures recomputed
// from the stored cost lines after a cancel, the whole cost rate made
// consistent before export, and the comparison row put into edit state.
// They work on the data module's cursors of the current dossier.

#include "common/cost_comparison.h"

namespace tessaline::store {

class TDM1;

// The figures of the current dossier's stored lines (both totals half up to
// hundredths, the rates from them).
cost_comparison::CostFigures StoredCostFigures(TDM1& dm);

// After NT_TBL_COMPARE_MAIN was cancelled: when the stored lines give
// another rate than RATE_COST shows, N_COST, O_COST and RATE_COST are set
// from the lines and posted.
void CmpMainAfterCancel(TDM1& dm);

// After NT_TBL_DETAIL was cancelled: COMPARE_COST_RATE becomes the whole rate
// of the stored lines when its text differs.
void DetailAfterCancel(TDM1& dm);

// Before export: COMPARE_COST_RATE becomes RATE_COST rounded to a whole
// number when both are given and they differ (posting is the caller's).
void chkData(TDM1& dm);

// Puts the comparison row into edit state unless it is being edited or
// inserted.
void CdsChangeCmpMainMode(TDM1& dm);

}  // namespace tessaline::store
