#pragma once
// The construction record of a private or other public client
// (PL_TBL_PROJECT_PRIVATE): the kind of client from its code table and the
// client's name.

#include "dialogs/construction_record_dialog.h"

namespace tessaline {

class TFrmPrvRec : public ConstructionRecordDialog {
  Q_OBJECT
 public:
  TFrmPrvRec(MessageService& messages, QWidget* parent = nullptr);

 protected:
  void BindControls(store::TDM1& dm) override;
  void UnbindControls() override;
  bool Check() override;

 private:
  DBLookupComboBox* clientKind_;
  DBEdit* clientName_;
};

}  // namespace tessaline
