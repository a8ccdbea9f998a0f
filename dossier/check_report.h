#pragma once
// The check report of a stored dossier: every format check of a save and
// every missing item of the completeness check, read through the
// stored-dossier model, without stopping at the first and writing nothing.

#include <string_view>
#include <vector>

#include "dossier/check_chain.h"
#include "dossier/check_required.h"

namespace tessaline::store {

class TDM1;

// The failures in check-chain order, then the missing items (their text as
// the message, no scroll position). Empty for a dossier the store does not hold.
std::vector<CheckFailure> CheckReport(TDM1& dm, std::string_view regNo);

// A missing item as an entry of the report.
CheckFailure ReportEntry(const MissingItem& item);

}  // namespace tessaline::store
