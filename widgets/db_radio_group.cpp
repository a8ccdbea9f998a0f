/*
 * Builds radio buttons from caption/value items in a grid and keeps the checked button matching a
 * bound field. Each button's id in the QButtonGroup is its item index, so idClicked, checkedId and
 * items_ share one numbering. choose writes the item's value through the FieldLink. showField
 * checks the matching button or clears them all.
 */
#include "widgets/db_radio_group.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

#include "store/value_ops.h"

namespace tessaline {

DBRadioGroup::DBRadioGroup(MessageService& messages, QWidget* parent)
    : QGroupBox(parent),
      messages_(messages),
      link_({[this] { showField(); }, {}}),
      buttons_(new QButtonGroup(this)),
      layout_(new QGridLayout(this)) {
  connect(buttons_, &QButtonGroup::idClicked, this, [this](int index) {
    choose(index);
    emit clicked();
  });
}

void DBRadioGroup::bind(store::Cursor& cursor, std::string_view field) {
  link_.bind(cursor, field);
  if (objectName().isEmpty()) setObjectName(QString::fromStdString(link_.fieldName()));
  link_.markShown();
  showField();
}

void DBRadioGroup::setItems(std::vector<RadioItem> items, int columns) {
  for (QAbstractButton* old : buttons_->buttons()) delete old;
  items_ = std::move(items);
  // Rows per column, rounded up: 7 items in 3 columns give 3. Item i then goes to row i % 3 and
  // column i / 3, filling each column downwards. A columns value below 1 counts as 1.
  const int perColumn = (static_cast<int>(items_.size()) + std::max(columns, 1) - 1) / std::max(columns, 1);
  for (int i = 0; i < itemCount(); ++i) {
    auto* radio = new QRadioButton(items_[static_cast<std::size_t>(i)].caption, this);
    buttons_->addButton(radio, i);
    layout_->addWidget(radio, i % std::max(perColumn, 1), i / std::max(perColumn, 1));
  }
  showField();
}

QAbstractButton* DBRadioGroup::button(int index) const { return buttons_->button(index); }

int DBRadioGroup::itemIndex() const { return buttons_->checkedId(); }

void DBRadioGroup::setItemIndex(int index) {
  if (index < 0 || index >= itemCount()) return;
  buttons_->button(index)->setChecked(true);
  choose(index);
}

void DBRadioGroup::showField() {
  const store::Value& shown = link_.shown();
  int match = -1;
  for (int i = 0; i < itemCount() && match < 0 && !shown.isEmpty(); ++i)
    if (store::ValueKey(shown) == store::ValueKey(store::Value(items_[static_cast<std::size_t>(i)].value))) match = i;
  if (match >= 0) {
    buttons_->button(match)->setChecked(true);
    return;
  }
  // An exclusive group cannot clear its last button.
  buttons_->setExclusive(false);
  for (QAbstractButton* b : buttons_->buttons()) b->setChecked(false);
  buttons_->setExclusive(true);
}

void DBRadioGroup::choose(int index) {
  if (!link_.bound()) return;
  const std::string& value = items_[static_cast<std::size_t>(index)].value;
  // An empty item value writes an empty field. When the write is refused, the buttons go back to
  // the field's current value.
  if (!link_.write(value.empty() ? store::Value() : store::Value(value), this, messages_,
                   items_[static_cast<std::size_t>(index)].caption))
    showField();
}

}  // namespace tessaline
