/*
 * Builds the on-disk program folders that data-module tests start from, and gives them small
 * helpers to prepare and inspect those folders. The fixture's constructor creates the store,
 * template and temp folders and fills them through WriteTable and the store generator. FilesOf
 * snapshots a folder's plain files so a test can compare the store before and after a start. The
 * two messages are the exact texts, icons and buttons a test expects the data module to show, and
 * they are compared whole.
 */
#include "tests/store/data_module_support.h"

#include "common/atomic_file.h"
#include "dossier/testing/store_generator.h"
#include "store/schemas.h"

namespace tessaline::store::testing {

namespace fs = std::filesystem;

ProgramFolderOnDisk::ProgramFolderOnDisk(int dossiers) : folder_(dir_.path()) {
  fs::create_directories(folder_.Store());
  fs::create_directories(folder_.Templates());
  fs::create_directories(folder_.Temp());
  for (const TableSchema& schema : DossierTableSchemas()) {
    WriteTable(folder_.Templates() / (schema.name + ".cds"), schema.name, {});
    // With no dossiers, each dossier table is written empty here. Otherwise the store generator
    // below fills them all, so every dossier table file exists before the code tables are added.
    if (dossiers == 0) WriteTable(folder_.Store() / (schema.name + ".cds"), schema.name, {});
  }
  if (dossiers > 0) WriteStore(folder_.Store(), dossiers);
  for (const TableSchema& schema : CodeTableSchemas())
    WriteTable(folder_.Store() / (schema.name + ".cds"), schema.name, {});
}

void WriteTable(const fs::path& path, const std::string& name,
                const std::vector<std::vector<std::pair<const char*, Value>>>& rows,
                const std::vector<FieldDef>& extraFields) {
  std::vector<FieldDef> fields = SchemaOf(name).fields;
  fields.insert(fields.end(), extraFields.begin(), extraFields.end());
  Table table(name, fields);
  for (const auto& values : rows) {
    Row row(fields.size());
    // Each pair lands at its field's index, so pairs may come in any order, and fields not named
    // keep the Row's default Value.
    for (const auto& [field, value] : values) row[static_cast<std::size_t>(table.requireField(field))] = value;
    table.appendRow(std::move(row));
  }
  table.setPath(path);
  table.save();
}

std::string Bytes(const fs::path& path) { return ReadWholeFile(path); }

std::map<std::string, std::string> FilesOf(const fs::path& folder) {
  std::map<std::string, std::string> files;
  // Sub-folders such as CdsBK are skipped, so a snapshot of the store leaves the backup out.
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.is_regular_file()) files[entry.path().filename().string()] = Bytes(entry.path());
  return files;
}

const Message kRestoreQuestion{
    "Tessaline", "データファイルが壊れている可能性があります。\r\nシステムの自動バックアップデータを読み込みますか？",
    MessageIcon::None, kYes | kNo};
const Message kEndingNotice{"Tessaline", "システムを終了します。", MessageIcon::Error, kOk};

}  // namespace tessaline::store::testing
