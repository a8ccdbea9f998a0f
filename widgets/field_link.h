#pragma once
// The link of one control to one field of a cursor, shared by every bound
// control. It follows the cursor's events:
//   scroll, insert, post, cancel, delete   the control shows the field anew
//   data changed, field changed            the same, when the value shown
//                                          is no longer the field's
//   before post                            the control writes what it holds
// and starts the cursor's edit state on the user's first change, which fires
// the cursor's after-edit event (the save state hangs on it).
//
// The cursor must outlive the link, or the link be unbound first.

#include <functional>
#include <string>
#include <string_view>

#include "common/message_service.h"
#include "store/cursor.h"

class QObject;
class QString;

namespace tessaline {

class FieldLink {
 public:
  struct Hooks {
    std::function<void()> show;   // read the field into the control
    std::function<void()> flush;  // write the control's pending text
  };
  explicit FieldLink(Hooks hooks);
  ~FieldLink();
  FieldLink(const FieldLink&) = delete;
  FieldLink& operator=(const FieldLink&) = delete;

  // Throws StoreError when the cursor shows no such field. Does not show
  // the field; the control does that after binding.
  void bind(store::Cursor& cursor, std::string_view field);
  void unbind();
  bool bound() const { return cursor_ != nullptr; }
  store::Cursor* cursor() const { return cursor_; }
  const std::string& fieldName() const { return field_; }
  // The stored field's definition; null for a looked-up field or unbound.
  const store::FieldDef* fieldDef() const;
  // The cursor is in edit or insert state.
  bool editing() const;

  // The user's first change: puts the cursor into edit state (inserting a
  // row when it shows none). Reloads that this causes are held back, so the
  // user's text stays in the control.
  void beginEdit();
  // The field's current value (the pending one while editing); null when
  // unbound or when the cursor has no row.
  store::Value value() const;
  // The value the control shows, as last read or written.
  const store::Value& shown() const { return shown_; }
  void markShown() { shown_ = value(); }

  // The form a text takes in the field (CP932 bytes in, bytes out), put in
  // by the control whenever it writes its text, whatever the path.
  using StoredForm = std::function<std::string(std::string_view)>;
  void setStoredForm(StoredForm form) { storedForm_ = std::move(form); }
  std::string toStoredForm(std::string bytes) const { return storedForm_ ? storedForm_(bytes) : bytes; }

  // Writes a value the user gave; when the field cannot hold it, tells the
  // user (`typed` is the text named in the message) and returns false.
  bool write(const store::Value& value, QObject* context, MessageService& messages, const QString& typed);

 private:
  void onEvent(store::CursorEvent event);

  Hooks hooks_;
  store::Cursor* cursor_ = nullptr;
  std::string field_;
  int fieldIndex_ = -1;
  std::vector<int> subscriptions_;
  store::Value shown_;
  StoredForm storedForm_;
  bool quiet_ = false;  // inside beginEdit or write: no reloads
};

}  // namespace tessaline
