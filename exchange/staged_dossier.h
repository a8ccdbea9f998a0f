#pragma once
// Appending the dossier staged in Temp/ to the store under a new
// registration number, all or nothing: the rows of every exchanged table
// and the picture files are written together, so a failure anywhere leaves
// the store's table files, its tables in memory and Images/ as they were.

#include <string>

namespace tessaline::store {
class TDM1;
}

namespace tessaline::exchange {

// Appends the staged dossier (already checked and brought to the current
// layout) and returns its new registration number; the new dossier's main
// row becomes current. `otherEdition` clears what does not apply to this
// edition first. Throws (store::FileError, store::CdsError,
// store::StoreError) with nothing changed.
std::string AppendStagedDossier(store::TDM1& dm, bool otherEdition);

}  // namespace tessaline::exchange
