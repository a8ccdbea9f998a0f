#pragma once
// Repair of a dossier whose registration number went missing: it gets the
// reserved number, so that its rows belong together again.

namespace tessaline::store {
class TDM1;
}

namespace tessaline::exchange {

inline constexpr const char* kReservedRegNo = "XXK-990001";

// Writes the reserved number into REG_NO of every row of the current
// dossier (the current main row and the rows its detail tables show) and its
// number part into the comparison's REC_ID and the cost lines' REC_ID.
void ErrorEvasion(store::TDM1& dm);

}  // namespace tessaline::exchange
