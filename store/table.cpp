#include "store/table.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "cds/cds_file.h"
#include "common/atomic_file.h"
#include "common/string_helpers.h"
#include "store/store_error.h"
#include "store/value_ops.h"

namespace tessaline::store {

Table::Table(std::string name, std::vector<FieldDef> fields)
    : name_(std::move(name)), fields_(std::move(fields)), majorVersion_(PacketVersionFor(fields_)) {}

std::shared_ptr<Table> Table::Open(std::string name, const std::filesystem::path& path) {
  CdsPacket packet = ReadCdsFile(path);
  auto table = std::make_shared<Table>(std::move(name), std::move(packet.fields));
  table->properties_ = std::move(packet.properties);
  table->majorVersion_ = packet.majorVersion;
  table->arena_ = std::move(packet.arena);
  table->slots_.reserve(packet.rows.size());
  for (CdsRow& row : packet.rows) table->slots_.emplace_back(std::move(row.values));
  table->live_ = table->slots_.size();
  table->path_ = path;
  return table;
}

int Table::fieldIndex(std::string_view name) const {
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
  for (std::size_t i = 0; i < slots_.size(); ++i)
    if (slots_[i]) ids.push_back(static_cast<RowId>(i));
  return ids;
}

const Row& Table::row(RowId id) const {
  if (!contains(id)) throw StoreError("table " + name_ + " has no row " + std::to_string(id));
  return *slots_[id];
}

Row Table::coerce(Row values) const {
  if (values.size() != fields_.size())
    throw StoreError("table " + name_ + ": " + std::to_string(values.size()) + " values for " +
                     std::to_string(fields_.size()) + " fields");
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = CoerceToField(values[i], fields_[i]);
  return values;
}

RowId Table::appendRow(Row values) {
  Row row = coerce(std::move(values));
  const auto id = static_cast<RowId>(slots_.size());
  slots_.emplace_back(std::move(row));
  ++live_;
  indexRow(id);
  modified_ = true;
  notify({TableChange::Kind::kInserted, id, {}});
  return id;
}

void Table::updateRow(RowId id, Row values) {
  Row row = coerce(std::move(values));
  (void)this->row(id);
  Row& current = *slots_[id];
  TableChange change{TableChange::Kind::kUpdated, id, std::vector<bool>(fields_.size())};
  bool any = false;
  for (std::size_t i = 0; i < row.size(); ++i) {
    change.changedFields[i] = !(row[i] == current[i]);
    any = any || change.changedFields[i];
  }
  if (!any) return;
  unindexRow(id);
  current = std::move(row);
  indexRow(id);
  modified_ = true;
  notify(change);
}

void Table::removeRow(RowId id) {
  (void)row(id);
  unindexRow(id);
  slots_[id].reset();
  --live_;
  modified_ = true;
  notify({TableChange::Kind::kRemoved, id, {}});
}

void Table::removeAllRows() {
  slots_.clear();
  arena_.reset();
  live_ = 0;
  for (auto& index : indexes_) index->ids.clear();
  modified_ = true;
  notify({TableChange::Kind::kReset, 0, {}});
}

void Table::appendFields(const std::vector<FieldDef>& fields) {
  if (fields.empty()) return;
  fields_.insert(fields_.end(), fields.begin(), fields.end());
  for (auto& slot : slots_)
    if (slot) slot->resize(fields_.size());
  modified_ = true;
  notify({TableChange::Kind::kReset, 0, {}});
}

std::string Table::KeyOf(const Row& row, const std::vector<int>& fields) {
  std::string key;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i != 0) key.push_back('\x1F');
    key += ValueKey(row[static_cast<std::size_t>(fields[i])]);
  }
  return key;
}

std::span<const RowId> Table::rowsWithKey(const std::vector<int>& fields, const std::string& key) {
  auto it = std::find_if(indexes_.begin(), indexes_.end(), [&](const auto& index) { return index->fields == fields; });
  if (it == indexes_.end()) {
    // The keys are made once to sort by; the index keeps only the ids.
    std::vector<std::pair<std::string, RowId>> keyed;
    keyed.reserve(live_);
    for (std::size_t i = 0; i < slots_.size(); ++i)
      if (slots_[i]) keyed.emplace_back(KeyOf(*slots_[i], fields), static_cast<RowId>(i));
    std::sort(keyed.begin(), keyed.end());
    auto index = std::make_unique<Index>();
    index->fields = fields;
    index->ids.reserve(keyed.size());
    for (const auto& entry : keyed) index->ids.push_back(entry.second);
    indexes_.push_back(std::move(index));
    it = indexes_.end() - 1;
  }
  const auto [first, last] = keyRange(**it, key);
  return {first, last};
}

std::pair<std::vector<RowId>::iterator, std::vector<RowId>::iterator> Table::keyRange(Index& index,
                                                                                       const std::string& key) {
  const auto keyOf = [&](RowId id) { return KeyOf(*slots_[id], index.fields); };
  const auto first = std::partition_point(index.ids.begin(), index.ids.end(),
                                          [&](RowId id) { return keyOf(id) < key; });
  const auto last = std::partition_point(first, index.ids.end(), [&](RowId id) { return keyOf(id) == key; });
  return {first, last};
}

void Table::indexRow(RowId id) {
  for (auto& index : indexes_) {
    const auto [first, last] = keyRange(*index, KeyOf(*slots_[id], index->fields));
    index->ids.insert(std::upper_bound(first, last, id), id);
  }
}

void Table::unindexRow(RowId id) {
  for (auto& index : indexes_) {
    const auto [first, last] = keyRange(*index, KeyOf(*slots_[id], index->fields));
    const auto at = std::lower_bound(first, last, id);
    if (at != last && *at == id) index->ids.erase(at);
  }
}

CdsPacket Table::toPacket() const {
  CdsPacket packet;
  packet.majorVersion = std::max(majorVersion_, PacketVersionFor(fields_));
  packet.fields = fields_;
  packet.properties = properties_;
  packet.rows.reserve(live_);
  for (const auto& slot : slots_)
    if (slot) packet.rows.push_back(CdsRow{0, {}, *slot});
  return packet;
}

void Table::save() {
  if (path_.empty()) throw StoreError("table " + name_ + " has no file");
  WriteFileAtomically(path_, encode());
  modified_ = false;
}

std::string Table::encode() const {
  std::vector<const Row*> rows;
  rows.reserve(live_);
  for (const auto& slot : slots_)
    if (slot) rows.push_back(&*slot);
  // The file's present size, with room for what was added since.
  std::error_code ec;
  const std::uintmax_t onDisk = path_.empty() ? 0 : std::filesystem::file_size(path_, ec);
  const std::size_t sizeHint = ec ? 0 : static_cast<std::size_t>(onDisk + onDisk / 16 + 4096);
  try {
    return EncodeMergedRows(std::max(majorVersion_, PacketVersionFor(fields_)), fields_, properties_, rows, sizeHint);
  } catch (const CdsError& e) {
    throw CdsError(path_.string() + ": " + e.what());
  }
}

bool Table::needsWriting() const {
  if (path_.empty()) return false;
  std::error_code ec;
  return modified_ || !std::filesystem::exists(path_, ec);
}

void Table::close() {
  if (needsWriting()) save();
}

void Table::adopt(Table&& other) {
  auto listeners = std::move(listeners_);
  const int nextListener = nextListener_;
  *this = std::move(other);
  listeners_ = std::move(listeners);
  nextListener_ = nextListener;
  notify({TableChange::Kind::kReset, 0, {}});
}

int Table::addListener(Listener listener) {
  listeners_.emplace_back(nextListener_, std::move(listener));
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
