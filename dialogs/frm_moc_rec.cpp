/*
 * Builds the construction-record dialog for the ministry on ConstructionRecordDialog. Project type
 * and bureau are lookup lists over their code tables. The office is an editable combo whose line
 * edit is the bound field itself. A hidden edit bound to CLIENT_MOC_CODE follows the bureau, and
 * each change of its text refilters NT_STBL_HAC_SAI through OfficeFilterOf and refills the office
 * list while keeping the office text. The refill acts only after BindControls has set offices_.
 */
#include "dialogs/frm_moc_rec.h"

#include <QComboBox>

#include "dialogs/dialog_layout.h"
#include "store/data_module.h"
#include "store/value_ops.h"
#include "widgets/db_edit.h"
#include "widgets/db_lookup_combo_box.h"
#include "widgets/sjis_qt.h"

namespace tessaline {

namespace {

// Records are keyed by MOC_ID and limited to 20.
ChildRecordSpec MocSpec() {
  // The ministry dialog asks with Cancel as well, and the information icon.
  const Question save{child_record::kSaveQuestion, kYes | kNo | kCancel, MessageIcon::Information};
  return {.table = "PL_TBL_PROJECT_MOC",
          .idField = "MOC_ID",
          .limit = 20,
          .addQuestion = {child_record::kAddQuestion, kYes | kNo | kCancel, MessageIcon::Information},
          .editQuestion = save,
          .moveQuestion = save,
          .prevButton = "BtnPrevMoc",
          .nextButton = "BtnNextMoc"};
}

}  // namespace

// Takes the second and third characters of the code, and any non-digit among them empties both.
// "081" gives "8100" and "CD >= 8100 and CD < 8200", and "08" gives "800" and "CD >= 800 and CD <
// 900". The low bound is always digits, so stoi has a number to read.
std::string OfficeFilterOf(const std::string& bureauCode) {
  std::string digits = bureauCode.size() > 1 ? bureauCode.substr(1, 2) : std::string();
  for (const char c : digits)
    if (c < '0' || c > '9') digits.clear();
  const std::string low = digits + "00";
  return "CD >= " + low + " and CD < " + std::to_string(std::stoi(low) + 100);
}

TFrmMocRec::TFrmMocRec(MessageService& messages, QWidget* parent)
    : ConstructionRecordDialog(MocSpec(), QStringLiteral("施工実績の内訳（国土交通省）"), messages, parent) {
  setObjectName(QStringLiteral("TFrmMocRec"));
  using namespace dialog_layout;
  projectType_ = LookupList("DBLookupComboBox1");
  Row(this, 60, QStringLiteral("事業種類"), projectType_, 250, QStringLiteral("(選択入力)"));
  DeleteKeyHint(this, 84);
  bureau_ = LookupList("DBLookupComboBox2");
  Row(this, 112, QStringLiteral("整備局名"), bureau_, 250, QStringLiteral("(選択入力)"));
  DeleteKeyHint(this, 136);
  // The typed text is never added as an item. The DBEdit serves as its line edit, so picked or
  // typed text goes to CLIENT_MOC_OFFICE.
  office_ = new QComboBox(this);
  office_->setObjectName(QStringLiteral("CLIENT_MOC_OFFICE"));
  office_->setEditable(true);
  office_->setInsertPolicy(QComboBox::NoInsert);
  officeText_ = new DBEdit(Messages(), office_);
  officeText_->setObjectName(QStringLiteral("CLIENT_MOC_OFFICE_Text"));
  office_->setLineEdit(officeText_);
  Row(this, 164, QStringLiteral("事務所名"), office_, 300, QStringLiteral("(選択入力)"));
  DeleteKeyHint(this, 188);

  // Never shown or focused; only its text changes, which follow the bureau's code, drive the
  // refill.
  bureauCode_ = new DBEdit(Messages(), this);
  bureauCode_->setObjectName(QStringLiteral("CLIENT_MOC_CODE"));
  bureauCode_->setVisible(false);
  bureauCode_->setFocusPolicy(Qt::NoFocus);
  connect(bureauCode_, &QLineEdit::textChanged, this, &TFrmMocRec::CLIENT_MOC_CODEChange);
  // Picking or clearing a bureau empties the office: it belonged to the old one.
  connect(bureau_, &DBLookupComboBox::picked, officeText_, [this] { officeText_->setText(QString()); });
  FinishLayout({projectType_, bureau_, office_});
}

// The base binds first so Cursor() is ready, and offices_ is set before the code edit is bound.
// The explicit refill at the end covers a bind that leaves the code text unchanged.
void TFrmMocRec::BindControls(store::TDM1& dm) {
  ConstructionRecordDialog::BindControls(dm);
  offices_ = &dm.cursor("NT_STBL_HAC_SAI");
  projectType_->setListSource(dm.cursor("PL_STBL_PJT_TYPE"), "CD", "PJT_TYPE");
  projectType_->bind(Cursor(), "PJT_TYPE_CODE");
  bureau_->setListSource(dm.cursor("PL_STBL_CLIENT_MOC"), "CD", "CLIENT");
  bureau_->bind(Cursor(), "CLIENT_MOC_CODE");
  officeText_->bind(Cursor(), "CLIENT_MOC_OFFICE");
  bureauCode_->bind(Cursor(), "CLIENT_MOC_CODE");
  CLIENT_MOC_CODEChange();
}

// With offices_ cleared, later code-text changes leave the office list alone.
void TFrmMocRec::UnbindControls() {
  ConstructionRecordDialog::UnbindControls();
  for (DBLookupComboBox* list : {projectType_, bureau_}) list->unbind();
  officeText_->unbind();
  bureauCode_->unbind();
  offices_ = nullptr;
}

// Before binding there is no code table to filter.
void TFrmMocRec::CLIENT_MOC_CODEChange() {
  if (offices_ == nullptr) return;
  // The filter stays on the code table after the dialog closes.
  offices_->setFilter(OfficeFilterOf(ToSjis(bureauCode_->text()).value_or(std::string())));
  // Refilling the list leaves the office the row holds; a newly picked
  // bureau empties it (see the bureau list's `picked`).
  const QSignalBlocker quiet(officeText_);
  const QString office = officeText_->text();
  office_->clear();
  const int name = offices_->fieldIndex("HAC_SAI");
  for (int row = 0; row < offices_->rowCount(); ++row)
    office_->addItem(FromSjis(store::FieldText(offices_->valueAt(row, name))));
  // No item is selected, so the restored text stands even when it is not among the bureau's
  // offices.
  office_->setCurrentIndex(-1);
  officeText_->setText(office);
}

// Checks run in order (name, project type, bureau, period) and stop at the first failure. The
// office is not required.
bool TFrmMocRec::Check() {
  return CheckName() &&
         (projectType_->currentIndex() >= 0 || Fail("事業種類を選択してください", projectType_)) &&
         (bureau_->currentIndex() >= 0 || Fail("地建名を選択してください", bureau_)) && CheckPeriod();
}

}  // namespace tessaline
