/*
 * Gathers one dossier's rows across the dossier tables in one of two ways. OpenDossierRows takes
 * them as the cursors show them, with pending edits, inserts and unwritten control texts laid
 * over. StoredDossierRows takes them as stored: by REG_NO, and for the comparison lines by the
 * REC_IDs of the dossier's comparisons. ReplaceDossierRows removes the stored rows and appends a
 * copy matched by field name; RenumberedRows rewrites REG_NO and the comparison REC_ID. RowsDigest
 * chains FNV-1a over each table's name and encoded packet.
 */
#include "dossier/dossier_rows.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>

#include "cds/cds_packet.h"
#include "store/registration_numbers.h"
#include "store/schemas.h"
#include "store/value_ops.h"

namespace tessaline::store {
namespace {

constexpr std::string_view kCompareLines = "NT_TBL_COMPARE_DETAIL";

bool IsCompareTable(std::string_view table) { return table == "NT_TBL_COMPARE_MAIN" || table == kCompareLines; }

// The cursors over `table` that may hold a pending row: its own and its views.
std::vector<Cursor*> CursorsOver(TDM1& data, const std::string& table) {
  // A view based on this table may hold a pending row of its own, so its cursor is read as well.
  std::vector<Cursor*> cursors = {&data.cursor(table)};
  for (const ViewDefinition& view : ViewDefinitions())
    if (view.base == table) cursors.push_back(&data.cursor(view.name));
  return cursors;
}

// For each field of the table, its position among the cursor's fields.
std::vector<int> CursorPositions(Cursor& cursor) {
  const Table& table = cursor.table();
  // Indexed by table field; -1 marks a field the cursor lacks or shows only as a lookup. RowAt and
  // CurrentRow put a null Value there, so every row has the table's layout.
  std::vector<int> positions(static_cast<std::size_t>(table.fieldCount()), -1);
  for (int i = 0; i < cursor.fieldCount(); ++i) {
    if (cursor.isLookupField(i)) continue;
    const int field = table.fieldIndex(cursor.fieldName(i));
    if (field >= 0) positions[static_cast<std::size_t>(field)] = i;
  }
  return positions;
}

Row RowAt(Cursor& cursor, const std::vector<int>& positions, int position) {
  Row row;
  row.reserve(positions.size());
  for (const int at : positions) row.push_back(at < 0 ? Value() : cursor.valueAt(position, at));
  return row;
}

Row CurrentRow(Cursor& cursor, const std::vector<int>& positions) {
  Row row;
  row.reserve(positions.size());
  for (const int at : positions) row.push_back(at < 0 ? Value() : cursor.value(at));
  return row;
}

bool HoldsUnwritten(const Cursor& cursor, const std::vector<UnwrittenText>& unwritten) {
  return std::any_of(unwritten.begin(), unwritten.end(), [&cursor](const UnwrittenText& u) { return u.cursor == &cursor; });
}

void PutUnwritten(Row& row, Cursor& cursor, const std::vector<UnwrittenText>& unwritten) {
  const Table& table = cursor.table();
  for (const UnwrittenText& text : unwritten) {
    if (text.cursor != &cursor) continue;
    const int field = table.fieldIndex(text.field);
    if (field < 0 || !table.fields()[static_cast<std::size_t>(field)].isText()) continue;
    row[static_cast<std::size_t>(field)] = text.bytes.empty() ? Value() : Value(text.bytes);
  }
}

// The rows shown by the cursors over `table`, their pending rows in place.
std::vector<Row> ShownRows(TDM1& data, const std::string& table, const std::vector<UnwrittenText>& unwritten) {
  std::map<RowId, Row> stored;
  std::vector<RowId> order;
  std::vector<Row> inserted;
  // For NT_TBL_MAIN the cursors' row lists are skipped and only current rows are taken.
  const bool oneRow = table == "NT_TBL_MAIN";  // the open dossier's row only
  for (Cursor* cursor : CursorsOver(data, table)) {
    const std::vector<int> positions = CursorPositions(*cursor);
    if (!oneRow) {
      for (int p = 0; p < cursor->rowCount(); ++p) {
        const RowId id = cursor->rowIdAt(p);
        // The first cursor to show a row id supplies it and fixes its place in the order.
        if (stored.emplace(id, Row()).second) {
          stored[id] = RowAt(*cursor, positions, p);
          order.push_back(id);
        }
      }
    }
    const bool pending = cursor->state() != CursorState::kBrowse;
    // A browsing cursor's current row is taken only if it is positioned on the main table or holds
    // unwritten text; an editing or inserting cursor's row is always considered.
    if (!pending && !(oneRow && cursor->position() >= 0) && !HoldsUnwritten(*cursor, unwritten)) continue;
    // Outside insert, a cursor with no current position has no row to take.
    if (cursor->state() != CursorState::kInsert && cursor->position() < 0) continue;
    Row row = CurrentRow(*cursor, positions);
    PutUnwritten(row, *cursor, unwritten);
    // An inserted row has no stored id, so it is kept apart and placed after every stored row.
    if (cursor->state() == CursorState::kInsert) {
      inserted.push_back(std::move(row));
      continue;
    }
    const RowId id = cursor->rowIdAt(cursor->position());
    // An edited row replaces the stored one in place; an id not seen yet is added to the order.
    if (!stored.contains(id)) order.push_back(id);
    stored[id] = std::move(row);
  }
  std::vector<Row> rows;
  rows.reserve(order.size() + inserted.size());
  for (const RowId id : order) rows.push_back(std::move(stored[id]));
  for (Row& row : inserted) rows.push_back(std::move(row));
  return rows;
}

// The ids of the rows of `table` whose `field` holds `value`.
std::vector<RowId> RowsWith(Table& table, std::string_view field, const Value& value) {
  const int index = table.fieldIndex(field);
  if (index < 0) return {};
  const std::span<const RowId> found = table.rowsWithKey({index}, ValueKey(value));
  return {found.begin(), found.end()};
}

// The comparison ids the tables hold for the dossier.
std::vector<Value> ComparisonIds(TDM1& data, std::string_view regNo) {
  Table& compare = data.table("NT_TBL_COMPARE_MAIN");
  const int recId = compare.fieldIndex("REC_ID");
  std::vector<Value> ids;
  for (const RowId id : RowsWith(compare, "REG_NO", Value(regNo)))
    ids.push_back(compare.value(id, recId));
  // The id derived from the number is added when there is one, so lines filed under it are found
  // even without a comparison-main row; StoredRowIds removes duplicates.
  if (const auto own = ComparisonIdOf(regNo)) ids.emplace_back(*own);
  return ids;
}

std::vector<RowId> StoredRowIds(TDM1& data, const std::string& table, std::string_view regNo,
                                const std::vector<Value>& comparisonIds) {
  Table& t = data.table(table);
  if (table != kCompareLines) return RowsWith(t, "REG_NO", Value(regNo));
  std::vector<RowId> ids;
  // A line found by two ids is taken once, and the ids are sorted into row-id order.
  for (const Value& recId : comparisonIds)
    for (const RowId id : RowsWith(t, "REC_ID", recId))
      if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
  std::sort(ids.begin(), ids.end());
  return ids;
}

}  // namespace

DossierRows OpenDossierRows(TDM1& data, const std::vector<UnwrittenText>& unwritten) {
  DossierRows rows;
  for (const TableSchema& schema : DossierTableSchemas())
    rows.push_back({schema.name, data.table(schema.name).fields(), ShownRows(data, schema.name, unwritten)});
  return rows;
}

DossierRows StoredDossierRows(TDM1& data, std::string_view regNo) {
  const std::vector<Value> comparisonIds = ComparisonIds(data, regNo);
  DossierRows rows;
  for (const TableSchema& schema : DossierTableSchemas()) {
    Table& table = data.table(schema.name);
    DossierTableRows copy{schema.name, table.fields(), {}};
    for (const RowId id : StoredRowIds(data, schema.name, regNo, comparisonIds)) copy.rows.push_back(table.row(id));
    rows.push_back(std::move(copy));
  }
  return rows;
}

void ReplaceDossierRows(TDM1& data, std::string_view regNo, const DossierRows& rows) {
  // Computed before any removal, because the loop removes the NT_TBL_COMPARE_MAIN rows whose
  // REC_IDs select the comparison lines.
  const std::vector<Value> comparisonIds = ComparisonIds(data, regNo);
  for (const TableSchema& schema : DossierTableSchemas()) {
    Table& table = data.table(schema.name);
    for (const RowId id : StoredRowIds(data, schema.name, regNo, comparisonIds)) table.removeRow(id);
  }
  for (const DossierTableRows& copy : rows) {
    Table& table = data.table(copy.table);
    std::vector<int> target;  // the table's field of each copied field
    for (const FieldDef& field : copy.fields) target.push_back(table.fieldIndex(field.name));
    for (const Row& row : copy.rows) {
      // Starts all null, so a field the copy lacks stays null; a copied field the table lacks
      // (target -1) is dropped, and so is any value past the row's end.
      Row values(static_cast<std::size_t>(table.fieldCount()));
      for (std::size_t f = 0; f < target.size() && f < row.size(); ++f)
        if (target[f] >= 0) values[static_cast<std::size_t>(target[f])] = row[f];
      table.appendRow(std::move(values));
    }
  }
}

DossierRows RenumberedRows(DossierRows rows, std::string_view regNo) {
  const auto comparisonId = ComparisonIdOf(regNo);
  for (DossierTableRows& copy : rows) {
    for (std::size_t f = 0; f < copy.fields.size(); ++f) {
      const std::string& name = copy.fields[f].name;
      Value value;
      if (name == "REG_NO") {
        value = Value(regNo);
      } else if (name == "REC_ID" && IsCompareTable(copy.table)) {
        if (comparisonId) value = Value(*comparisonId);
      } else {
        continue;
      }
      value = CoerceToField(value, copy.fields[f]);  // as the table file keeps it
      // The same value goes into every row, since they all belong to the one dossier.
      for (Row& row : copy.rows)
        if (f < row.size()) row[f] = value;
    }
  }
  return rows;
}

std::uint64_t Fingerprint(std::string_view bytes, std::uint64_t hash) {
  for (const char c : bytes) {
    // Each byte is taken as unsigned and XORed in before the multiply.
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ULL;
  }
  return hash;
}

std::string EncodedRows(const DossierTableRows& rows) {
  std::vector<const std::vector<Value>*> pointers;
  for (const Row& row : rows.rows) pointers.push_back(&row);
  return EncodeMergedRows(PacketVersionFor(rows.fields), rows.fields, {}, pointers);
}

std::string RowsDigest(const DossierRows& rows) {
  // Hashing empty bytes leaves the basis unchanged. Table names are hashed too, so identical rows
  // under another table give another digest.
  std::uint64_t hash = Fingerprint({});
  for (const DossierTableRows& copy : rows) {
    hash = Fingerprint(copy.table, hash);
    hash = Fingerprint(EncodedRows(copy), hash);
  }
  char text[17];
  // Sixteen zero-padded hex digits plus the terminator fill the 17 bytes.
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

Value FirstRowValue(const DossierRows& rows, std::string_view table, std::string_view field) {
  for (const DossierTableRows& copy : rows) {
    // The first same-named table that has rows is used; a missing table or field gives a null
    // Value.
    if (copy.table != table || copy.rows.empty()) continue;
    for (std::size_t f = 0; f < copy.fields.size(); ++f)
      if (copy.fields[f].name == field && f < copy.rows.front().size()) return copy.rows.front()[f];
  }
  return {};
}

}  // namespace tessaline::store
