#pragma once
// What the two construction-record dialogs share: the project name, the
// CORINS number and the construction period with their rules, and the
// name and period steps of their checks.

#include "dialogs/child_record_dialog.h"

class QGroupBox;

namespace tessaline {

class DBEdit;
class DBLookupComboBox;

class ConstructionRecordDialog : public ChildRecordDialog {
  Q_OBJECT
 protected:
  ConstructionRecordDialog(ChildRecordSpec spec, const QString& caption, MessageService& messages, QWidget* parent);

  // The subclass has placed its own controls: the tab order runs name,
  // `middle`, CORINS number, start, end, then the buttons.
  void FinishLayout(const std::vector<QWidget*>& middle);

  void BindControls(store::TDM1& dm) override;
  void UnbindControls() override;
  QWidget* FirstControl() override;

  // A text edit of the dialog: double-blank rule while typing, Enter moves
  // on; `normalize` narrows or widens its text on leaving, otherwise the
  // blank rule runs again then.
  DBEdit* TextEdit(const char* name, bool normalize);
  // A lookup list: chosen by mouse or list keys only, Delete clears it.
  DBLookupComboBox* LookupList(const char* name);

  // Steps of the checks.
  bool CheckName();
  bool CheckPeriod();

  DBEdit* name_;
  DBEdit* corinsNo_;
  DBEdit* startDate_;
  DBEdit* endDate_;

 private:
  void DateEdit(DBEdit* edit);
};

}  // namespace tessaline
