#pragma once
// The cost-line dialogs of the comparison: one line of the new technology
// (TFrmCompareNew, RECORD_TYPE "0") or of the conventional one
// (TFrmCompareOld, RECORD_TYPE "1"), edited in place through its view of
// NT_TBL_COMPARE_DETAIL. The amount follows quantity × unit price while
// they are typed; storing a line moves the running total of its kind in
// the comparison dialog by the change of its amount. Adding, editing and
// deleting are reached from the comparison dialog's buttons.

#include "dialogs/child_record_dialog.h"

class QLineEdit;

namespace tessaline {

class DBEdit;

class CostLineDialog : public ChildRecordDialog {
  Q_OBJECT
 public:
  // The running total of this kind (the comparison dialog's edit); the
  // dialog moves it when a line is stored or deleted.
  void SetTotal(QLineEdit& total) { total_ = &total; }
  // The amount the line had when it was shown (empty counts as 0).
  double PreviousAmount() const { return previousAmount_; }
  const char* RecordType() const { return recordType_; }

 protected:
  struct Kind {
    const char* view;
    const char* recordType;
    const char* objectName;
    const char* caption;
    const char* prevButton;
    const char* nextButton;
    const char* tooMany;       // the 51st line
    const char* nothingToDelete;
    bool unitPriceFiltered;    // "-" and "e" dropped from the unit price
  };
  CostLineDialog(const Kind& kind, MessageService& messages, QWidget* parent);

  void BindControls(store::TDM1& dm) override;
  void UnbindControls() override;
  QWidget* FirstControl() override;
  // CompareNewCheck / CompareOldCheck.
  bool Check() override;
  void StoreRow() override;
  void InsertRow() override;
  void EditStarting() override;
  void RemoveRow() override;
  void RowShown() override;

 private:
  DBEdit* AddEdit(const char* name, const QString& caption, int y, int width, bool number, const QString& hint = {});
  void calculationPrice();
  bool EditNumericCheck();

  const char* recordType_;
  store::TDM1* dm_ = nullptr;
  QLineEdit* total_ = nullptr;
  double previousAmount_ = 0;
  DBEdit* item_;
  DBEdit* method_;
  DBEdit* quantity_;
  DBEdit* unit_;
  DBEdit* unitPrice_;
  DBEdit* price_;
  DBEdit* summary_;
};

class TFrmCompareNew : public CostLineDialog {
  Q_OBJECT
 public:
  explicit TFrmCompareNew(MessageService& messages, QWidget* parent = nullptr);
};

class TFrmCompareOld : public CostLineDialog {
  Q_OBJECT
 public:
  explicit TFrmCompareOld(MessageService& messages, QWidget* parent = nullptr);
};

}  // namespace tessaline
