#pragma once
// Export of the submission archive: the selected dossier's rows of the
// thirteen exchanged tables, each in a table file of its own, and the
// dossier's pictures, packed into one LHA archive.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "common/file_dialog_service.h"
#include "common/message_service.h"

namespace tessaline::store {
class TDM1;
}

namespace tessaline::exchange {

// The required-item check of the open dossier: true when items are missing
// (it has shown its own message then).
using RequiredItemsCheck = std::function<bool()>;

struct ExportServices {
  MessageService& messages;
  FileDialogService& dialogs;
  RequiredItemsCheck requiredItemsMissing;
};

enum class ExportResult {
  kStopped,    // a check stopped it before the dialog; told to the user
  kCancelled,  // the user cancelled the save dialog
  kExported,   // the archive was written and the user told so
  kFailed,     // writing failed; the user was shown why
};

// The archive name proposed for a technology title (CP932): the characters a
// file name cannot hold dropped, blanks trimmed, "%" and "'" in their
// full-width forms, with ".lzh" appended; UTF-8 for the dialog.
std::string ProposedFileName(std::string_view cp932Title);

// Writes the archive of dossier `regNo` to `target`, through the staging
// folder Temp/ (emptied afterwards). An existing `target` is replaced only
// by a complete archive. Throws archive::EArchiver (with the archive
// layer's message), store::FileError or store::CdsError.
void WriteSubmissionArchive(store::TDM1& dm, const std::string& regNo, const std::filesystem::path& target);

// The current dossier's main row stamped with the data version and its cost
// rate aligned, both posted: the values the archive carries.
void StampForExport(store::TDM1& dm);

// The export action for the current dossier of NT_TBL_MAIN: the checks, the
// version stamp, the cost rate aligned, the save dialog, the archive and
// the messages. Afterwards the caller disables the save commands (the
// stamps have been posted) whatever the result.
ExportResult ExportCurrentDossier(store::TDM1& dm, ExportServices& services);

}  // namespace tessaline::exchange
