#include "exchange/export_dossier.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <system_error>

#include "archive/archive_file.h"
#include "archive/archiver_error.h"
#include "common/atomic_file.h"
#include "common/cp932_codec.h"
#include "common/platform.h"
#include "common/string_helpers.h"
#include "dossier/comparison_rows.h"
#include "exchange/error_evasion.h"
#include "exchange/exchange_messages.h"
#include "exchange/exchange_tables.h"
#include "store/data_module.h"
#include "store/manage_version.h"
#include "store/registration_numbers.h"
#include "store/store_files.h"
#include "store/value_ops.h"

namespace tessaline::exchange {

namespace fs = std::filesystem;

namespace {

// The rows of `store` whose `keyField` holds `key` (compared as ValueKey,
// so the comparison number 12 meets "12" and 12.0), appended to `staging`
// field by field by position.
void CopyRowsByKey(store::Table& staging, const store::Table& storeTable, const char* keyField,
                   const store::Value& key) {
  const int keyIndex = storeTable.requireField(keyField);
  const std::string wanted = store::ValueKey(key);
  const std::size_t fields = std::min<std::size_t>(staging.fields().size(), storeTable.fields().size());
  for (const store::RowId id : storeTable.rowIds()) {
    const store::Row& row = storeTable.row(id);
    if (store::ValueKey(row[static_cast<std::size_t>(keyIndex)]) != wanted) continue;
    store::Row copy(staging.fields().size());
    for (std::size_t i = 0; i < fields; ++i) copy[i] = row[i];
    staging.appendRow(std::move(copy));
  }
}

// The comparison number of the dossier: REC_ID of its comparison row, read
// as a whole number; null when it has none.
store::Value ComparisonNumberOf(store::TDM1& dm, const std::string& regNo) {
  store::Table& comparison = dm.table("NT_TBL_COMPARE_MAIN");
  const int regField = comparison.requireField("REG_NO");
  const int recField = comparison.requireField("REC_ID");
  for (const store::RowId id : comparison.rowIds()) {
    const store::Row& row = comparison.row(id);
    if (row[static_cast<std::size_t>(regField)].bytes() != regNo) continue;
    double number = 0;
    if (row[static_cast<std::size_t>(recField)].asNumber(number)) return store::Value(static_cast<std::int64_t>(number));
  }
  return {};
}

// Each exchanged table's rows of the dossier as a table file in Temp/, in
// the layout of its empty template in Zero/. The template is read where it
// lies rather than from a copy in Temp/: a copy cut short by a full disk
// would be reported as a damaged table instead of as the write that failed.
void StageDossier(store::TDM1& dm, const std::string& regNo) {
  const ProgramFolder& folder = dm.folder();
  fs::create_directories(folder.Temp());
  // Every table file of Temp/ is packed: nothing an earlier failure left
  // there may come along.
  dm.DeleteTempFiles();
  const store::Value comparisonNumber = ComparisonNumberOf(dm, regNo);
  for (const ExchangeTable& exchanged : ExchangeTables()) {
    const std::string fileName = StagingFileName(exchanged.name);
    const fs::path empty = store::FindExistingFile(folder.Templates(), fileName);
    if (empty.empty()) throw store::FileError((folder.Templates() / fileName).string() + ": no such file");
    auto staging = store::Table::Open(exchanged.name, empty);
    staging->removeAllRows();
    if (!exchanged.keyedByComparison) {
      CopyRowsByKey(*staging, dm.table(exchanged.name), "REG_NO", store::Value(regNo));
    } else if (!comparisonNumber.isNull()) {
      CopyRowsByKey(*staging, dm.table(exchanged.name), "REC_ID", comparisonNumber);
    }
    store::WriteFileAtomically(folder.Temp() / fileName, staging->encode());
  }
}

// Whether `file` lies in `folder` or below it, whatever links or ".." its
// path goes through.
bool LiesIn(const fs::path& file, const fs::path& folder) {
  std::error_code ignored;
  const fs::path resolvedFolder = fs::weakly_canonical(folder, ignored);
  const fs::path resolvedFile = fs::weakly_canonical(file, ignored);
  const auto [end, unused] =
      std::mismatch(resolvedFolder.begin(), resolvedFolder.end(), resolvedFile.begin(), resolvedFile.end());
  return end == resolvedFolder.end() || (std::next(end) == resolvedFolder.end() && end->empty());
}

// Refuses a dossier whose picture rows name a file that Images/ lacks: the
// archive would carry the row without its picture, which import drops.
void RequirePictureFiles(store::TDM1& dm, const std::string& regNo) {
  const store::Table& images = dm.table("NT_TBL_INFO_IMAGES");
  const int regField = images.requireField("REG_NO");
  const int fileField = images.requireField("IMAGES_FILE");
  for (const store::RowId id : images.rowIds()) {
    const store::Row& row = images.row(id);
    if (store::FieldText(row[static_cast<std::size_t>(regField)]) != regNo) continue;
    const std::string file = store::FieldText(row[static_cast<std::size_t>(fileField)]);
    if (!file.empty() && store::FindFileNamed(dm.folder().Images(), file).empty())
      throw store::FileError(message::PictureMissing(Cp932ToUtf8(file)));
  }
}

void RemoveQuietly(const fs::path& path) {
  std::error_code ignored;
  fs::remove(path, ignored);
}

// Beside the target, still ending in ".lzh" (the archive type is told by
// the extension).
fs::path PartialArchiveFor(const fs::path& target) {
  return target.parent_path() / ("." + target.stem().string() + ".partial.lzh");
}

void PackStaged(const ProgramFolder& folder, const std::string& regNo, const fs::path& target) {
  const fs::path partial = PartialArchiveFor(target);
  RemoveQuietly(partial);  // the pack command would add to a left-over one
  archive::TArchiveFile packer;
  packer.SetArchiverType(archive::atLha);
  packer.SetFileName(partial.string());
  packer.Options().x = 0;
  packer.Options().n = 1;
  const archive::FileList files = {(folder.Temp() / "*.Cds").string(), (folder.Images() / (regNo + "*.*")).string()};
  archive::SetLastArchiverMessage("");
  const int code = packer.PackFiles(nullptr, "", &files);
  if (code != 0) {
    RemoveQuietly(partial);
    // The user knows the archive by the name chosen, not by the hidden one
    // it is written under.
    const std::string reason = ReplaceAll(archive::LastArchiverMessage(), partial.string(), target.string());
    throw archive::EArchiver(reason.empty() ? "書庫を作成できませんでした。(" + std::to_string(code) + ")" : reason);
  }
  std::error_code error;
  platform::CommitFile(partial, target, error);
  if (error) {
    RemoveQuietly(partial);
    throw store::FileError(target.string() + ": " + error.message());
  }
}

std::string ExportedMessage(const fs::path& target) {
  std::string folder = target.parent_path().string();
  if (folder.empty() || folder.back() != '/') folder += '/';
  return "\"" + folder + "\"にファイル\"" + target.stem().string() + ".lzh\"をエクスポートしました。";
}

Message Notice(MessageIcon icon, const std::string& title, const std::string& text) {
  return {title, text, icon, kOk};
}

}  // namespace

std::string ProposedFileName(std::string_view cp932Title) {
  std::string name(TrimBlanks(StripFileNameChars(cp932Title)));
  name = ReplaceAll(name, "%", Utf8ToCp932("％").bytes);
  name = ReplaceAll(name, "'", Utf8ToCp932("’").bytes);
  return Cp932ToUtf8(name) + ".lzh";
}

void StampForExport(store::TDM1& dm) {
  store::StampVersion(dm.main());
  store::chkData(dm);
  dm.cursor("NT_TBL_DETAIL").post();
}

void WriteSubmissionArchive(store::TDM1& dm, const std::string& regNo, const fs::path& target) {
  // Temp/ is emptied at the end of every export and import: an archive
  // written there would be deleted with it.
  if (LiesIn(target, dm.folder().Temp())) throw store::FileError(target.string() + ": " + message::kTargetInTemp);
  RequirePictureFiles(dm, regNo);
  try {
    StageDossier(dm, regNo);
    PackStaged(dm.folder(), regNo, target);
  } catch (...) {
    dm.DeleteTempFiles();
    throw;
  }
  dm.DeleteTempFiles();
}

ExportResult ExportCurrentDossier(store::TDM1& dm, ExportServices& services) {
  if (services.requiredItemsMissing && services.requiredItemsMissing()) return ExportResult::kStopped;
  store::Cursor& main = dm.main();
  if (main.isEmpty()) {
    services.messages.Show(Notice(MessageIcon::Warning, message::kNoticeTitle, message::kNoDossierToExport));
    return ExportResult::kStopped;
  }
  StampForExport(dm);
  const std::string regNo = main.fieldText("REG_NO");
  if (regNo.empty()) {
    ErrorEvasion(dm);
    services.messages.Show(Notice(MessageIcon::Error, message::kTitle, message::kRegNoRepaired));
    return ExportResult::kStopped;
  }
  const std::string title = main.fieldText("TECH_TITLE");

  const std::optional<fs::path> chosen = services.dialogs.SaveFile(
      {"", message::kExportFilter, services.dialogs.DesktopFolder(), ProposedFileName(title), "lzh"});
  if (!chosen) return ExportResult::kCancelled;
  fs::path target = *chosen;
  if (target.extension().empty()) target += ".lzh";
  try {
    WriteSubmissionArchive(dm, regNo, target);
  } catch (const std::exception& error) {
    services.messages.Show(Notice(MessageIcon::Error, message::kTitle, error.what()));
    return ExportResult::kFailed;
  }
  services.messages.Show(Notice(MessageIcon::Information, message::kTitle, ExportedMessage(target)));
  return ExportResult::kExported;
}

}  // namespace tessaline::exchange
