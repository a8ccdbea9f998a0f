#pragma once
// A check box bound to a field holding one value when checked and another
// when not ("1"/"0" by default; an empty value stores an empty field). A
// field holding neither shows unchecked. A click by the user (mouse or
// blank key) writes the field at once, which starts the cursor's edit
// state; `clicked` comes after that.

#include <string>
#include <string_view>

#include <QCheckBox>

#include "common/message_service.h"
#include "widgets/field_link.h"

namespace tessaline {

class DBCheckBox : public QCheckBox {
  Q_OBJECT
 public:
  explicit DBCheckBox(MessageService& messages, QWidget* parent = nullptr);

  void bind(store::Cursor& cursor, std::string_view field);
  void unbind() { link_.unbind(); }
  const FieldLink& link() const { return link_; }
  bool editing() const { return link_.editing(); }

  // Values as stored (CP932 bytes).
  void setValueChecked(std::string value);
  void setValueUnchecked(std::string value);

 protected:
  void nextCheckState() override;

 private:
  void showField();

  MessageService& messages_;
  FieldLink link_;
  std::string checkedValue_ = "1";
  std::string uncheckedValue_ = "0";
};

}  // namespace tessaline
