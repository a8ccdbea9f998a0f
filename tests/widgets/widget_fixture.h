#pragma once
// Small tables and helpers for the widget tests: a table of dossiers with a
// text, a memo, a number, a flag and a code, and a code table.

#include <memory>
#include <string>

#include <QString>

#include "common/cp932_codec.h"
#include "store/cursor.h"
#include "store/value_ops.h"

namespace tessaline::test {

inline std::string Sjis(const char* utf8) { return Utf8ToCp932(utf8).bytes; }

inline std::shared_ptr<store::Table> DossierTable() {
  using store::FieldDef;
  auto table = std::make_shared<store::Table>(
      "DOSSIERS", std::vector<FieldDef>{FieldDef::Fixed("REG_NO", 10), FieldDef::String("TECH_TITLE", 10),
                                        FieldDef::Memo("SUMMARY_DESC"), FieldDef::Float("RESULTS_MOC"),
                                        FieldDef::String("KEYWD_SAFETY_YN", 1), FieldDef::String("GRP_CODE1", 2),
                                        FieldDef::Date("REG_DATE")});
  table->appendRow({"XXK-000001", Sjis("一番目"), "line1\r\nline2", 3.0, "1", "2", store::DateFromYmd(2024, 4, 1)});
  table->appendRow({"XXK-000002", "second", {}, {}, "0", "1", {}});
  table->appendRow({"XXK-000003", "third", {}, 7.5, {}, {}, {}});
  return table;
}

inline std::shared_ptr<store::Table> GroupTable() {
  using store::FieldDef;
  auto table = std::make_shared<store::Table>(
      "GROUPS", std::vector<FieldDef>{FieldDef::Float("CD"), FieldDef::String("GRP_TITLE1", 40)});
  table->appendRow({1.0, Sjis("建設")});
  table->appendRow({2.0, Sjis("維持管理")});
  return table;
}

inline QString Field(store::Cursor& cursor, const char* field) {
  return QString::fromStdString(Cp932ToUtf8(cursor.fieldText(field)));
}

// The stored text of `field` in the table's row `position` (table order).
inline std::string Stored(const store::Table& table, int position, const char* field) {
  const auto ids = table.rowIds();
  return store::FieldText(
      table.row(ids.at(static_cast<std::size_t>(position)))[static_cast<std::size_t>(table.fieldIndex(field))]);
}

// Every row of the table in table order, to show that nothing changed.
inline std::vector<store::Row> Rows(const store::Table& table) {
  std::vector<store::Row> rows;
  for (const store::RowId id : table.rowIds()) rows.push_back(table.row(id));
  return rows;
}

}  // namespace tessaline::test
