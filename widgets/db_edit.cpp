#include "widgets/db_edit.h"

#include "store/value_ops.h"
#include "widgets/line_edit_guard.h"
#include "widgets/notices.h"
#include "widgets/sjis_qt.h"

namespace tessaline {

DBEdit::DBEdit(MessageService& messages, QWidget* parent)
    : Edit(messages, parent), link_({[this] { showField(); }, [this] { flush(); }}) {
  // Qt sends textEdited (the user's changes only) before textChanged, so
  // the change rules already see the edit state.
  connect(this, &QLineEdit::textEdited, this, [this] { link_.beginEdit(); });
  connect(this, &QLineEdit::textChanged, this, [this] {
    if (!loading_) pending_ = true;
  });
}

void DBEdit::bind(store::Cursor& cursor, std::string_view field) {
  link_.bind(cursor, field);
  if (objectName().isEmpty()) setObjectName(QString::fromStdString(link_.fieldName()));
  const store::FieldDef* def = link_.fieldDef();
  setMaxBytes(def != nullptr && def->code() == store::TypeCode::kString ? def->width() : 0);
  link_.markShown();
  showField();
}

void DBEdit::showField() {
  const QString text = FromSjis(store::FieldText(link_.shown()));
  loading_ = true;
  guard().setPassing(true);
  if (text != this->text()) setText(text);
  guard().setPassing(false);
  loading_ = false;
  pending_ = false;
}

bool DBEdit::flush() {
  if (!link_.bound() || !pending_) return true;
  QString refused;
  std::optional<std::string> bytes = ToSjis(text(), &refused);
  if (!bytes) {  // only the program can have put it there
    ShowLater(this, messages(), RefusedCharacterMessage(refused));
    return false;
  }
  *bytes = link_.toStoredForm(std::move(*bytes));
  pending_ = false;
  if (*bytes == store::FieldText(link_.shown())) return true;
  if (!link_.write(bytes->empty() ? store::Value() : store::Value(*bytes), this, messages(), text())) {
    pending_ = true;  // the user's text stays, the field keeps its value
    return false;
  }
  // The stored form: a number as the field keeps it. A date stays as typed
  // unless the edit shows dates in their stored form.
  const store::FieldDef* def = link_.fieldDef();
  if (def == nullptr || def->code() != store::TypeCode::kDate || showsStoredDate_) showField();
  return true;
}

std::optional<std::string> DBEdit::unwrittenBytes() const {
  if (!link_.bound() || !pending_) return std::nullopt;
  std::optional<std::string> bytes = ToSjis(text());
  if (bytes) *bytes = link_.toStoredForm(std::move(*bytes));
  return bytes;
}

TRightDBEdit::TRightDBEdit(MessageService& messages, QWidget* parent) : DBEdit(messages, parent) {
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

}  // namespace tessaline
