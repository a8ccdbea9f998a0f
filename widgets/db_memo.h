#pragma once
// A multi-line text bound to a field that keeps its line breaks as CR LF.
// Like DBEdit: it shows the field, starts the cursor's edit state on the
// user's first change, and writes its text on leaving (after `exiting`) or
// before the cursor posts. Typing is held to a byte limit (each line break
// counting two bytes) and to what CP932 can hold.
//
// `changed` comes for every change of the text once it is settled (the
// guard has dropped what may not stay), also when the memo shows the field
// anew (loading() is then true); handlers connect to it, not to
// textChanged. Text set by the program goes through setText(); set from a
// handler of `changed`, it amends the user's edit (one undo step with it).
// `fieldShown` comes each time the memo has shown its field anew (opening,
// discarding, a new row), whether or not the text differed.

#include <string_view>

#include <QPlainTextEdit>

#include "common/message_service.h"
#include "widgets/field_link.h"

namespace tessaline {

class DBMemo : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit DBMemo(MessageService& messages, QWidget* parent = nullptr);

  // Binds and shows the field; objectName as DBEdit.
  void bind(store::Cursor& cursor, std::string_view field);
  void unbind() { link_.unbind(); }
  void setStoredForm(FieldLink::StoredForm form) { link_.setStoredForm(std::move(form)); }
  const FieldLink& link() const { return link_; }
  store::Cursor* cursor() const { return link_.cursor(); }
  bool editing() const { return link_.editing(); }
  bool loading() const { return loading_; }

  // Longest text in bytes as stored (CR LF counting two); 0: no limit.
  void setMaxBytes(int maxBytes) { maxBytes_ = maxBytes; }
  int maxBytes() const { return maxBytes_; }

  // The text with "\n" line breaks, as the memo shows it.
  QString text() const { return toPlainText(); }
  // Sets the text as the program does; the caret goes to `caret` (-1: end).
  void setText(const QString& text, int caret = -1);
  // The text as the field keeps it: CP932 bytes with CR LF line breaks;
  // nothing when a character cannot be stored.
  std::optional<std::string> storedText(QString* refused = nullptr) const;
  int caret() const;
  void setCaret(int position);

  bool flush();
  // The text not yet in the field, as the field would keep it; nothing when
  // there is none (or it cannot be stored). Changes nothing.
  std::optional<std::string> unwrittenBytes() const;
  // A change (the user's or the program's) waits to be written: the text is
  // no longer the field's as last shown or written.
  bool holdsUnwrittenText() const { return pending_; }

 signals:
  void changed();
  void fieldShown();
  void entered();
  void exiting();

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void showField();
  void onTextChanged();

  MessageService& messages_;
  FieldLink link_;
  int maxBytes_ = 0;
  QString lastText_;
  bool loading_ = false;
  bool programmatic_ = false;  // the program is setting the text
  bool amending_ = false;      // a user's edit is being tidied
  bool pending_ = false;
};

}  // namespace tessaline
