/*
 * Holds one table's rows as encoded byte slots, each decoded on demand through a RowCodec built
 * from the field list. Open reads a packet file and either keeps its row bytes in place or, when
 * the file has a change log or a row not in merged form, decodes the packet, merges the log and
 * re-encodes every row. Appends and updates coerce and encode before touching state; each change
 * then updates the lazily built key indexes, sets the modified flag and notifies listeners. Save
 * writes the live rows' bytes back through WriteFileAtomically.
 */
#include "store/table.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "common/atomic_file.h"
#include "common/string_helpers.h"
#include "store/store_error.h"
#include "store/value_ops.h"

namespace tessaline::store {

Table::Table(std::string name, std::vector<FieldDef> fields)
    : name_(std::move(name)), fields_(std::move(fields)), majorVersion_(PacketVersionFor(fields_)), codec_(fields_) {}

std::shared_ptr<Table> Table::Open(std::string name, const std::filesystem::path& path) {
  // The file is shared so kept rows can view its bytes without copying.
  const auto file = std::make_shared<const std::string>(ReadWholeFile(path));
  try {
    CdsPacketHead head = DecodeCdsPacketHead(*file);
    auto table = std::make_shared<Table>(std::move(name), head.fields);
    table->properties_ = head.properties;
    table->majorVersion_ = head.majorVersion;
    table->path_ = path;
    if (!table->keepFileRows(file, head)) {
      // A file with a change log or rows of other states (a real client
      // data set's): its current rows, encoded anew.
      CdsPacket packet = DecodeCdsPacket(*file);
      MergeChangeLog(packet);
      table->properties_ = std::move(packet.properties);
      table->rows_.reserve(packet.rows.size());
      for (const CdsRow& row : packet.rows) table->rows_.append(table->codec_.encode(row.values));
    }
    // Every slot holds a row right after opening.
    table->live_ = table->rows_.slotCount();
    return table;
  } catch (const CdsError& e) {
    throw CdsError(path.string() + ": " + e.what());
  }
}

bool Table::keepFileRows(const std::shared_ptr<const std::string>& file, const CdsPacketHead& head) {
  if (FindProperty(head.properties, "CHANGE_LOG") != nullptr) return false;
  RowSlots rows;
  // The reservation is capped by the bytes left, so a large row count in the head alone cannot
  // force a huge allocation.
  rows.reserve(std::min<std::size_t>(head.rowCount, file->size() - head.rowsAt));
  std::size_t at = head.rowsAt;
  for (std::uint32_t r = 0; r < head.rowCount; ++r) {
    bool merged = false;
    std::size_t size = 0;
    try {
      size = codec_.check(*file, at, merged);
    } catch (const CdsError& e) {
      throw CdsError("row " + std::to_string(r + 1) + ", " + e.what());
    }
    // One row that is not in merged form abandons the whole attempt; Open then decodes the file
    // instead.
    if (!merged) return false;
    rows.appendInFile(std::string_view(*file).substr(at, size));
    at += size;
  }
  // Every byte after the head must belong to a row.
  if (at != file->size()) throw CdsError(std::to_string(file->size() - at) + " bytes follow the last row");
  // The slots view the file's bytes, so the file is kept alive with them.
  rows.holdFile(file);
  rows_ = std::move(rows);
  return true;
}

int Table::fieldIndex(std::string_view name) const {
  // Names match ignoring case; the first match wins and -1 means none.
  for (std::size_t i = 0; i < fields_.size(); ++i)
    if (EqualsIgnoringCase(fields_[i].name, name)) return static_cast<int>(i);
  return -1;
}

int Table::requireField(std::string_view name) const {
  const int index = fieldIndex(name);
  if (index < 0) throw StoreError("table " + name_ + " has no field " + std::string(name));
  return index;
}

std::vector<RowId> Table::rowIds() const {
  std::vector<RowId> ids;
  ids.reserve(live_);
  for (std::size_t i = 0; i < rows_.slotCount(); ++i)
    if (rows_.contains(static_cast<RowId>(i))) ids.push_back(static_cast<RowId>(i));
  return ids;
}

void Table::requireRow(RowId id) const {
  if (!contains(id)) throw StoreError("table " + name_ + " has no row " + std::to_string(id));
}

Row Table::row(RowId id) const {
  requireRow(id);
  return codec_.values(rows_.bytes(id));
}

Value Table::value(RowId id, int field) const {
  requireRow(id);
  if (field < 0 || field >= fieldCount()) throw StoreError("table " + name_ + " has no field " + std::to_string(field));
  return codec_.value(rows_.bytes(id), static_cast<std::size_t>(field));
}

Row Table::coerce(Row values) const {
  if (values.size() != fields_.size())
    throw StoreError("table " + name_ + ": " + std::to_string(values.size()) + " values for " +
                     std::to_string(fields_.size()) + " fields");
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = CoerceToField(values[i], fields_[i]);
  return values;
}

std::string Table::encodeRow(const Row& values) const {
  try {
    return codec_.encode(values);
  } catch (const CdsError& e) {
    throw StoreError("table " + name_ + ": " + e.what());
  }
}

RowId Table::appendRow(Row values) {
  // Coercion and encoding come first, so a value the field cannot hold throws before the table
  // changes.
  const RowId id = rows_.append(encodeRow(coerce(std::move(values))));
  ++live_;
  indexRow(id);
  modified_ = true;
  notify({TableChange::Kind::kInserted, id, {}});
  return id;
}

void Table::updateRow(RowId id, Row values) {
  Row row = coerce(std::move(values));
  // row throws for a missing id before anything changes.
  const Row current = this->row(id);
  TableChange change{TableChange::Kind::kUpdated, id, std::vector<bool>(fields_.size())};
  bool any = false;
  for (std::size_t i = 0; i < row.size(); ++i) {
    // changedFields marks, for each field, whether the new value differs from the stored one.
    change.changedFields[i] = !(row[i] == current[i]);
    any = any || change.changedFields[i];
  }
  // An update that changes nothing is not written, flagged or announced.
  if (!any) return;
  std::string encoded = encodeRow(row);
  // Unindexing must happen while the slot still holds the old bytes, because keyOf reads them to
  // find the row's place.
  unindexRow(id);
  rows_.replace(id, encoded);
  indexRow(id);
  modified_ = true;
  notify(change);
}

void Table::removeRow(RowId id) {
  requireRow(id);
  // The row leaves the indexes before its slot goes, since keyOf reads the row's bytes.
  unindexRow(id);
  rows_.remove(id);
  --live_;
  modified_ = true;
  notify({TableChange::Kind::kRemoved, id, {}});
}

void Table::removeAllRows() {
  rows_.clear();
  live_ = 0;
  // Indexes stay registered, only emptied, so later lookups on the same fields reuse them.
  for (auto& index : indexes_) index->ids.clear();
  modified_ = true;
  notify({TableChange::Kind::kReset, 0, {}});
}

void Table::appendFields(const std::vector<FieldDef>& fields) {
  if (fields.empty()) return;
  std::vector<FieldDef> widened = fields_;
  widened.insert(widened.end(), fields.begin(), fields.end());
  RowCodec codec(widened);
  RowSlots rows;
  rows.reserve(rows_.slotCount());
  for (std::size_t i = 0; i < rows_.slotCount(); ++i) {
    const auto id = static_cast<RowId>(i);
    if (!rows_.contains(id)) {
      rows.appendRemoved();  // keeps the ids of the rows after it
      continue;
    }
    Row values = codec_.values(rows_.bytes(id));
    // Added fields take a default Value from resize.
    values.resize(widened.size());
    rows.append(codec.encode(values));
  }
  // The table switches to the widened layout only after every row is encoded, so a throw leaves it
  // unchanged.
  fields_ = std::move(widened);
  codec_ = std::move(codec);
  rows_ = std::move(rows);
  modified_ = true;
  notify({TableChange::Kind::kReset, 0, {}});
}

namespace {

// The key of several fields: each field's key, `appendKey(key, field)`,
// one after the other with a unit separator between them.
template <class AppendKey>
std::string JoinedKey(const std::vector<int>& fields, AppendKey appendKey) {
  std::string key;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    // Fields {2, 5} give the key of field 2, a unit separator (0x1F), then the key of field 5.
    if (i != 0) key.push_back('\x1F');
    appendKey(key, static_cast<std::size_t>(fields[i]));
  }
  return key;
}

}  // namespace

std::string Table::KeyOf(const Row& row, const std::vector<int>& fields) {
  return JoinedKey(fields, [&row](std::string& key, std::size_t field) { key += ValueKey(row[field]); });
}

std::string Table::keyOf(RowId id, const std::vector<int>& fields) const {
  return JoinedKey(fields, [&](std::string& key, std::size_t field) {
    // Text is its own key (ValueKey): read in place, as lookups are many.
    if (const auto text = codec_.textInPlace(rows_.bytes(id), field))
      key += *text;
    else
      key += ValueKey(value(id, static_cast<int>(field)));
  });
}

std::span<const RowId> Table::rowsWithKey(const std::vector<int>& fields, const std::string& key) {
  // An index is keyed by the exact field list, order included: {1, 2} and {2, 1} get separate
  // indexes.
  auto it = std::find_if(indexes_.begin(), indexes_.end(), [&](const auto& index) { return index->fields == fields; });
  if (it == indexes_.end()) {
    // The keys are made once to sort by; the index keeps only the ids.
    std::vector<std::pair<std::string, RowId>> keyed;
    keyed.reserve(live_);
    for (const RowId id : rowIds()) keyed.emplace_back(keyOf(id, fields), id);
    // Sorting the pairs orders ids by key, and by ascending id within equal keys; indexRow and
    // unindexRow keep that order.
    std::sort(keyed.begin(), keyed.end());
    auto index = std::make_unique<Index>();
    index->fields = fields;
    index->ids.reserve(keyed.size());
    for (const auto& entry : keyed) index->ids.push_back(entry.second);
    // Indexes are held by pointer, so growing indexes_ does not move an Index; the span returned
    // points into its ids and lasts only until the next change to them.
    indexes_.push_back(std::move(index));
    it = indexes_.end() - 1;
  }
  const auto [first, last] = keyRange(**it, key);
  return {first, last};
}

std::pair<std::vector<RowId>::iterator, std::vector<RowId>::iterator> Table::keyRange(Index& index,
                                                                                       const std::string& key) {
  // Both searches need ids sorted by key; each probe recomputes keyOf, so a lookup costs about log
  // n key computations.
  const auto first = std::partition_point(index.ids.begin(), index.ids.end(),
                                          [&](RowId id) { return keyOf(id, index.fields) < key; });
  const auto last =
      std::partition_point(first, index.ids.end(), [&](RowId id) { return keyOf(id, index.fields) == key; });
  return {first, last};
}

void Table::indexRow(RowId id) {
  for (auto& index : indexes_) {
    const auto [first, last] = keyRange(*index, keyOf(id, index->fields));
    // upper_bound within the equal-key range keeps ids ascending there.
    index->ids.insert(std::upper_bound(first, last, id), id);
  }
}

void Table::unindexRow(RowId id) {
  for (auto& index : indexes_) {
    const auto [first, last] = keyRange(*index, keyOf(id, index->fields));
    const auto at = std::lower_bound(first, last, id);
    // The id is erased only if it is found at its key's place.
    if (at != last && *at == id) index->ids.erase(at);
  }
}

CdsPacket Table::toPacket() const {
  CdsPacket packet;
  // The packet is written at least at the version the current fields require, and never below the
  // file's own.
  packet.majorVersion = std::max(majorVersion_, PacketVersionFor(fields_));
  packet.fields = fields_;
  packet.properties = properties_;
  packet.rows.reserve(live_);
  for (const RowId id : rowIds()) packet.rows.push_back(CdsRow{0, {}, row(id)});
  return packet;
}

void Table::save() {
  if (path_.empty()) throw StoreError("table " + name_ + " has no file");
  WriteFileAtomically(path_, encode());
  // The flag is cleared only after the write succeeds.
  modified_ = false;
}

std::string Table::encode() const {
  std::vector<std::string_view> rows;
  rows.reserve(live_);
  for (const RowId id : rowIds()) rows.push_back(rows_.bytes(id));
  // The file's present size, with room for what was added since.
  std::error_code ec;
  const std::uintmax_t onDisk = path_.empty() ? 0 : std::filesystem::file_size(path_, ec);
  // With 160000 bytes on disk the hint is 160000 + 10000 + 4096 = 174096; with no path it is 4096,
  // and it is 0 when the size cannot be read.
  const std::size_t sizeHint = ec ? 0 : static_cast<std::size_t>(onDisk + onDisk / 16 + 4096);
  try {
    return EncodeRowBytes(std::max(majorVersion_, PacketVersionFor(fields_)), fields_, properties_, rows, sizeHint);
  } catch (const CdsError& e) {
    throw CdsError(path_.string() + ": " + e.what());
  }
}

bool Table::needsWriting() const {
  if (path_.empty()) return false;
  std::error_code ec;
  // A missing file also needs writing, so an unchanged table still writes its file on close.
  return modified_ || !std::filesystem::exists(path_, ec);
}

void Table::close() {
  if (needsWriting()) save();
}

void Table::adopt(Table&& other) {
  // Listeners and the next listener id are kept across the move, so subscribers stay attached and
  // ids stay unique.
  auto listeners = std::move(listeners_);
  const int nextListener = nextListener_;
  *this = std::move(other);
  listeners_ = std::move(listeners);
  nextListener_ = nextListener;
  notify({TableChange::Kind::kReset, 0, {}});
}

int Table::addListener(Listener listener) {
  listeners_.emplace_back(nextListener_, std::move(listener));
  // Ids only grow and are never reused.
  return nextListener_++;
}

void Table::removeListener(int id) {
  std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

void Table::notify(const TableChange& change) {
  // A listener may add or remove listeners; walk a copy of the ids.
  std::vector<int> ids;
  for (const auto& entry : listeners_) ids.push_back(entry.first);
  for (const int id : ids) {
    const auto it = std::find_if(listeners_.begin(), listeners_.end(), [id](const auto& e) { return e.first == id; });
    if (it == listeners_.end()) continue;
    const Listener listener = it->second;  // it may unsubscribe itself
    listener(change);
  }
}

}  // namespace tessaline::store
