/*
 * Imports a submission archive or legacy data into the open store through the Temp/ staging
 * folder. ImportWithDialog asks for a file and routes it either to ImportArchive, which extracts
 * the archive into Temp/, or to ImportLegacyFile, which runs the external converter to fill Temp/.
 * Both then go through ImportStaged, which checks, upgrades and renumbers the staged files before
 * AppendStagedDossier adds them. A TempFolderGuard empties Temp/ before and after each import, and
 * a thrown std::exception becomes a kFailed outcome after its text is shown.
 */
#include "exchange/import_dossier.h"

#include <exception>
#include <system_error>

#include "common/string_helpers.h"
#include "exchange/archive_extraction.h"
#include "exchange/exchange_messages.h"
#include "exchange/staged_dossier.h"
#include "exchange/staging_check.h"
#include "store/data_module.h"
#include "store/manage_version.h"
#include "store/store_files.h"
#include "store/table_file_rows.h"

namespace tessaline::exchange {

namespace fs = std::filesystem;

namespace {

constexpr const char* kConverterFailed = "旧新技術データを変換できませんでした。";

Message Notice(MessageIcon icon, const char* title, std::string text, unsigned buttons = kOk) {
  return {title, std::move(text), icon, buttons};
}

// Temp/ is emptied on every way out of an import.
class TempFolderGuard {
 public:
  // Clearing on construction removes files left by an earlier failed run so they cannot mix with
  // newly staged ones; the destructor clears again after success, refusal and exception alike.
  explicit TempFolderGuard(store::TDM1& dm) : dm_(dm) { dm_.DeleteTempFiles(); }
  ~TempFolderGuard() { dm_.DeleteTempFiles(); }
  TempFolderGuard(const TempFolderGuard&) = delete;
  TempFolderGuard& operator=(const TempFolderGuard&) = delete;

 private:
  store::TDM1& dm_;
};

}  // namespace

// On refusal the refusal's icon picks the title, the notice title for a warning and the program
// title otherwise, and the caller gets false.
bool StageArchive(const ProgramFolder& folder, const fs::path& file, MessageService& messages) {
  const std::optional<ExtractionRefusal> refusal = ExtractSubmissionArchive(file, folder.Temp());
  if (!refusal) return true;
  messages.Show(Notice(refusal->icon, refusal->icon == MessageIcon::Warning ? message::kNoticeTitle : message::kTitle,
                       refusal->text));
  return false;
}

namespace {

// From the staging check on: the edition question (not for converted
// legacy data), the version upgrade, the contact order and the append.
ImportOutcome ImportStaged(store::TDM1& dm, MessageService& messages, bool legacy) {
  const fs::path temp = dm.folder().Temp();
  bool otherEdition = false;
  if (!legacy) {
    // Only archive data goes through the staging check and the edition question; converted legacy
    // data skips both.
    const std::string problem = CheckStagingFolder(temp);
    if (!problem.empty()) {
      messages.Show(Notice(MessageIcon::Warning, message::kNoticeTitle, problem));
      return {ImportResult::kRefused, {}};
    }
    otherEdition = store::EditionOf(temp) != "kw";
    if (otherEdition) {
      // Any answer but Yes refuses the import; on Yes the follow-up notice is shown and
      // otherEdition is passed to AppendStagedDossier.
      if (messages.Show(Notice(MessageIcon::Question, message::kTitle, message::kOtherEditionQuestion, kYes | kNo)) !=
          kYes)
        return {ImportResult::kRefused, {}};
      messages.Show(Notice(MessageIcon::Warning, message::kNoticeTitle, message::kOtherEditionNotice));
    }
  }
  // The upgrade reports through the same message service, so a refusal here adds no message of its
  // own.
  if (!store::UpgradeData(dm.folder(), temp, messages)) return {ImportResult::kRefused, {}};
  // The contact file may be absent, in which case renumbering is skipped; otherwise it runs on the
  // staged file before the append reads it.
  const fs::path contacts = store::FindExistingFile(temp, "NT_TBL_COMPANY.cds");
  if (!contacts.empty()) store::RenumberContacts(contacts);
  return {ImportResult::kImported, AppendStagedDossier(dm, otherEdition)};
}

ImportOutcome Failed(MessageService& messages, const std::exception& error) {
  messages.Show(Notice(MessageIcon::Error, message::kTitle, error.what()));
  return {ImportResult::kFailed, {}};
}

// Runs the converter on `file` ("1" new-technology records, "2" comparison
// records); false (the user told why) when it is missing or failed.
bool RunConverter(const ProgramFolder& folder, const fs::path& file, const char* kind, ImportServices& services) {
  // The converter is started with the program root as its working folder and two arguments, the
  // encoded path and the kind.
  const ConverterOutcome run =
      services.converter.Run(folder.Root() / "Mirvane", {EncodedConverterPath(file), kind}, folder.Root());
  if (run.succeeded()) return true;
  std::string text = kConverterFailed;
  // Converter output, trimmed, is appended after a blank line to explain the failure.
  if (!run.messages.empty()) text += "\r\n\r\n" + std::string(TrimBlanks(run.messages));
  services.messages.Show(Notice(MessageIcon::Error, message::kTitle, text));
  return false;
}

}  // namespace

// Trims the ends, then replaces each inner space with the literal "spacespacespace"; for example
// "C:/My Data/a.nt6" becomes "C:/MyspacespacespaceData/a.nt6", so the path has no spaces left.
std::string EncodedConverterPath(const fs::path& file) {
  const std::string trimmed(TrimBlanks(file.string()));
  std::string encoded;
  for (const char c : trimmed) encoded += c == ' ' ? std::string("spacespacespace") : std::string(1, c);
  return encoded;
}

ImportOutcome ImportArchive(store::TDM1& dm, const fs::path& archive, MessageService& messages) {
  // The guard is declared before the try, so Temp/ is emptied even after an exception has been
  // turned into an outcome.
  TempFolderGuard temp(dm);
  try {
    if (!StageArchive(dm.folder(), archive, messages)) return {ImportResult::kRefused, {}};
    return ImportStaged(dm, messages, false);
  } catch (const std::exception& error) {
    return Failed(messages, error);
  }
}

ImportOutcome ImportLegacyFile(store::TDM1& dm, const fs::path& newTechFile, ImportServices& services) {
  TempFolderGuard temp(dm);
  try {
    dm.SetZeroFiles();
    if (!RunConverter(dm.folder(), newTechFile, "1", services)) return {ImportResult::kFailed, {}};
    // Comparison data is optional: answering No, or cancelling the file dialog, imports the first
    // conversion alone; only a failed second conversion stops the import.
    if (services.messages.Show(Notice(MessageIcon::Information, message::kTitle, message::kComparisonQuestion,
                                      kYes | kNo)) == kYes) {
      const std::optional<TypedChoice> comparison = services.dialogs.OpenFileOfType(
          {"", message::kComparisonFilter, newTechFile.parent_path(), "CmpTech.id6"});
      if (comparison && !RunConverter(dm.folder(), comparison->file, "2", services))
        return {ImportResult::kFailed, {}};
    }
    // With legacy set, the staging check and edition question are skipped, but the upgrade,
    // renumbering and append still run.
    ImportOutcome outcome = ImportStaged(dm, services.messages, true);
    if (outcome.result == ImportResult::kImported)
      services.messages.Show(Notice(MessageIcon::Warning, message::kNoticeTitle, message::kLegacyImported));
    return outcome;
  } catch (const std::exception& error) {
    return Failed(services.messages, error);
  }
}

ImportOutcome ImportWithDialog(store::TDM1& dm, ImportServices& services, fs::path& rememberedFolder) {
  std::error_code error;
  // A remembered folder that no longer exists, or cannot be checked, falls back to the desktop;
  // the error code keeps is_directory from throwing.
  const fs::path folder = !rememberedFolder.empty() && fs::is_directory(rememberedFolder, error)
                              ? rememberedFolder
                              : services.dialogs.DesktopFolder();
  const std::optional<TypedChoice> chosen = services.dialogs.OpenFileOfType({"", message::kImportFilter, folder, ""});
  if (!chosen) return {ImportResult::kCancelled, {}};
  // Stored as soon as a file is chosen, before the import runs, so the folder is remembered even
  // when the import fails.
  rememberedFolder = chosen->file.parent_path();
  if (chosen->type == 1) return ImportLegacyFile(dm, chosen->file, services);
  return ImportArchive(dm, chosen->file, services.messages);
}

}  // namespace tessaline::exchange
