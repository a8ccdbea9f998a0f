#pragma once
// A table held wholly in memory: its field list, its rows, the file it was
// read from and a flag for changes since then. Rows keep a stable id for
// their whole life, so every cursor over the table can follow them.
//
// Rows are kept in the order they were added (the file order); cursors give
// other orders. They are held encoded, as the file holds them, and decoded
// when read: row() and value() give values with bytes of their own. Link
// and lookup fields are indexed on first use, so finding the rows of one key
// does not cost time proportional to the table; an index is the row ids
// sorted by key, four bytes a row, so that a store of thousands of dossiers
// costs little beyond its values.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cds/cds_packet.h"
#include "cds/field.h"
#include "cds/row_codec.h"
#include "store/row_slots.h"
#include "store/row_filter.h"

namespace tessaline::store {

using RowId = std::uint32_t;

// What changed in a table, for the cursors over it.
struct TableChange {
  enum class Kind { kInserted, kUpdated, kRemoved, kReset };
  Kind kind = Kind::kReset;
  RowId row = 0;
  std::vector<bool> changedFields;  // kUpdated: which fields differ
};

class Table {
 public:
  Table(std::string name, std::vector<FieldDef> fields);

  // Reads the table file; throws CdsError or FileError naming it.
  static std::shared_ptr<Table> Open(std::string name, const std::filesystem::path& path);

  const std::string& name() const { return name_; }
  const std::vector<FieldDef>& fields() const { return fields_; }
  int fieldCount() const { return static_cast<int>(fields_.size()); }
  // -1 when the table has no such field (names compare without case).
  int fieldIndex(std::string_view name) const;
  // Throws StoreError naming the table and field.
  int requireField(std::string_view name) const;

  // Rows.
  std::size_t rowCount() const { return live_; }
  // Ids of every row in table order.
  std::vector<RowId> rowIds() const;
  bool contains(RowId id) const { return rows_.contains(id); }
  // Throw StoreError for a row the table does not hold.
  Row row(RowId id) const;
  Value value(RowId id, int field) const;
  // Values are converted to the fields' types (CoerceToField); StoreError
  // when a field cannot hold its value.
  RowId appendRow(Row values);
  void updateRow(RowId id, Row values);
  void removeRow(RowId id);
  void removeAllRows();
  // Adds fields after the last one, null in every row (a file of an older
  // layout brought to the current one).
  void appendFields(const std::vector<FieldDef>& fields);

  // Ids of the rows whose `fields` hold the values of `key` (ValueKey of
  // each), in table order; valid until the table next changes.
  std::span<const RowId> rowsWithKey(const std::vector<int>& fields, const std::string& key);
  static std::string KeyOf(const Row& row, const std::vector<int>& fields);

  // The file.
  const std::filesystem::path& path() const { return path_; }
  void setPath(std::filesystem::path path) { path_ = std::move(path); }
  bool modified() const { return modified_; }
  // Writes the whole table to its file crash-safely; clears the flag.
  void save();
  // The bytes of the table's file: the current rows, merged. Only reads
  // the table, so several tables can be encoded on other threads while the
  // thread that owns them waits. Throws CdsError naming the file.
  std::string encode() const;
  // The table's file holds what encode() gave: clears the flag.
  void markSaved() { modified_ = false; }
  // Whether close() would write: the table has a file that is missing or
  // older than its rows.
  bool needsWriting() const;
  // Writes the file when the table changed since it was opened or saved,
  // or when the file does not exist; otherwise writes nothing.
  void close();
  // The table as a merged packet, with the properties it was read with.
  CdsPacket toPacket() const;

  // Takes over the fields, rows and file of `other` (a table read by a
  // worker thread that owned it until now, with no listeners of its own).
  // This table's listeners stay and hear a reset.
  void adopt(Table&& other);

  // Change listeners (the cursors).
  using Listener = std::function<void(const TableChange&)>;
  int addListener(Listener listener);
  void removeListener(int id);

 private:
  struct Index {
    std::vector<int> fields;
    std::vector<RowId> ids;  // by key, then by id
  };
  // The ids of `index` whose rows hold `key`.
  std::pair<std::vector<RowId>::iterator, std::vector<RowId>::iterator> keyRange(Index& index,
                                                                                  const std::string& key);
  void requireRow(RowId id) const;  // StoreError when there is no such row
  Row coerce(Row values) const;
  // The row of `values` (coerced) as it is kept.
  std::string encodeRow(const Row& values) const;
  // Keeps the rows of a table file as they lie in its bytes; false (and
  // nothing kept) when they are not all as a merged table writes them.
  bool keepFileRows(const std::shared_ptr<const std::string>& file, const CdsPacketHead& head);
  std::string keyOf(RowId id, const std::vector<int>& fields) const;
  void indexRow(RowId id);
  void unindexRow(RowId id);
  void notify(const TableChange& change);

  std::string name_;
  std::vector<FieldDef> fields_;
  std::vector<Property> properties_;
  std::uint16_t majorVersion_ = 1;
  RowCodec codec_;
  RowSlots rows_;
  std::size_t live_ = 0;
  std::vector<std::unique_ptr<Index>> indexes_;
  std::filesystem::path path_;
  bool modified_ = false;
  std::vector<std::pair<int, Listener>> listeners_;
  int nextListener_ = 1;
};

}  // namespace tessaline::store
