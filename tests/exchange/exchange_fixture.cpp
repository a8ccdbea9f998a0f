#include "tests/exchange/exchange_fixture.h"

#include <random>

#include "exchange/exchange_tables.h"
#include "store/atomic_file.h"
#include "store/schemas.h"
#include "store/store_files.h"
#include "store/testing/store_generator.h"
#include "store/value_ops.h"

namespace tessaline::test {

const std::map<std::string, int>& FullDossierRowCounts() {
  static const std::map<std::string, int> counts = {
      {"NT_TBL_DETAIL", 1},      {"NT_TBL_DETAIL_FREE", 1},     {"NT_TBL_DESCRIPTION", 1},
      {"NT_TBL_PICTURE", 1},     {"NT_TBL_COMPANY", 4},         {"NT_TBL_EVALUATE_RESULT", 3},
      {"PL_TBL_PROJECT_MOC", 3}, {"PL_TBL_PROJECT_PRIVATE", 2}, {"NT_TBL_COMPARE_MAIN", 1},
      {"NT_TBL_COMPARE_DETAIL", 6}, {"NT_TBL_CONST_CONDITION", 6}, {"NT_TBL_INFO_IMAGES", 7},
      {"NT_TBL_MAIN", 1}};
  return counts;
}

void WriteFullDossier(const ProgramFolder& folder, int number, std::size_t pictureBytes) {
  const std::string regNo = store::testing::RegNoOf(number);
  std::mt19937 rng(static_cast<std::uint32_t>(number));
  fs::create_directories(folder.Images());
  for (const auto& [name, count] : FullDossierRowCounts()) {
    const fs::path file = store::FindExistingFile(folder.Store(), name + ".cds");
    auto table = store::Table::Open(name, file);
    const int keyField = table->requireField(name == "NT_TBL_COMPARE_DETAIL" ? "REC_ID" : "REG_NO");
    for (const store::RowId id : table->rowIds()) {
      const store::Value& key = table->row(id)[static_cast<std::size_t>(keyField)];
      const bool ours = name == "NT_TBL_COMPARE_DETAIL" ? store::FieldText(key) == std::to_string(number)
                                                         : key.bytes() == regNo;
      if (ours) table->removeRow(id);
    }
    const store::TableSchema& schema = store::SchemaOf(name);
    for (int ordinal = 1; ordinal <= count; ++ordinal) {
      store::Row row = store::testing::GenerateRow(schema, number, ordinal, rng);
      if (name == "NT_TBL_INFO_IMAGES") {
        const std::string type = store::FieldText(row[static_cast<std::size_t>(table->requireField("IMAGES_TYPE"))]);
        const std::string pictureName = regNo + type + (type == "S" ? ".JPG" : ".jpg");
        row[static_cast<std::size_t>(table->requireField("IMAGES_FILE"))] = store::Value(pictureName);
        std::string bytes(pictureBytes, '\0');
        for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(rng());
        store::WriteFileAtomically(folder.Images() / pictureName, bytes);
      }
      table->appendRow(std::move(row));
    }
    table->save();
  }
}

ExchangeFolder::ExchangeFolder(int dossiers, int fullDossier)
    : disk_(std::make_unique<store::testing::ProgramFolderOnDisk>(dossiers)) {
  fs::create_directories(folder().Images());
  if (fullDossier > 0) WriteFullDossier(folder(), fullDossier);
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

void InstallConverter(const ProgramFolder& folder) {
#ifdef MIRVANE_PROGRAM
  fs::create_symlink(MIRVANE_PROGRAM, folder.Root() / "Mirvane");
#else
  throw std::runtime_error("the converter is built with the programs only");
#endif
}

}  // namespace tessaline::test
