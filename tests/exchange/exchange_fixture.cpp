#include "tests/exchange/exchange_fixture.h"

#include "common/atomic_file.h"
#include "dossier/testing/full_dossier.h"
#include "store/value_ops.h"

namespace tessaline::test {

ExchangeFolder::ExchangeFolder(int dossiers, int fullDossier)
    : disk_(std::make_unique<store::testing::ProgramFolderOnDisk>(dossiers)) {
  fs::create_directories(folder().Images());
  if (fullDossier > 0) store::testing::WriteFullDossier(folder(), fullDossier);
  Reopen();
}

void ExchangeFolder::Reopen() {
  if (dm_) dm_->CloseTables();
  dm_ = std::make_unique<store::TDM1>(folder(), messages_);
  if (dm_->DataModuleCreate() != store::StartResult::kOpened) throw std::runtime_error(dm_->failureDetail());
}

void ExchangeFolder::Select(const std::string& regNo) {
  if (!dm_->main().locate({"REG_NO"}, {store::Value(regNo)})) throw std::runtime_error("no dossier " + regNo);
}

std::map<std::string, std::string> FilesIn(const fs::path& folder) {
  std::map<std::string, std::string> files;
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

void InstallConverter([[maybe_unused]] const ProgramFolder& folder) {
#ifdef MIRVANE_PROGRAM
  fs::create_symlink(MIRVANE_PROGRAM, folder.Root() / "Mirvane");
#else
  throw std::runtime_error("the converter is built with the programs only");
#endif
}

}  // namespace tessaline::test
