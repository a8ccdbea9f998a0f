#pragma once
// A single-line edit bound to a field. It shows the field, starts the
// cursor's edit state on the user's first change, and writes its text into
// the field when the user leaves it (after `exiting`) or before the cursor
// posts. Text set by the program (exit rules, the double-blank rule) is
// written the same way. Typing is held to the field's size in CP932 bytes.
//
// `textChanged` comes for every change, also when the edit shows the field
// anew (loading() is then true); `textEdited` only for the user's.

#include <optional>
#include <string>
#include <string_view>

#include "widgets/edit.h"
#include "widgets/field_link.h"

namespace tessaline {

class DBEdit : public Edit {
  Q_OBJECT
 public:
  explicit DBEdit(MessageService& messages, QWidget* parent = nullptr);

  // Binds and shows the field; the edit takes the field's name as its
  // objectName unless it has one. Throws StoreError for an unknown field.
  void bind(store::Cursor& cursor, std::string_view field);
  void unbind() { link_.unbind(); }
  void setStoredForm(FieldLink::StoredForm form) { link_.setStoredForm(std::move(form)); }
  const FieldLink& link() const { return link_; }
  store::Cursor* cursor() const { return link_.cursor(); }
  // The cursor is in edit or insert state (the exit rules ask this).
  bool editing() const { return link_.editing(); }
  // True while the edit shows its field anew.
  bool loading() const { return loading_; }
  // Writes a text not yet in the field now; false when the field refused it.
  bool flush();
  // The text not yet in the field, as the field would keep it; nothing when
  // there is none (or it cannot be stored). Changes nothing.
  std::optional<std::string> unwrittenBytes() const;
  // After writing, a date field's edit keeps the text as typed, so that the
  // format check before saving sees what the user wrote; an edit that shows
  // an accepted date again in its stored form says so here.
  void setShowsStoredDate(bool shows) { showsStoredDate_ = shows; }

 protected:
  void afterExit() override { flush(); }

 private:
  void showField();

  FieldLink link_;
  bool loading_ = false;
  bool pending_ = false;  // the text changed since the field was shown
  bool showsStoredDate_ = false;
};

class TRightDBEdit : public DBEdit {
  Q_OBJECT
 public:
  explicit TRightDBEdit(MessageService& messages, QWidget* parent = nullptr);
};

}  // namespace tessaline
