#pragma once
// Row work on table files: copying the rows of one file into another by
// field position (installing a table file of a newer layout, upgrading
// imported data) and renumbering the contact order of a contact file.

#include <filesystem>
#include <optional>

namespace tessaline::store {

// Where the copy of a store file keeps its backups: the file's old copy goes
// into `BackUp/<time stamp>/` beside it, and the template of the same table
// in `templates` is replaced by the new, still empty, target file.
struct RowCopyBackup {
  std::filesystem::path templates;
};

// Appends every row of the `source` file to the `target` file, field i from
// field i. The target must have at least the source's fields, first and in
// the same order. The target file is written only when every earlier step
// worked, so a failure leaves it as it was. Returns false on any failure.
bool CopyRowsByPosition(const std::filesystem::path& source, const std::filesystem::path& target,
                        const std::optional<RowCopyBackup>& backup);

// Renumbers SALES_ORDER_OTHER of a contact file 1, 2, 3 … per dossier in its
// previous order (ties by REC_ID; "9999" stays last) and writes it. Does
// nothing unless the file is named NT_TBL_COMPANY.cds (letter case ignored).
// Throws CdsError or FileError when the file cannot be read or written.
void RenumberContacts(const std::filesystem::path& path);

}  // namespace tessaline::store
