/*
 * Fills a combo box from a list cursor's rows and keeps a bound field's key in step with the
 * chosen item. reloadList rebuilds the items and keys_ side by side, so item i and keys_[i] come
 * from the same list row. showField selects the item whose key matches the field. Picking an item,
 * by activation or by the null-value key, writes its key through the FieldLink.
 */
#include "widgets/db_lookup_combo_box.h"

#include <QKeyEvent>

#include "store/store_error.h"
#include "store/value_ops.h"
#include "widgets/sjis_qt.h"

namespace tessaline {

DBLookupComboBox::DBLookupComboBox(MessageService& messages, QWidget* parent)
    : QComboBox(parent), messages_(messages), link_({[this] { showField(); }, {}}) {
  connect(this, &QComboBox::activated, this, [this](int index) {
    pick(index);
    emit picked();
  });
}

DBLookupComboBox::~DBLookupComboBox() { dropListSource(); }

void DBLookupComboBox::dropListSource() {
  if (list_ == nullptr) return;
  for (const int id : listSubscriptions_) list_->unsubscribe(id);
  listSubscriptions_.clear();
  list_ = nullptr;
}

void DBLookupComboBox::setListSource(store::Cursor& list, std::string keyField, std::string displayField) {
  // Both names are checked before the old source is dropped, so a bad name throws and leaves the
  // current list working.
  for (const std::string* name : {&keyField, &displayField})
    if (list.fieldIndex(*name) < 0) throw store::StoreError("table " + list.table().name() + " has no field " + *name);
  dropListSource();
  list_ = &list;
  keyField_ = std::move(keyField);
  displayField_ = std::move(displayField);
  for (const store::CursorEvent event :
       {store::CursorEvent::kAfterPost, store::CursorEvent::kAfterDelete, store::CursorEvent::kDataChanged})
    listSubscriptions_.push_back(list.subscribe(event, [this](store::Cursor&) { reloadList(); }));
  reloadList();
}

void DBLookupComboBox::reloadList() {
  // Blocking signals keeps the clearing, refilling and reselecting from reaching outside handlers.
  const QSignalBlocker quiet(this);
  clear();
  keys_.clear();
  if (list_ != nullptr) {
    const int key = list_->fieldIndex(keyField_);
    const int display = list_->fieldIndex(displayField_);
    for (int row = 0; row < list_->rowCount(); ++row) {
      keys_.push_back(list_->valueAt(row, key));
      addItem(FromSjis(store::FieldText(list_->valueAt(row, display))));
    }
  }
  // Item indices may have shifted, so the field's value is looked up again.
  showField();
}

void DBLookupComboBox::bind(store::Cursor& cursor, std::string_view field) {
  link_.bind(cursor, field);
  if (objectName().isEmpty()) setObjectName(QString::fromStdString(link_.fieldName()));
  link_.markShown();
  showField();
}

store::Value DBLookupComboBox::keyValue() const {
  const int index = currentIndex();
  return index >= 0 ? keys_[static_cast<std::size_t>(index)] : store::Value();
}

void DBLookupComboBox::showField() {
  const QSignalBlocker quiet(this);
  const store::Value& shown = link_.shown();
  int match = -1;
  if (!shown.isEmpty()) {
    // Keys are compared as ValueKey strings. An empty field matches nothing and leaves index -1.
    const std::string wanted = store::ValueKey(shown);
    for (std::size_t i = 0; i < keys_.size() && match < 0; ++i)
      if (store::ValueKey(keys_[i]) == wanted) match = static_cast<int>(i);
  }
  setCurrentIndex(match);
}

void DBLookupComboBox::pick(int index) {
  if (!link_.bound()) return;
  const store::Value key = index >= 0 ? keys_[static_cast<std::size_t>(index)] : store::Value();
  // When the field refuses the key, the box goes back to the item the field still holds.
  if (!link_.write(key, this, messages_, itemText(index))) showField();
}

void DBLookupComboBox::keyPressEvent(QKeyEvent* event) {
  // 0 means no null-value key was set.
  if (nullValueKey_ != 0 && event->key() == nullValueKey_) {
    setCurrentIndex(-1);
    pick(-1);
    emit picked();
    return;
  }
  QComboBox::keyPressEvent(event);
}

}  // namespace tessaline
