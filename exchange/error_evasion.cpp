#include "exchange/error_evasion.h"

#include <string>
#include <vector>

#include "store/data_module.h"

namespace tessaline::exchange {

namespace {

// Rows leave a detail cursor's range once their link field changes, so the
// rows are taken first and changed in the table afterwards.
void SetInShownRows(store::Cursor& cursor, const char* field, const store::Value& value) {
  cursor.settle();
  std::vector<store::RowId> rows;
  for (int i = 0; i < cursor.rowCount(); ++i) rows.push_back(cursor.rowIdAt(i));
  store::Table& table = cursor.table();
  const int index = table.requireField(field);
  for (const store::RowId id : rows) {
    store::Row row = table.row(id);
    row[static_cast<std::size_t>(index)] = value;
    table.updateRow(id, std::move(row));
  }
}

}  // namespace

void ErrorEvasion(store::TDM1& dm) {
  const std::string regNo = kReservedRegNo;
  const std::int64_t recId = std::stoll(regNo.substr(4));
  for (const char* table : {"NT_TBL_DETAIL", "NT_TBL_DETAIL_FREE", "NT_TBL_DESCRIPTION", "NT_TBL_PICTURE",
                            "NT_TBL_COMPANY", "NT_TBL_EVALUATE_RESULT", "PL_TBL_PROJECT_MOC",
                            "PL_TBL_PROJECT_PRIVATE", "NT_TBL_CONST_CONDITION", "NT_TBL_INFO_IMAGES"})
    SetInShownRows(dm.cursor(table), "REG_NO", store::Value(regNo));
  // The cost lines follow the comparison by REC_ID: change them first.
  SetInShownRows(dm.cursor("NT_TBL_COMPARE_DETAIL"), "REC_ID", store::Value(recId));
  store::Cursor& comparison = dm.cursor("NT_TBL_COMPARE_MAIN");
  SetInShownRows(comparison, "REC_ID", store::Value(recId));
  SetInShownRows(comparison, "REG_NO", store::Value(regNo));
  store::Cursor& main = dm.main();
  main.setValue("REG_NO", store::Value(regNo));
  main.post();
  main.locate({"REG_NO"}, {store::Value(regNo)});
}

}  // namespace tessaline::exchange
