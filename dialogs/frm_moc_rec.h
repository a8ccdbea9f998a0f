#pragma once
// The construction record with the ministry (PL_TBL_PROJECT_MOC): project
// type and regional bureau from their code tables, and the office, picked
// from the bureau's offices or typed.

#include "dialogs/construction_record_dialog.h"

class QComboBox;

namespace tessaline {

class TFrmMocRec : public ConstructionRecordDialog {
  Q_OBJECT
 public:
  TFrmMocRec(MessageService& messages, QWidget* parent = nullptr);

  // Refills the office list for the bureau code the hidden edit shows.
  void CLIENT_MOC_CODEChange();

 protected:
  void BindControls(store::TDM1& dm) override;
  void UnbindControls() override;
  bool Check() override;

 private:
  DBLookupComboBox* projectType_;
  DBLookupComboBox* bureau_;
  QComboBox* office_;
  DBEdit* officeText_;
  DBEdit* bureauCode_;
  store::Cursor* offices_ = nullptr;
};

// The filter of NT_STBL_HAC_SAI selecting the offices of a bureau: the
// code 081 gives "CD >= 8100 and CD < 8200", an empty code the codes below 100.
std::string OfficeFilterOf(const std::string& bureauCode);

}  // namespace tessaline
