#pragma once
// Pending table files: "_" + a table file's name, put into the store folder
// by an update of the program and installed at the next start.
//
// A dossier table's rows are carried over into the pending file's layout
// under a third name (table file name + ".install"); only when that file is
// complete does the pending file go, and only then does the merged file
// replace the table file. Whatever step a crash interrupts, the next start
// either redoes the merge from untouched files or finishes the last rename,
// so rows are never carried over twice.

#include <filesystem>

namespace tessaline::store {

// Renames the merged files that an interrupted start left behind over their
// table files (when their pending file is gone) or drops them (when it is
// still there and the merge will be redone).
void FinishInterruptedInstalls(const std::filesystem::path& store);

// Installs one pending file of `store`, taking the dossier tables' rows
// over and keeping backups as the row copy does (templates in `templates`).
// False when the pending file could not be installed; it then stays.
bool InstallPendingFile(const std::filesystem::path& store, const std::filesystem::path& pending,
                        const std::filesystem::path& templates);

}  // namespace tessaline::store
