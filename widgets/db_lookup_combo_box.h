#pragma once
// A drop-down list bound to a code field: the list shows the display field
// of each row of a code table's cursor and the bound field keeps the chosen
// row's key. A field holding no key of the list shows nothing chosen.
// Picking an item (mouse, list keys) writes the key at once, which starts
// the cursor's edit state; `picked` comes after that. The null-value key,
// when set (Delete, say), empties the field.
//
// The list follows the code table's posts, deletions and changes; after
// changing the list cursor's filter call reloadList().

#include <string>
#include <string_view>
#include <vector>

#include <QComboBox>

#include "common/message_service.h"
#include "widgets/field_link.h"

namespace tessaline {

class DBLookupComboBox : public QComboBox {
  Q_OBJECT
 public:
  explicit DBLookupComboBox(MessageService& messages, QWidget* parent = nullptr);
  ~DBLookupComboBox() override;

  // The list; the cursor must outlive the box or be replaced first.
  void setListSource(store::Cursor& list, std::string keyField, std::string displayField);
  void reloadList();
  void bind(store::Cursor& cursor, std::string_view field);
  // Lets go of the bound cursor and of the list's cursor.
  void unbind() {
    link_.unbind();
    dropListSource();
  }
  const FieldLink& link() const { return link_; }
  bool editing() const { return link_.editing(); }

  void setNullValueKey(int key) { nullValueKey_ = key; }
  // The key of the item shown; null when none is.
  store::Value keyValue() const;

 signals:
  void picked();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void showField();
  void pick(int index);
  void dropListSource();

  MessageService& messages_;
  FieldLink link_;
  store::Cursor* list_ = nullptr;
  std::vector<int> listSubscriptions_;
  std::string keyField_;
  std::string displayField_;
  std::vector<store::Value> keys_;
  int nullValueKey_ = 0;
};

}  // namespace tessaline
