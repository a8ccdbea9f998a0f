#pragma once
// An option group bound to a field: each button stands for a stored value
// ("0", "1", "3" …). The button whose value the field holds is checked;
// none when it holds another. Choosing a button writes its value at once,
// which starts the cursor's edit state; `clicked` comes after that.

#include <string>
#include <string_view>
#include <vector>

#include <QGroupBox>

#include "common/message_service.h"
#include "widgets/field_link.h"

class QAbstractButton;
class QButtonGroup;
class QGridLayout;

namespace tessaline {

struct RadioItem {
  QString caption;
  std::string value;  // as stored (CP932 bytes)
};

class DBRadioGroup : public QGroupBox {
  Q_OBJECT
 public:
  explicit DBRadioGroup(MessageService& messages, QWidget* parent = nullptr);

  void bind(store::Cursor& cursor, std::string_view field);
  void unbind() { link_.unbind(); }
  const FieldLink& link() const { return link_; }
  bool editing() const { return link_.editing(); }

  // The buttons, laid out down `columns` columns.
  void setItems(std::vector<RadioItem> items, int columns = 1);
  int itemCount() const { return static_cast<int>(items_.size()); }
  QAbstractButton* button(int index) const;
  // The checked button, -1 for none.
  int itemIndex() const;
  // Checks the button and writes its value, as the user's choice does
  // (without `clicked`).
  void setItemIndex(int index);

 signals:
  void clicked();

 private:
  void showField();
  void choose(int index);

  MessageService& messages_;
  FieldLink link_;
  std::vector<RadioItem> items_;
  QButtonGroup* buttons_;
  QGridLayout* layout_;
};

}  // namespace tessaline
