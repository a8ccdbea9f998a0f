#pragma once
// The child-record dialogs of the main form, created once at start in the
// program's order (ministry records, private records, contacts,
// evaluations) and reused, with the lists and buttons that open them on
// the entry pages.

#include <QObject>

#include "common/message_service.h"

class QWidget;

namespace tessaline {

class RecordLists;
class TEVALUATE_RESULT_Frm;
class TFrmMocRec;
class TFrmPrvRec;
class TSALES_COMPANY_OTHER_Frm;

namespace pages {
class EntryPages;
}

namespace store {
class TDM1;
}

class ChildRecordForms : public QObject {
  Q_OBJECT
 public:
  // The dialogs are windows of `mainWindow` and end with it.
  ChildRecordForms(QWidget& mainWindow, pages::EntryPages& pages, MessageService& messages);

  void Bind(store::TDM1& dm);
  // Lets go of the store's cursors (an open dialog is cancelled first).
  void Unbind();

  TFrmMocRec& MocRec() const { return *moc_; }
  TFrmPrvRec& PrvRec() const { return *prv_; }
  TSALES_COMPANY_OTHER_Frm& Company() const { return *company_; }
  TEVALUATE_RESULT_Frm& Evaluation() const { return *evaluation_; }

 private:
  TFrmMocRec* moc_;
  TFrmPrvRec* prv_;
  TSALES_COMPANY_OTHER_Frm* company_;
  TEVALUATE_RESULT_Frm* evaluation_;
  RecordLists* lists_;
};

}  // namespace tessaline
