#pragma once
// What `tessaline verify` prints of the checked archives: lines or one JSON
// document, and the exit status they give.

#include <ostream>
#include <span>

#include "exchange/archive_verification.h"

namespace tessaline::cli {

// Per archive a line "FILE<TAB>REG_NO<TAB>TITLE", then each problem on a line
// "<TAB>MESSAGE<TAB>PAGE<TAB>FIELD" (the message's line breaks as blanks).
void WriteVerificationLines(std::span<const exchange::ArchiveVerification> checked, std::ostream& out);

// The same as an array of archives: {"file", "verdict", "regNo", "title",
// "problems": [{"message", "page", "field"}]}, verdict one of "sound",
// "problems", "not a submission archive", "failed".
void WriteVerificationJson(std::span<const exchange::ArchiveVerification> checked, std::ostream& out);

// 2 when any is not a submission archive, else 1 when any has a problem or
// could not be checked, else 0.
int VerificationExit(std::span<const exchange::ArchiveVerification> checked);

}  // namespace tessaline::cli
