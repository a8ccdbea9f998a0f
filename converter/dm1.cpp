/*
 * Backs the converter's output with the staged .cds tables of a Temp folder. TDataModule1 opens
 * each table once, on first use, and caches it by name. KindOf reads column kinds from the cached
 * table's field definitions, and WriteRows fills the same cached tables in memory, then saves
 * every table it touched with one WriteFilesTogether call. Open, coercion and save failures are
 * rethrown as StagedTableError with a user message. The Kinds callback captures this, so it must
 * not be used after the module is gone.
 */
#include "converter/dm1.h"

#include <algorithm>
#include <system_error>

#include "common/byte_limit.h"
#include "converter/converter_messages.h"
#include "store/file_batch.h"
#include "store/store_error.h"
#include "store/store_files.h"
#include "store/value_ops.h"

namespace tessaline::converter {
namespace {

namespace fs = std::filesystem;

ColumnKind KindOfField(const store::FieldDef& field) {
  // Date, date-time and SQL timestamp fields take dates; any other numeric field takes numbers,
  // and everything else takes text.
  switch (field.code()) {
    case store::TypeCode::kDate:
    case store::TypeCode::kDateTime:
    case store::TypeCode::kSqlTimestamp:
      return ColumnKind::Date;
    default:
      return field.isNumeric() ? ColumnKind::Number : ColumnKind::Text;
  }
}

// The value as the engine takes it; a text longer than its string column is
// cut at a character boundary, as a typed-in text would be.
store::Value ToStoreValue(const ColumnValue& value, const store::FieldDef& field) {
  if (const auto* text = std::get_if<std::string>(&value)) {
    // Only string fields with a positive width are cut, to at most width bytes. A text bound for
    // any other field is passed on whole.
    if (field.code() == store::TypeCode::kString && field.width() > 0) {
      return store::Value(std::string(CutToByteLimit(*text, static_cast<std::size_t>(field.width()))));
    }
    return store::Value(*text);
  }
  if (const auto* number = std::get_if<double>(&value)) return store::Value(*number);
  if (const auto* date = std::get_if<CalendarDate>(&value)) {
    return store::Value(store::DateFromYmd(date->year, date->month, date->day));
  }
  // std::monostate, the empty column value, becomes a default store::Value.
  return store::Value();
}

}  // namespace

fs::path StagedTableFile(const fs::path& folder, std::string_view table) {
  const std::string name = std::string(table) + ".cds";
  const fs::path found = store::FindExistingFile(folder, name);
  // When no file matches, the plain name is used, so StagedTableOpenMessage names the file that
  // was expected.
  return found.empty() ? folder / name : found;
}

TDataModule1::TDataModule1(fs::path tempFolder) : tempFolder_(std::move(tempFolder)) {}

store::Table& TDataModule1::OpenOutputTable(std::string_view table) {
  // Cached tables are reused, so the kind lookups made during mapping and the later WriteRows work
  // on the same in-memory table.
  if (auto found = tables_.find(table); found != tables_.end()) return *found->second;
  const fs::path path = StagedTableFile(tempFolder_, table);
  try {
    auto opened = store::Table::Open(std::string(table), path);
    return *tables_.emplace(std::string(table), std::move(opened)).first->second;
  } catch (const std::exception& error) {
    throw StagedTableError(StagedTableOpenMessage(path.filename().string(), error.what()));
  }
}

ColumnKind TDataModule1::KindOf(std::string_view table, std::string_view field) {
  const store::Table& opened = OpenOutputTable(table);
  const int index = opened.fieldIndex(field);
  // A field the table lacks counts as text here; WriteRows is where a missing field fails.
  return index < 0 ? ColumnKind::Text : KindOfField(opened.fields()[static_cast<std::size_t>(index)]);
}

ColumnKindOf TDataModule1::Kinds() {
  return [this](std::string_view table, std::string_view field) { return KindOf(table, field); };
}

void TDataModule1::WriteRows(const std::vector<StagedRow>& rows) {
  // Every table named, in the order of its first row.
  std::vector<store::Table*> written;
  for (const StagedRow& staged : rows) {
    store::Table& table = OpenOutputTable(staged.table);
    // Only the first row for a table clears it, so later rows for the same table append instead of
    // wiping the earlier ones.
    if (std::ranges::find(written, &table) == written.end()) {
      table.removeAllRows();
      written.push_back(&table);
    }
    // Fields the staged row does not name keep the Row's default value.
    store::Row row(static_cast<std::size_t>(table.fieldCount()));
    for (const auto& [name, value] : staged.fields) {
      const int index = table.fieldIndex(name);
      if (index < 0) throw StagedTableError(StagedFieldMissingMessage(staged.table, name));
      const store::FieldDef& field = table.fields()[static_cast<std::size_t>(index)];
      try {
        row[static_cast<std::size_t>(index)] = store::CoerceToField(ToStoreValue(value, field), field);
      } catch (const store::StoreError&) {
        throw StagedTableError(
            FieldConversionError{staged.table, name, store::FieldText(ToStoreValue(value, field)), KindOfField(field)}
                .Message());
      }
    }
    table.appendRow(std::move(row));
  }

  std::vector<store::FileContents> files;
  // Tables are encoded only after every row has been appended, and only the tables touched in this
  // call are saved.
  for (store::Table* table : written) files.push_back({table->path(), table->encode()});
  try {
    // Nothing reaches disk before this call, so a throw earlier in WriteRows leaves the files
    // unchanged, although the cached tables in memory have already been altered.
    store::WriteFilesTogether(files);
  } catch (const std::exception& error) {
    throw StagedTableError(StagedTablesWriteMessage(error.what()));
  }
}

}  // namespace tessaline::converter
