/*
 * Creates the four child-record dialogs as windows of the main window, hands them to the record
 * lists, and binds or unbinds the dialogs and lists together against one data module. Bind does
 * the dialogs before the lists, and Unbind does the lists before the dialogs.
 */
#include "dialogs/child_record_forms.h"

#include "dialogs/evaluate_result_frm.h"
#include "dialogs/frm_moc_rec.h"
#include "dialogs/frm_prv_rec.h"
#include "dialogs/record_lists.h"
#include "dialogs/sales_company_other_frm.h"

namespace tessaline {

ChildRecordForms::ChildRecordForms(QWidget& mainWindow, pages::EntryPages& pages, MessageService& messages)
    : QObject(&mainWindow),
      moc_(new TFrmMocRec(messages, &mainWindow)),
      prv_(new TFrmPrvRec(messages, &mainWindow)),
      company_(new TSALES_COMPANY_OTHER_Frm(messages, &mainWindow)),
      evaluation_(new TEVALUATE_RESULT_Frm(messages, &mainWindow)),
      lists_(new RecordLists(pages, {moc_, prv_, company_, evaluation_}, this)) {
  setObjectName(QStringLiteral("ChildRecordForms"));
}

void ChildRecordForms::Bind(store::TDM1& dm) {
  for (ChildRecordDialog* dialog : std::initializer_list<ChildRecordDialog*>{moc_, prv_, company_, evaluation_})
    dialog->Bind(dm);
  lists_->Bind();
}

void ChildRecordForms::Unbind() {
  // This is the reverse of Bind's order.
  lists_->Unbind();
  for (ChildRecordDialog* dialog : std::initializer_list<ChildRecordDialog*>{moc_, prv_, company_, evaluation_})
    dialog->Unbind();
}

}  // namespace tessaline
