/*
 * A Cursor is a movable view over one shared Table. It lists the rows that pass an optional
 * filter, in an optional order. When linked to a master cursor, it lists only rows whose link
 * fields equal the master's current values. While editing or inserting it holds a pending row:
 * reads go to that row, and post writes it to the table. Table changes arrive through a listener,
 * after which the cursor refreshes, fires events and tells its detail cursors to re-check their
 * master key.
 */
#include "store/cursor.h"

#include <algorithm>
#include <cctype>

#include "common/string_helpers.h"
#include "store/store_error.h"
#include "store/value_ops.h"

namespace tessaline::store {

// The listener captures this, so the destructor must remove it before the cursor goes.
Cursor::Cursor(std::shared_ptr<Table> table) : table_(std::move(table)) {
  if (!table_) throw StoreError("a cursor needs a table");
  tableListener_ = table_->addListener([this](const TableChange& change) { onTableChange(change); });
  rebuildViewFields();
  refresh();
  placeAt(rows_.empty() ? -1 : 0);
}

Cursor::~Cursor() {
  table_->removeListener(tableListener_);
  // Details keep their rows but lose their master link, so none points at a destroyed cursor.
  clearMasterLink();
  for (Cursor* detail : details_) {
    detail->link_ = Link{};
  }
}

// ---- the view ----------------------------------------------------------

void Cursor::setFilter(std::string_view expression) {
  // A pending row is posted or dropped before the rows change under it, and the view returns to
  // its first row.
  settle();
  filter_ = RowFilter::Parse(expression, table_->fields());
  refresh();
  placeAt(rows_.empty() ? -1 : 0);
}

void Cursor::setOrder(std::vector<OrderKey> keys) {
  settle();
  order_.clear();
  for (const OrderKey& key : keys) order_.emplace_back(tableField(key.field), key.descending);
  refresh();
  placeAt(rows_.empty() ? -1 : 0);
}

void Cursor::setMasterLink(Cursor& master, const std::vector<std::string>& masterFields,
                           const std::vector<std::string>& fields) {
  if (masterFields.size() != fields.size() || fields.empty())
    throw StoreError("a master link needs as many master fields as detail fields");
  // Example: if this cursor already masters A, linking this cursor to A finds it on A's master
  // chain and throws.
  for (const Cursor* m = &master; m != nullptr; m = m->link_.master)
    if (m == this) throw StoreError("a cursor cannot follow itself");
  settle();
  clearMasterLink();
  Link link;
  link.master = &master;
  for (const std::string& name : masterFields) {
    // Master fields are view fields of the master, so a lookup can serve as a link source; detail
    // fields are table fields of this cursor.
    const int index = master.fieldIndex(name);
    if (index < 0) throw StoreError("table " + master.table().name() + " has no field " + name);
    link.masterFields.push_back(index);
  }
  for (const std::string& name : fields) link.fields.push_back(tableField(name));
  link_ = std::move(link);
  master.details_.push_back(this);
  refresh();
  placeAt(rows_.empty() ? -1 : 0);
}

void Cursor::clearMasterLink() {
  if (link_.master == nullptr) return;
  // After unlinking, the cursor shows every row of its table that passes its filter.
  std::erase(link_.master->details_, this);
  link_ = Link{};
  refresh();
}

void Cursor::addLookupField(LookupField def) {
  Lookup lookup;
  lookup.keyField = tableField(def.keyField);
  if (!def.codeTable) throw StoreError("lookup field " + def.name + " has no code table");
  lookup.codeKey = {def.codeTable->requireField(def.codeKey)};
  lookup.resultField = def.codeTable->requireField(def.resultField);
  // All checks run before the lookup is stored, so a failed add leaves the view as it was.
  if (fieldIndex(def.name) >= 0) throw StoreError("field " + def.name + " is already shown");
  if (!def.afterField.empty() && fieldIndex(def.afterField) < 0)
    throw StoreError("table " + table_->name() + " has no field " + def.afterField);
  lookup.def = std::move(def);
  lookups_.push_back(std::move(lookup));
  rebuildViewFields();
}

void Cursor::rebuildViewFields() {
  viewFields_.clear();
  for (int i = 0; i < table_->fieldCount(); ++i) viewFields_.push_back(i);
  for (std::size_t l = 0; l < lookups_.size(); ++l) {
    const std::string& after = lookups_[l].def.afterField;
    auto at = viewFields_.end();
    if (!after.empty()) {
      const int afterIndex = fieldIndex(after);
      at = viewFields_.begin() + afterIndex + 1;
    }
    // A view entry is a table field index, or -(l + 1) for lookup l. Example: fields A and B with
    // one lookup placed after A give {0, -1, 1}; without afterField the lookup goes last.
    viewFields_.insert(at, -static_cast<int>(l) - 1);
  }
}

std::string Cursor::fieldName(int field) const {
  const int f = viewFields_.at(static_cast<std::size_t>(field));
  return f >= 0 ? table_->fields()[static_cast<std::size_t>(f)].name
                : lookups_[static_cast<std::size_t>(-f - 1)].def.name;
}

int Cursor::fieldIndex(std::string_view name) const {
  // Matches case-insensitively and returns the first match, by a linear scan over the view.
  for (std::size_t i = 0; i < viewFields_.size(); ++i)
    if (EqualsIgnoringCase(fieldName(static_cast<int>(i)), name)) return static_cast<int>(i);
  return -1;
}

int Cursor::tableField(std::string_view name) const { return table_->requireField(name); }

int Cursor::tableField(int viewField) const {
  if (viewField < 0 || viewField >= fieldCount()) throw StoreError("no field at position " + std::to_string(viewField));
  const int f = viewFields_[static_cast<std::size_t>(viewField)];
  // Lookup fields exist only in the view, so they cannot be written.
  if (f < 0) throw StoreError("field " + fieldName(viewField) + " is looked up and cannot be set");
  return f;
}

// ---- reading the rows --------------------------------------------------

std::string Cursor::masterKey(bool& hasRow) const {
  Cursor& master = *link_.master;
  // A master in insert state counts as having a row, so details follow a new master row's pending
  // values.
  hasRow = master.state_ == CursorState::kInsert || master.position_ >= 0;
  if (!hasRow) return {};
  Row key(table_->fields().size());
  for (std::size_t i = 0; i < link_.fields.size(); ++i)
    key[static_cast<std::size_t>(link_.fields[i])] = master.value(link_.masterFields[i]);
  return Table::KeyOf(key, link_.fields);
}

void Cursor::refresh() {
  std::vector<RowId> rows;
  if (link_.master != nullptr) {
    link_.key = masterKey(link_.masterHasRow);
    if (link_.masterHasRow) {
      // Rows come from the table's key lookup; a master with no row leaves the detail empty.
      const std::span<const RowId> found = table_->rowsWithKey(link_.fields, link_.key);
      rows.assign(found.begin(), found.end());
    }
  } else {
    rows = table_->rowIds();
  }
  if (!filter_.empty()) {
    std::erase_if(rows, [&](RowId id) {
      return !filter_.matches([&](int field) { return table_->value(id, field); });
    });
  }
  if (!order_.empty()) {
    // The values ordered by, read once a row rather than at each comparison.
    std::vector<std::pair<RowId, Row>> keyed;
    keyed.reserve(rows.size());
    for (const RowId id : rows) {
      Row& key = keyed.emplace_back(id, Row()).second;
      for (const auto& entry : order_) key.push_back(table_->value(id, entry.first));
    }
    // The sort is stable, so rows with equal keys keep their incoming order; a descending key
    // flips that key's comparison.
    std::stable_sort(keyed.begin(), keyed.end(), [&](const auto& x, const auto& y) {
      for (std::size_t i = 0; i < order_.size(); ++i) {
        const int c = CompareValues(x.second[i], y.second[i]);
        if (c != 0) return order_[i].second ? c > 0 : c < 0;
      }
      return false;
    });
    for (std::size_t i = 0; i < keyed.size(); ++i) rows[i] = keyed[i].first;
  }
  const bool hadRow = position_ >= 0 && static_cast<std::size_t>(position_) < rows_.size();
  const RowId current = hadRow ? rows_[static_cast<std::size_t>(position_)] : 0;
  const int oldPosition = position_;
  rows_ = std::move(rows);
  // The current row is kept when it survives. Example: with rows 5, 7, 9 at position 2, losing 9
  // gives min(2, 1) = 1; with no rows left the position becomes -1.
  if (hadRow) {
    const auto it = std::find(rows_.begin(), rows_.end(), current);
    position_ = it != rows_.end() ? static_cast<int>(it - rows_.begin()) : std::min(oldPosition, rowCount() - 1);
  } else {
    position_ = rows_.empty() ? -1 : std::clamp(oldPosition, 0, rowCount() - 1);
  }
  // bof_ is true at the first row; eof_ is reset here and is true only for an empty view.
  bof_ = rows_.empty() || position_ == 0;
  eof_ = rows_.empty();
}

void Cursor::onTableChange(const TableChange& change) {
  if (posting_) return;  // post() re-reads the rows itself
  if (state_ == CursorState::kEdit && position_ >= 0) {
    // The row being edited went through another cursor: its pending buffer
    // belongs to no row any more and must never be written over another.
    const RowId editing = rows_[static_cast<std::size_t>(position_)];
    const bool gone = change.kind == TableChange::Kind::kReset ||
                      (change.kind == TableChange::Kind::kRemoved && change.row == editing);
    if (gone) {
      state_ = CursorState::kBrowse;
      pending_.clear();
      pendingChanged_ = false;
    }
  }
  // An update that touches no field used by the filter, order or link cannot change which rows are
  // shown or where, so the list is not rebuilt. Details still re-check, since master values may
  // have changed.
  if (change.kind == TableChange::Kind::kUpdated) {
    bool shapes = false;
    for (std::size_t i = 0; i < change.changedFields.size() && !shapes; ++i) {
      if (!change.changedFields[i]) continue;
      const int f = static_cast<int>(i);
      shapes = filter_.uses(f) ||
               std::any_of(order_.begin(), order_.end(), [f](const auto& o) { return o.first == f; }) ||
               std::find(link_.fields.begin(), link_.fields.end(), f) != link_.fields.end();
    }
    if (!shapes) {
      fire(CursorEvent::kDataChanged);
      for (Cursor* detail : std::vector<Cursor*>(details_)) detail->onMasterEvent();
      return;
    }
  }
  const RowId before = position_ >= 0 ? rows_[static_cast<std::size_t>(position_)] : 0;
  const bool hadRow = position_ >= 0;
  refresh();
  fire(CursorEvent::kDataChanged);
  // AfterScroll fires only when the current row changed, including gaining or losing one.
  if (hadRow != (position_ >= 0) || (position_ >= 0 && rows_[static_cast<std::size_t>(position_)] != before)) {
    fire(CursorEvent::kAfterScroll);
    for (Cursor* detail : std::vector<Cursor*>(details_)) detail->onMasterEvent();
  }
}

void Cursor::onMasterEvent() {
  if (link_.master == nullptr) return;
  bool hasRow = false;
  const std::string key = masterKey(hasRow);
  // An unchanged key and row state leave the detail's rows and position as they are.
  if (key == link_.key && hasRow == link_.masterHasRow) return;
  // A pending detail row is posted or dropped before the detail switches rows, and the detail then
  // shows the first row for the new key.
  settle();
  refresh();
  placeAt(rows_.empty() ? -1 : 0);
  fire(CursorEvent::kAfterScroll);
}

// Reads stored values at any position, ignoring a pending row; at throws for a position or field
// out of range.
Value Cursor::valueAt(int position, int field) const {
  const RowId id = rows_.at(static_cast<std::size_t>(position));
  const int f = viewFields_.at(static_cast<std::size_t>(field));
  if (f >= 0) return table_->value(id, f);
  const Lookup& lookup = lookups_[static_cast<std::size_t>(-f - 1)];
  return lookedUp(lookup, table_->value(id, lookup.keyField));
}

Value Cursor::lookedUp(const Lookup& lookup, Value code) const {
  const Row key = {std::move(code)};
  const auto& hits = lookup.def.codeTable->rowsWithKey(lookup.codeKey, Table::KeyOf(key, {0}));
  // A code with no row in the code table looks up to a null Value; with several rows, the first
  // one found is used.
  if (hits.empty()) return Value();
  return lookup.def.codeTable->value(hits.front(), lookup.resultField);
}

Value Cursor::currentValue(int tableField) const {
  // In edit or insert state reads go to the pending row, so handlers see values before they are
  // posted.
  if (state_ != CursorState::kBrowse) return pending_[static_cast<std::size_t>(tableField)];
  if (position_ < 0) return Value();
  return table_->value(rows_[static_cast<std::size_t>(position_)], tableField);
}

Value Cursor::value(int field) const {
  const int f = viewFields_.at(static_cast<std::size_t>(field));
  if (f >= 0) return currentValue(f);
  // An insert with no current row still looks up from the pending key.
  if (state_ == CursorState::kBrowse && position_ < 0) return Value();
  const Lookup& lookup = lookups_[static_cast<std::size_t>(-f - 1)];
  return lookedUp(lookup, currentValue(lookup.keyField));
}

Value Cursor::value(std::string_view field) const {
  const int index = fieldIndex(field);
  if (index < 0) throw StoreError("table " + table_->name() + " has no field " + std::string(field));
  return value(index);
}

std::string Cursor::fieldText(std::string_view field) const { return FieldText(value(field)); }

// ---- moving ------------------------------------------------------------

void Cursor::placeAt(int position) {
  // Clamps the position into the rows, or sets -1 when there are none.
  position_ = rows_.empty() ? -1 : std::clamp(position, 0, rowCount() - 1);
  bof_ = rows_.empty() || position_ == 0;
  eof_ = rows_.empty();
}

void Cursor::first() {
  settle();
  placeAt(0);
  fire(CursorEvent::kAfterScroll);
}

void Cursor::last() {
  settle();
  placeAt(rowCount() - 1);
  eof_ = rows_.empty();
  fire(CursorEvent::kAfterScroll);
}

void Cursor::next() {
  settle();
  // At the last row, next only sets eof_: the position stays and no event fires. Example: with
  // three rows at 2, next leaves the cursor at 2 with eof_ true.
  if (position_ + 1 >= rowCount()) {
    eof_ = true;
    return;
  }
  placeAt(position_ + 1);
  fire(CursorEvent::kAfterScroll);
}

void Cursor::prior() {
  settle();
  // At the first row, prior likewise only sets bof_.
  if (position_ <= 0) {
    bof_ = true;
    return;
  }
  placeAt(position_ - 1);
  fire(CursorEvent::kAfterScroll);
}

void Cursor::moveTo(int position) {
  settle();
  placeAt(position);
  fire(CursorEvent::kAfterScroll);
}

bool Cursor::locate(const std::vector<std::string>& fields, const std::vector<Value>& values) {
  if (fields.size() != values.size()) throw StoreError("locate needs one value per field");
  std::vector<int> indexes;
  // A name not in the view is resolved as a table field, which throws when the table lacks it.
  for (const std::string& name : fields) indexes.push_back(fieldIndex(name) < 0 ? tableField(name) : fieldIndex(name));
  settle();
  // The first match from the top wins; with no match the position stays and no event fires.
  for (int p = 0; p < rowCount(); ++p) {
    bool match = true;
    for (std::size_t i = 0; i < indexes.size() && match; ++i)
      match = CompareValues(valueAt(p, indexes[i]), values[i]) == 0;
    if (match) {
      placeAt(p);
      fire(CursorEvent::kAfterScroll);
      return true;
    }
  }
  return false;
}

// ---- editing -----------------------------------------------------------

void Cursor::edit() {
  // Calling edit while already editing or inserting keeps the pending row.
  if (state_ != CursorState::kBrowse) return;
  if (position_ < 0) {
    insert();
    return;
  }
  pending_ = table_->row(rows_[static_cast<std::size_t>(position_)]);
  pendingChanged_ = false;
  state_ = CursorState::kEdit;
  fire(CursorEvent::kAfterEdit);
}

void Cursor::insert() {
  settle();
  pending_.assign(table_->fields().size(), Value());
  // The link fields of a new detail row take the master's current values, converted to this
  // table's field types, so the posted row belongs to the master's row.
  if (link_.master != nullptr && link_.masterHasRow)
    for (std::size_t i = 0; i < link_.fields.size(); ++i)
      pending_[static_cast<std::size_t>(link_.fields[i])] = CoerceToField(
          link_.master->value(link_.masterFields[i]), table_->fields()[static_cast<std::size_t>(link_.fields[i])]);
  pendingChanged_ = false;
  state_ = CursorState::kInsert;
  fire(CursorEvent::kNewRow);
  fire(CursorEvent::kAfterInsert);
}

void Cursor::setValue(std::string_view field, Value value) {
  const int index = fieldIndex(field);
  if (index < 0) throw StoreError("table " + table_->name() + " has no field " + std::string(field));
  setValue(index, std::move(value));
}

void Cursor::setValue(int field, Value value) {
  const int f = tableField(field);
  // The value is converted before the cursor enters edit state, or insert state when there is no
  // row.
  Value coerced = CoerceToField(value, table_->fields()[static_cast<std::size_t>(f)]);
  if (state_ == CursorState::kBrowse) edit();
  Value& slot = pending_[static_cast<std::size_t>(f)];
  // Setting the value a field already holds fires nothing and does not mark the row changed,
  // though the cursor stays in edit state.
  if (slot == coerced) return;
  slot = std::move(coerced);
  pendingChanged_ = true;
  fire(CursorEvent::kFieldChanged);
  // Details re-check because their key reads this cursor's pending values.
  for (Cursor* detail : std::vector<Cursor*>(details_)) detail->onMasterEvent();
}

void Cursor::post() {
  if (state_ == CursorState::kBrowse) return;
  fire(CursorEvent::kBeforePost);
  if (state_ == CursorState::kBrowse) return;  // a handler posted or cancelled
  postPending();
}

void Cursor::postPending() {
  RowId id = 0;
  // posting_ makes onTableChange ignore the change this write causes. It is reset on failure so
  // later changes are still seen, and the state and pending row are kept so the post can be tried
  // again.
  posting_ = true;
  try {
    if (state_ == CursorState::kInsert) {
      id = table_->appendRow(pending_);
    } else {
      id = rows_[static_cast<std::size_t>(position_)];
      table_->updateRow(id, pending_);
    }
  } catch (...) {
    posting_ = false;
    throw;
  }
  posting_ = false;
  state_ = CursorState::kBrowse;
  pending_.clear();
  pendingChanged_ = false;
  refresh();
  const auto it = std::find(rows_.begin(), rows_.end(), id);
  // The posted row becomes current if it still passes the filter and link; otherwise the position
  // refresh chose stands.
  if (it != rows_.end()) placeAt(static_cast<int>(it - rows_.begin()));
  fire(CursorEvent::kAfterPost);
  for (Cursor* detail : std::vector<Cursor*>(details_)) detail->onMasterEvent();
}

void Cursor::cancel() {
  if (state_ == CursorState::kBrowse) return;
  // Pending values are dropped without touching the table; details re-check because master values
  // revert to the stored ones.
  state_ = CursorState::kBrowse;
  pending_.clear();
  pendingChanged_ = false;
  fire(CursorEvent::kAfterCancel);
  for (Cursor* detail : std::vector<Cursor*>(details_)) detail->onMasterEvent();
}

void Cursor::deleteRow() {
  if (state_ == CursorState::kInsert) {
    cancel();
    return;
  }
  // An open edit is dropped, not posted, before its row is removed.
  if (state_ == CursorState::kEdit) cancel();
  if (position_ < 0) throw StoreError("table " + table_->name() + " shows no row to delete");
  const int at = position_;
  posting_ = true;
  try {
    table_->removeRow(rows_[static_cast<std::size_t>(at)]);
  } catch (...) {
    posting_ = false;
    throw;
  }
  posting_ = false;
  refresh();
  // Keeps the same index, so the next row moves into place. Example: deleting the last of three
  // rows at position 2 lands on 1.
  placeAt(at);
  fire(CursorEvent::kAfterDelete);
  fire(CursorEvent::kAfterScroll);
  for (Cursor* detail : std::vector<Cursor*>(details_)) detail->onMasterEvent();
}

void Cursor::settle() {
  if (state_ == CursorState::kBrowse) return;
  fire(CursorEvent::kBeforePost);
  if (state_ == CursorState::kBrowse) return;  // a handler posted or cancelled
  // An edit that changed nothing is cancelled, so settling never writes an unchanged row.
  if (pendingChanged_) {
    postPending();
  } else {
    cancel();  // an unchanged pending row leaves nothing behind
  }
}

// ---- events ------------------------------------------------------------

int Cursor::subscribe(CursorEvent event, Handler handler) {
  handlers_.emplace_back(nextHandler_, event, std::move(handler));
  // Ids count up from nextHandler_ and are not reused.
  return nextHandler_++;
}

void Cursor::unsubscribe(int subscription) {
  std::erase_if(handlers_, [subscription](const auto& h) { return std::get<0>(h) == subscription; });
}

void Cursor::fire(CursorEvent event) {
  // Matching handlers are copied first, so a handler may subscribe or unsubscribe during fire; one
  // removed during the fire still runs this time.
  std::vector<Handler> due;
  for (const auto& [id, e, handler] : handlers_)
    if (e == event) due.push_back(handler);
  for (const Handler& handler : due) handler(*this);
  // A scroll or insert changes this cursor's current values, so details re-check their keys. The
  // details list is copied first, since a detail's handlers may change it.
  if (event == CursorEvent::kAfterScroll || event == CursorEvent::kAfterInsert)
    for (Cursor* detail : std::vector<Cursor*>(details_)) detail->onMasterEvent();
}

}  // namespace tessaline::store
