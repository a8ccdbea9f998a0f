#pragma once
// Import of a dossier: a submission archive (of this edition or the other
// one) or, through the converter, a legacy record file. Either way the rows
// are staged in Temp/ as table files, checked, brought to the current
// layout and appended to the store under a new registration number.
// Temp/ is emptied before and after.

#include <filesystem>
#include <string>

#include "common/converter_starter.h"
#include "common/file_dialog_service.h"
#include "common/message_service.h"
#include "common/program_folder.h"

namespace tessaline::store {
class TDM1;
}

namespace tessaline::exchange {

struct ImportServices {
  MessageService& messages;
  FileDialogService& dialogs;
  ConverterStarter& converter;
};

enum class ImportResult {
  kCancelled,  // the user cancelled a dialog
  kRefused,    // the data was refused or declined; the user was told why
  kImported,
  kFailed,     // reading or writing failed; the user was shown why
};

struct ImportOutcome {
  ImportResult result = ImportResult::kCancelled;
  std::string regNo;  // the new dossier's number when imported
};

// The import action: the dialog (opening in `rememberedFolder` when it
// still exists, else on the desktop; the chosen file's folder is remembered
// there), then the archive or, with the second file type, the legacy file.
ImportOutcome ImportWithDialog(store::TDM1& dm, ImportServices& services, std::filesystem::path& rememberedFolder);

// The first step of an archive import: the archive extracted into the
// program folder's Temp/. False (the user told why) when it is no LHA
// archive or the archive layer refused it.
bool StageArchive(const ProgramFolder& folder, const std::filesystem::path& archive, MessageService& messages);

// A submission archive, extracted into Temp/ and imported.
ImportOutcome ImportArchive(store::TDM1& dm, const std::filesystem::path& archive, MessageService& messages);

// A legacy "NewTech.nt6", converted by the converter of the program folder
// (and, when the user says so, the comparison files beside a chosen
// "CmpTech.id6"), then imported.
ImportOutcome ImportLegacyFile(store::TDM1& dm, const std::filesystem::path& newTechFile, ImportServices& services);

// The converter's first argument: the path, trimmed, with every blank
// written as "spacespacespace".
std::string EncodedConverterPath(const std::filesystem::path& file);

}  // namespace tessaline::exchange
