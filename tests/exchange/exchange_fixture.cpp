/*
 * Builds the on-disk program folder the exchange tests run on, plus a few helpers for them. The
 * ExchangeFolder constructor generates the store and may write one full dossier. It then deletes
 * from NT_TBL_INFO_IMAGES every picture row that does not belong to that dossier, writes the table
 * back atomically, and only after that opens the data module, so the module reads the pruned
 * table. Reopen can be called again later to re-read tables that a test changed on disk. The free
 * helpers read a folder's files, filter rows by a key field, rewrite a staged table file, pack a
 * folder into an archive and link the converter program.
 */
#include "tests/exchange/exchange_fixture.h"

#include "archive/archive_file.h"
#include "archive/archiver_library.h"
#include "common/atomic_file.h"
#include "dossier/testing/full_dossier.h"
#include "dossier/testing/store_generator.h"
#include "exchange/exchange_tables.h"
#include "store/value_ops.h"

namespace tessaline::test {

ExchangeFolder::ExchangeFolder(int dossiers, int fullDossier)
    : disk_(std::make_unique<store::testing::ProgramFolderOnDisk>(dossiers)) {
  fs::create_directories(folder().Images());
  // The full dossier is written before the picture table is opened below, so whatever it adds to
  // that table is read and filtered too.
  if (fullDossier > 0) store::testing::WriteFullDossier(folder(), fullDossier);
  // Generated picture rows name files that Images/ does not hold, and
  // export refuses such a dossier: only the full dossier keeps pictures.
  const fs::path file = folder().Store() / "NT_TBL_INFO_IMAGES.cds";
  const auto pictures = store::Table::Open("NT_TBL_INFO_IMAGES", file);
  const int regNo = pictures->requireField("REG_NO");
  // With no full dossier `full` is empty, so every row with a non-empty REG_NO is removed; with
  // fullDossier 2 only rows whose REG_NO is RegNoOf(2) stay.
  const std::string full = fullDossier > 0 ? store::testing::RegNoOf(fullDossier) : std::string();
  for (const store::RowId id : pictures->rowIds())
    if (store::FieldText(pictures->row(id)[static_cast<std::size_t>(regNo)]) != full) pictures->removeRow(id);
  store::WriteFileAtomically(file, pictures->encode());
  // This is the data module's first opening, after the pruned table was written, so dm_ never sees
  // the removed picture rows.
  Reopen();
}

void ExchangeFolder::Reopen() {
  // On the first call dm_ is still null and nothing is closed; on later calls the old module's
  // tables are closed before the new module replaces it.
  if (dm_) dm_->CloseTables();
  dm_ = std::make_unique<store::TDM1>(folder(), messages_);
  // Any start result other than kOpened becomes an exception carrying the module's failure detail,
  // so a fixture that cannot open fails the test at once.
  if (dm_->DataModuleCreate() != store::StartResult::kOpened) throw std::runtime_error(dm_->failureDetail());
}

void ExchangeFolder::Select(const std::string& regNo) {
  // Throws instead of returning false, so a test naming an absent dossier stops rather than acting
  // on whatever row is current.
  if (!dm_->main().locate({"REG_NO"}, {store::Value(regNo)})) throw std::runtime_error("no dossier " + regNo);
}

std::map<std::string, std::string> FilesIn(const fs::path& folder) {
  std::map<std::string, std::string> files;
  // A folder that does not exist gives an empty map, the same as an empty folder, which lets tests
  // check Temp whether or not it was created.
  if (!fs::exists(folder)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file())
      files[fs::relative(entry.path(), folder).string()] = store::ReadWholeFile(entry.path());
  return files;
}

std::vector<store::Row> RowsOf(store::Table& table, const char* keyField, const std::string& key) {
  std::vector<store::Row> rows;
  const int field = table.requireField(keyField);
  for (const store::RowId id : table.rowIds())
    if (store::FieldText(table.row(id)[static_cast<std::size_t>(field)]) == key) rows.push_back(table.row(id));
  return rows;
}

void ChangeStagedTable(const fs::path& folder, const std::string& table,
                       const std::function<void(store::Table&)>& change) {
  const fs::path file = folder / exchange::StagingFileName(table);
  const auto staged = store::Table::Open(table, file);
  change(*staged);
  store::WriteFileAtomically(file, staged->encode());
}

void PackFolder(const fs::path& folder, const fs::path& archive) {
  archive::TArchiveFile packer;
  packer.SetFileName(archive.string());
  const archive::FileList files = {(folder / "*.*").string()};
  // A nonzero result from PackFiles counts as failure, and the archive layer's last message
  // becomes the exception text.
  if (packer.PackFiles(nullptr, "", &files) != 0) throw std::runtime_error(archive::LastArchiverMessage());
}

void InstallConverter([[maybe_unused]] const ProgramFolder& folder) {
#ifdef MIRVANE_PROGRAM
  fs::create_symlink(MIRVANE_PROGRAM, folder.Root() / "Mirvane");
#else
  throw std::runtime_error("the converter is built with the programs only");
#endif
}

}  // namespace tessaline::test
