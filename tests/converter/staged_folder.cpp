/*
 * Test helpers that build and read back a converter program folder on disk. WriteStagedTables
 * creates Temp/ and writes one empty table file for each name in ConvertedTables through
 * WriteEmptyTable. FolderContents returns each file's raw bytes by file name, and TableRows
 * returns each row of a table file as a map of field texts. FreshTestFolder gives each test its
 * own emptied folder, named from the prefix and the running test's name.
 */
#include "tests/converter/staged_folder.h"

#include <gtest/gtest.h>

#include "common/atomic_file.h"
#include "store/schemas.h"
#include "store/value_ops.h"

namespace tessaline::test {

namespace fs = std::filesystem;

const std::vector<std::string>& ConvertedTables() {
  static const std::vector<std::string> tables = {
      "NT_TBL_MAIN",           "NT_TBL_COMPANY",         "NT_TBL_DETAIL",
      "NT_TBL_DESCRIPTION",    "NT_TBL_CONST_CONDITION", "NT_TBL_EVALUATE_RESULT",
      "NT_TBL_COMPARE_MAIN",   "NT_TBL_COMPARE_DETAIL",  "PL_TBL_PROJECT_MOC",
      "PL_TBL_PROJECT_PRIVATE"};
  return tables;
}

void WriteEmptyTable(const fs::path& folder, const std::string& table, std::vector<store::FieldDef> fields) {
  // An empty vector means "use the schema", so a table with no fields can never be written through
  // this helper.
  if (fields.empty()) fields = store::SchemaOf(table).fields;
  store::Table empty(table, std::move(fields));
  // The file is named after the table plus ".cds", so Temp/ ends up holding one such file for each
  // name in ConvertedTables.
  empty.setPath(folder / (table + ".cds"));
  empty.save();
}

void WriteStagedTables(const fs::path& programFolder) {
  fs::create_directories(programFolder / "Temp");
  for (const std::string& table : ConvertedTables()) WriteEmptyTable(programFolder / "Temp", table);
}

std::map<std::string, std::string> FolderContents(const fs::path& folder) {
  std::map<std::string, std::string> contents;
  for (const auto& entry : fs::directory_iterator(folder)) {
    contents[entry.path().filename().string()] = store::ReadWholeFile(entry.path());
  }
  return contents;
}

std::vector<std::map<std::string, std::string>> TableRows(const fs::path& file, const std::string& table) {
  const auto opened = store::Table::Open(table, file);
  std::vector<std::map<std::string, std::string>> rows;
  for (const store::RowId id : opened->rowIds()) {
    std::map<std::string, std::string>& texts = rows.emplace_back();
    const store::Row& row = opened->row(id);
    for (std::size_t i = 0; i < row.size(); ++i) {
      // Null values get no key at all, so a missing key means null, while an empty string means a
      // non-null value with empty text.
      if (!row[i].isNull()) texts[opened->fields()[i].name] = store::FieldText(row[i]);
    }
  }
  return rows;
}

fs::path FreshTestFolder(const std::string& prefix) {
  const fs::path folder =
      fs::temp_directory_path() / (prefix + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  // Everything left from an earlier run of the same test is removed first, so each run starts from
  // an empty folder.
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

}  // namespace tessaline::test
