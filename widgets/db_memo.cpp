#include "widgets/db_memo.h"

#include <algorithm>

#include <QFocusEvent>
#include <QScopedValueRollback>
#include <QTextCursor>

#include "store/value_ops.h"
#include "widgets/edit.h"
#include "widgets/notices.h"
#include "widgets/sjis_qt.h"
#include "widgets/text_guard.h"

namespace tessaline {

namespace {

// Changes the document's text into `text` by replacing only the range that
// differs, as one more step of the edit that is running: the control's own
// cursor, its layout and the undo history stay those of the user's edit.
void AmendText(QPlainTextEdit& memo, const QString& text) {
  const QString now = memo.toPlainText();
  const qsizetype shorter = std::min(now.size(), text.size());
  qsizetype head = 0;
  while (head < shorter && now[head] == text[head]) ++head;
  qsizetype tail = 0;
  while (tail < shorter - head && now[now.size() - 1 - tail] == text[text.size() - 1 - tail]) ++tail;
  QTextCursor range(memo.document());
  range.joinPreviousEditBlock();
  range.setPosition(static_cast<int>(head));
  range.setPosition(static_cast<int>(now.size() - tail), QTextCursor::KeepAnchor);
  range.insertText(text.mid(head, text.size() - tail - head));
  range.endEditBlock();
}

QString ShownText(const store::Value& value) {
  QString text = FromSjis(store::FieldText(value));
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  text.replace(u'\r', u'\n');
  return text;
}

}  // namespace

DBMemo::DBMemo(MessageService& messages, QWidget* parent)
    : QPlainTextEdit(parent), messages_(messages), link_({[this] { showField(); }, [this] { flush(); }}) {
  connect(this, &QPlainTextEdit::textChanged, this, &DBMemo::onTextChanged);
  // Tab moves on, as from every other control; a memo's text holds no TAB typed by it.
  setTabChangesFocus(true);
}

void DBMemo::bind(store::Cursor& cursor, std::string_view field) {
  link_.bind(cursor, field);
  if (objectName().isEmpty()) setObjectName(QString::fromStdString(link_.fieldName()));
  link_.markShown();
  showField();
}

void DBMemo::showField() {
  const QString text = ShownText(link_.shown());
  loading_ = true;
  if (text != toPlainText()) setText(text, 0);
  loading_ = false;
  pending_ = false;
  emit fieldShown();
}

void DBMemo::setText(const QString& text, int caret) {
  programmatic_ = true;
  // Replacing the whole document while the user's edit is still running (a
  // handler of `changed` tidying what was typed or pasted) would pull the
  // control's cursor and layout from under that edit.
  if (amending_)
    AmendText(*this, text);
  else
    setPlainText(text);
  programmatic_ = false;
  setCaret(caret < 0 ? static_cast<int>(text.size()) : caret);
  if (!loading_) pending_ = true;
  lastText_ = toPlainText();
  emit changed();
}

int DBMemo::caret() const { return textCursor().position(); }

void DBMemo::setCaret(int position) {
  QTextCursor cursor = textCursor();
  position = std::clamp(position, 0, static_cast<int>(toPlainText().size()));
  // The control's cursor is left alone where it is already: an edit of the
  // user's may still be working through it.
  if (cursor.position() == position && !cursor.hasSelection()) return;
  cursor.setPosition(position);
  setTextCursor(cursor);
}

// Changes the user made (the program's go through setText).
void DBMemo::onTextChanged() {
  if (programmatic_) return;
  const QString now = toPlainText();
  if (now == lastText_) return;  // a change of layout only
  link_.beginEdit();             // nothing when already editing
  const QScopedValueRollback amending(amending_, true);
  const GuardedText guarded = GuardTypedText(lastText_, now, caret(), maxBytes_, 2);
  if (!guarded.refused.isEmpty()) ShowLater(this, messages_, RefusedCharacterMessage(guarded.refused));
  if (guarded.changed) {
    programmatic_ = true;
    AmendText(*this, guarded.text);
    programmatic_ = false;
    setCaret(guarded.caret);
  }
  pending_ = true;
  lastText_ = toPlainText();
  emit changed();
}

std::optional<std::string> DBMemo::storedText(QString* refused) const {
  QString text = toPlainText();
  text.replace(u'\n', QLatin1String("\r\n"));
  return ToSjis(text, refused);
}

std::optional<std::string> DBMemo::unwrittenBytes() const {
  if (!link_.bound() || !pending_) return std::nullopt;
  std::optional<std::string> bytes = storedText();
  if (bytes) *bytes = link_.toStoredForm(std::move(*bytes));
  return bytes;
}

bool DBMemo::flush() {
  if (!link_.bound() || !pending_) return true;
  QString refused;
  std::optional<std::string> bytes = storedText(&refused);
  if (!bytes) {
    ShowLater(this, messages_, RefusedCharacterMessage(refused));
    return false;
  }
  *bytes = link_.toStoredForm(std::move(*bytes));
  pending_ = false;
  if (*bytes == store::FieldText(link_.shown())) return true;
  if (!link_.write(bytes->empty() ? store::Value() : store::Value(*bytes), this, messages_, toPlainText())) {
    pending_ = true;
    return false;
  }
  if (ShownText(link_.shown()) != toPlainText()) showField();  // the stored form
  return true;
}

void DBMemo::focusInEvent(QFocusEvent* event) {
  QPlainTextEdit::focusInEvent(event);
  if (IsControlFocusChange(*event)) emit entered();
}

void DBMemo::focusOutEvent(QFocusEvent* event) {
  if (IsControlFocusChange(*event)) {
    emit exiting();
    flush();
  }
  QPlainTextEdit::focusOutEvent(event);
}

}  // namespace tessaline
