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
// the message, no scroll position), each problem once. Empty for a dossier
// the store does not hold.
std::vector<CheckFailure> CheckReport(TDM1& dm, std::string_view regNo);

// The report of the chain's failures and the missing items: a missing item
// whose control a failure already names is that problem again (an empty
// name fails its check and is missing), listed once.
std::vector<CheckFailure> MergedReport(std::vector<CheckFailure> failures, const std::vector<MissingItem>& missing);

}  // namespace tessaline::store
