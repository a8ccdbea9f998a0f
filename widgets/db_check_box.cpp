/*
 * A check box bound to a cursor field shows itself checked when the field's shown value matches
 * the checked value. On each user toggle, it writes the checked or unchecked value through the
 * link. Binding, and each change of either value, redraws the box at once.
 */
#include "widgets/db_check_box.h"

#include "store/value_ops.h"

namespace tessaline {

namespace {

// An empty value text stands for a null field value.
store::Value StoredValue(const std::string& value) { return value.empty() ? store::Value() : store::Value(value); }

}  // namespace

DBCheckBox::DBCheckBox(MessageService& messages, QWidget* parent)
    : QCheckBox(parent), messages_(messages), link_({[this] { showField(); }, {}}) {}

void DBCheckBox::bind(store::Cursor& cursor, std::string_view field) {
  link_.bind(cursor, field);
  if (objectName().isEmpty()) setObjectName(QString::fromStdString(link_.fieldName()));
  link_.markShown();
  showField();
}

void DBCheckBox::setValueChecked(std::string value) {
  checkedValue_ = std::move(value);
  showField();
}

void DBCheckBox::setValueUnchecked(std::string value) {
  uncheckedValue_ = std::move(value);
  showField();
}

void DBCheckBox::showField() {
  const store::Value& shown = link_.shown();
  // Compared as the field keeps values, so "1" also matches a number 1.
  setChecked(!shown.isEmpty() && store::ValueKey(shown) == store::ValueKey(StoredValue(checkedValue_)));
}

void DBCheckBox::nextCheckState() {
  QCheckBox::nextCheckState();
  if (!link_.bound()) return;
  const std::string& value = isChecked() ? checkedValue_ : uncheckedValue_;
  // When the write is refused, showField puts the box back to the field's value.
  if (!link_.write(StoredValue(value), this, messages_, QString::fromStdString(value))) showField();
}

}  // namespace tessaline
