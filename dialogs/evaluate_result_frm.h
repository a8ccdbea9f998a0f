#pragma once
// An evaluation or certification of the technology by a third party
// (NT_TBL_EVALUATE_RESULT): the certified item on one line, the content of
// the test or survey and the result, each at most 1020 bytes.

#include "dialogs/child_record_dialog.h"

namespace tessaline {

class DBMemo;

class TEVALUATE_RESULT_Frm : public ChildRecordDialog {
  Q_OBJECT
 public:
  static constexpr int kTextLimit = 1020;

  TEVALUATE_RESULT_Frm(MessageService& messages, QWidget* parent = nullptr);

 protected:
  void BindControls(store::TDM1& dm) override;
  void UnbindControls() override;
  QWidget* FirstControl() override;
  bool Check() override;

 private:
  DBMemo* Memo(const char* name, const QString& caption, const QString& hint, int y, int height);

  DBMemo* item_;
  DBMemo* contents_;
  DBMemo* results_;
};

}  // namespace tessaline
