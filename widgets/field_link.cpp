/*
 * Binds one control to one cursor field by subscribing to eight cursor events, each routed to
 * onEvent. A before-post event calls the flush hook; the other events call the show hook.
 * beginEdit and write set quiet_ around their own cursor calls, so the events those calls fire do
 * not reload the control. Both then record the shown value, which later change events compare
 * against.
 */
#include "widgets/field_link.h"

#include <QString>

#include "store/store_error.h"
#include "widgets/notices.h"

namespace tessaline {

using store::CursorEvent;

FieldLink::FieldLink(Hooks hooks) : hooks_(std::move(hooks)) {}

FieldLink::~FieldLink() { unbind(); }

void FieldLink::bind(store::Cursor& cursor, std::string_view field) {
  const int index = cursor.fieldIndex(field);
  // The field is checked before unbind, so a failed bind leaves any earlier binding as it was.
  if (index < 0) throw store::StoreError("table " + cursor.table().name() + " has no field " + std::string(field));
  unbind();
  cursor_ = &cursor;
  // Takes the cursor's own spelling of the name, found by index.
  field_ = cursor.fieldName(index);
  fieldIndex_ = index;
  for (const CursorEvent event :
       {CursorEvent::kAfterScroll, CursorEvent::kAfterInsert, CursorEvent::kAfterPost, CursorEvent::kAfterCancel,
        CursorEvent::kAfterDelete, CursorEvent::kDataChanged, CursorEvent::kFieldChanged, CursorEvent::kBeforePost})
    subscriptions_.push_back(cursor.subscribe(event, [this, event](store::Cursor&) { onEvent(event); }));
}

void FieldLink::unbind() {
  if (cursor_ == nullptr) return;
  for (const int id : subscriptions_) cursor_->unsubscribe(id);
  subscriptions_.clear();
  cursor_ = nullptr;
  fieldIndex_ = -1;
  shown_ = store::Value();
}

const store::FieldDef* FieldLink::fieldDef() const {
  if (cursor_ == nullptr || cursor_->isLookupField(fieldIndex_)) return nullptr;
  // The table is searched again by name, because fieldIndex_ counts in the cursor's field list
  // rather than the table's.
  const int f = cursor_->table().fieldIndex(field_);
  return &cursor_->table().fields()[static_cast<std::size_t>(f)];
}

bool FieldLink::editing() const { return cursor_ != nullptr && cursor_->state() != store::CursorState::kBrowse; }

void FieldLink::beginEdit() {
  if (cursor_ == nullptr || editing()) return;
  quiet_ = true;
  try {
    cursor_->edit();
  } catch (...) {
    // quiet_ is cleared before rethrowing, or every later event would be ignored.
    quiet_ = false;
    throw;
  }
  quiet_ = false;
  markShown();
}

store::Value FieldLink::value() const { return cursor_ != nullptr ? cursor_->value(fieldIndex_) : store::Value(); }

bool FieldLink::write(const store::Value& value, QObject* context, MessageService& messages, const QString& typed) {
  if (cursor_ == nullptr) return false;
  const store::FieldDef* def = fieldDef();
  if (def == nullptr) return false;  // a looked-up field cannot be set
  quiet_ = true;
  try {
    cursor_->setValue(fieldIndex_, value);
  } catch (const store::StoreError&) {
    quiet_ = false;
    // The message is deferred, since write is usually called from inside an input event.
    ShowLater(context, messages, UnstorableTextMessage(typed, *def));
    return false;
  }
  quiet_ = false;
  markShown();
  return true;
}

void FieldLink::onEvent(CursorEvent event) {
  if (quiet_) return;
  switch (event) {
    case CursorEvent::kBeforePost:
      if (hooks_.flush) hooks_.flush();
      // The hook's own write runs while quiet_ is false, but the return skips reloading the
      // control.
      return;
    case CursorEvent::kDataChanged:
    case CursorEvent::kFieldChanged:
      // If another field changed, this field's value still equals shown_, so the control is not
      // reloaded.
      if (value() == shown_) return;  // not this field: keep what the user is typing
      break;
    default:
      break;
  }
  markShown();
  if (hooks_.show) hooks_.show();
}

}  // namespace tessaline
