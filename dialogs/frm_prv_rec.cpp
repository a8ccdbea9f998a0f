/*
 * Builds the dialog for a private-client construction record on top of ConstructionRecordDialog.
 * PrvSpec gives the table, its id field, a limit of 20 rows, the prompts and the navigation
 * buttons. The constructor adds one row for the client kind and one for the client name. The bind
 * and unbind overrides let the base class handle its own controls first, then attach or detach
 * these two on the dialog's cursor.
 */
#include "dialogs/frm_prv_rec.h"

#include "dialogs/dialog_layout.h"
#include "store/data_module.h"
#include "widgets/db_edit.h"
#include "widgets/db_lookup_combo_box.h"

namespace tessaline {

namespace {

ChildRecordSpec PrvSpec() {
  // One save question serves both for editing a row and for moving away from it.
  const Question save{child_record::kSaveQuestion, kYes | kNo, MessageIcon::Question};
  return {.table = "PL_TBL_PROJECT_PRIVATE",
          .idField = "PRIVATE_ID",
          .limit = 20,
          .addQuestion = {child_record::kAddQuestion, kYes | kNo, MessageIcon::Question},
          .editQuestion = save,
          .moveQuestion = save,
          .prevButton = "BtnPrevPrv",
          .nextButton = "BtnNextPrv"};
}

}  // namespace

TFrmPrvRec::TFrmPrvRec(MessageService& messages, QWidget* parent)
    : ConstructionRecordDialog(PrvSpec(), QStringLiteral("施工実績の内容（民間）"), messages, parent) {
  setObjectName(QStringLiteral("TFrmPrvRec"));
  using namespace dialog_layout;
  clientKind_ = LookupList("DBLookupComboBox1");
  Row(this, 60, QStringLiteral("発注者（種別）"), clientKind_, 250, QStringLiteral("(選択入力)"));
  DeleteKeyHint(this, 84);
  clientName_ = TextEdit("CLIENT_NAME", true);
  Row(this, 112, QStringLiteral("発注者（事務所名等）"), clientName_, 380, QStringLiteral("(全角入力)"));
  FinishLayout({clientKind_, clientName_});
}

void TFrmPrvRec::BindControls(store::TDM1& dm) {
  ConstructionRecordDialog::BindControls(dm);
  // The lookup list takes its choices from the client-kind code table, keyed by CD and showing
  // CLIENT_KIND. The box itself stores the chosen code in the record's CLIENT_KIND_CD.
  clientKind_->setListSource(dm.cursor("PL_STBL_CLIENT_KIND"), "CD", "CLIENT_KIND");
  clientKind_->bind(Cursor(), "CLIENT_KIND_CD");
  clientName_->bind(Cursor(), "CLIENT_NAME");
}

void TFrmPrvRec::UnbindControls() {
  ConstructionRecordDialog::UnbindControls();
  clientKind_->unbind();
  clientName_->unbind();
}

// The period is checked only when the name passes, because && stops at the first false. The two
// client fields have no check here.
bool TFrmPrvRec::Check() { return CheckName() && CheckPeriod(); }

}  // namespace tessaline
