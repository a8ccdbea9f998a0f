#pragma once
// A further contact of the dossier (NT_TBL_COMPANY): company, section,
// person, the post code in two unbound parts stored as "〒123-4567", address,
// telephone, fax, mail and web address, and the contact's place in the list
// chosen in two unbound position boxes.

#include "dialogs/child_record_dialog.h"
#include "dialogs/contact_placement.h"

class QComboBox;

namespace tessaline {

class DBEdit;
class Edit;

class TSALES_COMPANY_OTHER_Frm : public ChildRecordDialog {
  Q_OBJECT
 public:
  TSALES_COMPANY_OTHER_Frm(MessageService& messages, QWidget* parent = nullptr);

  // Fills the unbound controls from the current row.
  void SetData();
  // True while the user works in an unbound control (a post-code edit has
  // the focus, or the first position box is dropped down).
  bool UnboundEditing() const { return unboundEditing_; }

 protected:
  void BindControls(store::TDM1& dm) override;
  void UnbindControls() override;
  QWidget* FirstControl() override;
  bool Check() override;
  // SaveData: the post code joined, the contact placed, the file written.
  void StoreRow() override;
  void RowShown() override { SetData(); }

 private:
  DBEdit* BoundEdit(const char* name);
  Edit* PostCodeEdit(const char* name, int maxBytes);
  bool CompanyCheck();
  // A change in an unbound control puts the row into edit state while the flag is set.
  void MarkRow();
  ContactPlace ChosenPlace() const;

  std::vector<DBEdit*> bound_;
  Edit* postCode1_;
  Edit* postCode2_;
  QComboBox* orderTarget_;
  QComboBox* orderSide_;
  bool unboundEditing_ = false;
  bool settingData_ = false;
};

}  // namespace tessaline
