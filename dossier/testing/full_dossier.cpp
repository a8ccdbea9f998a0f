/*
 * Fills one dossier in every table it exchanges and writes its picture files, for tests that need
 * a complete dossier. WriteFullDossier first adds the classification codes to the store's code
 * tables. It then goes table by table, in the key order of FullDossierRowCounts: it deletes the
 * dossier's old rows, appends freshly generated rows patched by MakeComplete, and saves the file.
 * Rows and picture bytes come from one generator seeded with the dossier number, so the same
 * number gives the same dossier on every run.
 */
#include "dossier/testing/full_dossier.h"

#include <filesystem>
#include <random>
#include <utility>

#include "common/atomic_file.h"
#include "dossier/testing/store_generator.h"
#include "store/schemas.h"
#include "store/store_files.h"
#include "store/table.h"
#include "store/value_ops.h"

namespace tessaline::store::testing {

namespace fs = std::filesystem;

const std::map<std::string, int>& FullDossierRowCounts() {
  // Built once, on the first call. It names thirteen tables, and the seven NT_TBL_INFO_IMAGES rows
  // are the seven pictures.
  static const std::map<std::string, int> counts = {
      {"NT_TBL_DETAIL", 1},      {"NT_TBL_DETAIL_FREE", 1},     {"NT_TBL_DESCRIPTION", 1},
      {"NT_TBL_PICTURE", 1},     {"NT_TBL_COMPANY", 4},         {"NT_TBL_EVALUATE_RESULT", 3},
      {"PL_TBL_PROJECT_MOC", 3}, {"PL_TBL_PROJECT_PRIVATE", 2}, {"NT_TBL_COMPARE_MAIN", 1},
      {"NT_TBL_COMPARE_DETAIL", 6}, {"NT_TBL_CONST_CONDITION", 6}, {"NT_TBL_INFO_IMAGES", 7},
      {"NT_TBL_MAIN", 1}};
  return counts;
}

namespace {

// The items a submission file requires, so the dossier passes the
// completeness check: a name, a year, a category, a classification the
// shipped code tables hold, a summary and the comparison's base quantity.
void MakeComplete(const std::string& table, Table& file, Row& row) {
  // Writes by field name through the opened file's own field order, so the row matches whatever
  // layout that file has.
  const auto set = [&](const char* field, Value value) {
    row[static_cast<std::size_t>(file.requireField(field))] = std::move(value);
  };
  if (table == "NT_TBL_MAIN") {
    set("TECH_TITLE", "\x8B\x5A\x8F\x70");  // 技術
    set("TECH_DVLP_YEAR", "2020");
    set("GRP_CODE1", "01");
    // The four levels are prefixes of one nine-digit code (109, 10902, 1090203, 109020301), the
    // same entries AddClassificationCodes puts into the code tables.
    for (const auto& [field, code] : {std::pair{"LEVEL1_COMBO", "109"}, std::pair{"LEVEL2_COMBO", "10902"},
                                      std::pair{"LEVEL3_COMBO", "1090203"}, std::pair{"LEVEL4_COMBO", "109020301"}})
      set(field, code);
    // Nulls LEVEL1_COMBO2 … LEVEL4_COMBO5, so only the first classification is filled.
    for (const char* k : {"2", "3", "4", "5"})
      for (int level = 1; level <= 4; ++level) set(("LEVEL" + std::to_string(level) + "_COMBO" + k).c_str(), Value());
  } else if (table == "NT_TBL_DESCRIPTION") {
    set("SUMMARY_DESC", "\x8A\x54\x97\x76");  // 概要
  } else if (table == "NT_TBL_COMPARE_MAIN") {
    set("BASE_VALUE", 100.0);
    set("BASE_UNIT", "m2");
  }
}

// The code-table entries of that classification, where the store's code
// tables lack them (test stores hold empty ones).
void AddClassificationCodes(const ProgramFolder& folder) {
  const std::pair<const char*, Value> entries[] = {
      {"NT_STBL_INFO_GRP1", Value("01")},
      {"NT_STBL_INFO_GRP3", Value(std::int64_t{109})},
      {"NT_STBL_INFO_GRP4", Value(std::int64_t{10902})},
      {"NT_STBL_INFO_GRP5", Value(std::int64_t{1090203})},
      {"NT_STBL_INFO_GRP2", Value(std::int64_t{109020301})},
  };
  for (const auto& [name, code] : entries) {
    const fs::path file = FindExistingFile(folder.Store(), std::string(name) + ".cds");
    // A code table the store lacks is skipped.
    if (file.empty()) continue;
    auto table = Table::Open(name, file);
    const int cd = table->requireField("CD");
    bool present = false;
    // Compares as text, so the string "01" and the integer codes match however the file stores CD.
    for (const RowId id : table->rowIds())
      present = present || FieldText(table->row(id)[static_cast<std::size_t>(cd)]) == FieldText(code);
    // A table that already holds the code is left unsaved.
    if (present) continue;
    Row row(table->fields().size());
    row[static_cast<std::size_t>(cd)] = code;
    row[1] = Value("\x95\xAA\x97\xDE");  // 分類: the title beside the code
    table->appendRow(std::move(row));
    table->save();
  }
}

}  // namespace

void WriteFullDossier(const ProgramFolder& folder, int number, std::size_t pictureBytes) {
  const std::string regNo = RegNoOf(number);
  std::mt19937 rng(static_cast<std::uint32_t>(number));
  AddClassificationCodes(folder);
  fs::create_directories(folder.Images());
  for (const auto& [name, count] : FullDossierRowCounts()) {
    const fs::path file = FindExistingFile(folder.Store(), name + ".cds");
    auto table = Table::Open(name, file);
    // NT_TBL_COMPARE_DETAIL rows are found by REC_ID, which holds the dossier number; every other
    // table is searched by REG_NO.
    const int keyField = table->requireField(name == "NT_TBL_COMPARE_DETAIL" ? "REC_ID" : "REG_NO");
    for (const RowId id : table->rowIds()) {
      const Value key = table->value(id, keyField);
      // REC_ID is compared as text against the plain number, for example "12" for dossier 12.
      // REG_NO is compared by its raw bytes against the registration number.
      const bool ours = name == "NT_TBL_COMPARE_DETAIL" ? FieldText(key) == std::to_string(number)
                                                         : key.bytes() == regNo;
      if (ours) table->removeRow(id);
    }
    const TableSchema& schema = SchemaOf(name);
    for (int ordinal = 1; ordinal <= count; ++ordinal) {
      // The row is generated first and then overwritten by MakeComplete, so the required items
      // never depend on the random draw.
      Row row = GenerateRow(schema, number, ordinal, rng);
      MakeComplete(name, *table, row);
      if (name == "NT_TBL_INFO_IMAGES") {
        const std::string type = FieldText(row[static_cast<std::size_t>(table->requireField("IMAGES_TYPE"))]);
        // The file name is the registration number plus the slot letter. Only slot S takes the
        // upper-case extension.
        const std::string pictureName = regNo + type + (type == "S" ? ".JPG" : ".jpg");
        row[static_cast<std::size_t>(table->requireField("IMAGES_FILE"))] = Value(pictureName);
        std::string bytes(pictureBytes, '\0');
        // Each byte is the low byte of one draw, so the picture is pictureBytes of noise rather
        // than a readable image.
        for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(rng());
        WriteFileAtomically(folder.Images() / pictureName, bytes);
      }
      table->appendRow(std::move(row));
    }
    table->save();
  }
}

}  // namespace tessaline::store::testing
