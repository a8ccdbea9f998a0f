/*
 * Builds the cost-line dialogs of the comparison on top of ChildRecordDialog. LineSpec fills the
 * record rules both kinds share: the view, the 50-line limit, the questions and notices, and the
 * client size. CostLineDialog lays out seven edits, each named after its column, and wires their
 * filters and checks; TFrmCompareNew and TFrmCompareOld only pass their Kind. While quantity or
 * unit price is typed, calculationPrice shows the amount. RowShown remembers the amount a line was
 * shown with, and StoreRow and RemoveRow move the total set by SetTotal. InsertRow, EditStarting
 * and RemoveRow use dm_, so BindControls comes first.
 */
#include "dialogs/frm_compare_lines.h"

#include <QLabel>

#include "dialogs/dialog_layout.h"
#include "dialogs/shown_figure.h"
#include "dossier/comparison_rows.h"
#include "dossier/cost_comparison.h"
#include "pages/field_rules.h"
#include "pages/key_filters.h"
#include "store/data_module.h"
#include "widgets/db_edit.h"
#include "widgets/key_hooks.h"

namespace tessaline {

namespace {

using pages::FieldRules;
namespace cc = cost_comparison;

// Wide enough for the hint beside the text fields to be read whole.
constexpr int kClientWidth = 740;
constexpr int kClientHeight = 302;
// Caption of the nothing-to-edit and nothing-to-delete notices; the too-many warning carries its
// own caption.
constexpr const char* kTitle = "Tessaline";
// Shown beside the quantity and unit-price fields only.
const char* const kHalfWidthHint = "(半角入力 例：5000 )";

// Only the view, the navigation button names and two notice texts differ between the two kinds.
// Adding, editing and moving ask Yes/No with the question icon, while deleting asks OK/Cancel.
ChildRecordSpec LineSpec(const char* view, const char* prev, const char* next, const char* tooMany,
                         const char* nothingToDelete) {
  ChildRecordSpec spec;
  spec.table = view;
  spec.limit = 50;
  spec.addQuestion = {child_record::kAddQuestion, kYes | kNo, MessageIcon::Question};
  spec.editQuestion = {child_record::kSaveQuestion, kYes | kNo, MessageIcon::Question};
  spec.moveQuestion = {child_record::kSaveQuestion, kYes | kNo, MessageIcon::Question};
  spec.prevButton = prev;
  spec.nextButton = next;
  spec.tooMany = {"注意", tooMany, MessageIcon::Warning, kOk};
  spec.nothingToEdit = {kTitle, "編集するデータはありません。", MessageIcon::None, kOk};
  spec.nothingToDelete = {kTitle, nothingToDelete, MessageIcon::None, kOk};
  spec.deleteQuestion = {"選択中のデータを削除しますか？", kOk | kCancel, MessageIcon::Question};
  spec.clientWidth = kClientWidth;
  spec.clientHeight = kClientHeight;
  return spec;
}

// The typed number as the check reads it: without its thousands commas.
QString WithoutCommas(QString text) { return text.remove(QLatin1Char(',')); }

}  // namespace

// The fields stand 30 apart, from y 12 down to y 192, in screen order.
CostLineDialog::CostLineDialog(const Kind& kind, MessageService& messages, QWidget* parent)
    : ChildRecordDialog(LineSpec(kind.view, kind.prevButton, kind.nextButton, kind.tooMany, kind.nothingToDelete),
                        QString::fromUtf8(kind.caption), messages, parent),
      recordType_(kind.recordType) {
  setObjectName(QString::fromLatin1(kind.objectName));
  const QString textHint = QStringLiteral("( 半角ｶﾀｶﾅ 及び 連続するｽﾍﾟｰｽ は入力できません。)");
  item_ = AddEdit("ITEM", QStringLiteral("項目"), 12, 250, false, textHint);
  method_ = AddEdit("METHOD", QStringLiteral("仕様"), 42, 250, false, textHint);
  quantity_ = AddEdit("F_VALUE", QStringLiteral("数量"), 72, 120, true, QString::fromUtf8(kHalfWidthHint));
  unit_ = AddEdit("F_UNIT", QStringLiteral("単位"), 102, 120, false);
  unitPrice_ = AddEdit("UNIT_PRICE", QStringLiteral("単価（円）"), 132, 120, true, QString::fromUtf8(kHalfWidthHint));
  price_ = AddEdit("PRICE", QStringLiteral("金額（円）"), 162, 150, true);
  // The amount is only derived, by calculationPrice and StoreRow. It is still bound, but it is
  // left out of the key handler and the tab order below.
  price_->setEnabled(false);
  summary_ = AddEdit("SAMMARY", QStringLiteral("摘要"), 192, 250, false, textHint);

  SetCharFilter(*quantity_, pages::ChkValue);  // ChkValue / F_VALUEKeyPress
  // The conventional unit price takes any character; its sign goes on leaving.
  if (kind.unitPriceFiltered) SetCharFilter(*unitPrice_, pages::ChkValue);
  // Any change to quantity or unit price re-runs the space check and recomputes the amount. Text
  // set while the edit loads from the row is skipped, so showing a record does not recompute.
  // Leaving the field rounds the value and reports through Messages().
  for (DBEdit* number : {quantity_, unitPrice_}) {
    connect(number, &QLineEdit::textChanged, this, [this, number] {
      if (number->loading()) return;
      FieldRules::EditSpaceCheck(*number);
      calculationPrice();
    });
    connect(number, &Edit::exiting, this, [this, number] { FieldRules::RoundValue(*number, Messages()); });
  }
  // Text fields only get the space check on each change and EditExit on leaving; no amount depends
  // on them.
  for (DBEdit* text : {item_, method_, unit_, summary_}) {
    connect(text, &QLineEdit::textChanged, this, [text] {  // EditChange
      if (!text->loading()) FieldRules::EditSpaceCheck(*text);
    });
    connect(text, &Edit::exiting, this, [text] { FieldRules::EditExit(*text); });  // DBEditExit
  }
  // All six typed fields share one key-down rule; the disabled amount is not among them.
  for (DBEdit* edit : {item_, method_, quantity_, unit_, unitPrice_, summary_})  // DBEditKeyDown
    SetKeyDownHandler(*edit, [edit](const QKeyEvent& key) { return FieldRules::EditKeyDown(*edit, key); });
  SetTabOrder({item_, method_, quantity_, unit_, unitPrice_, summary_});
}

// The edit's object name is its column, which BindControls binds by. Number fields are
// right-aligned, limited to kTypedNumberLength, and have the input method off with Latin-only
// hints, so full-width digits cannot be composed.
DBEdit* CostLineDialog::AddEdit(const char* name, const QString& caption, int y, int width, bool number,
                                const QString& hint) {
  DBEdit* edit = number ? new TRightDBEdit(Messages(), this) : new DBEdit(Messages(), this);
  edit->setObjectName(QString::fromLatin1(name));
  if (number) {
    edit->setMaxLength(kTypedNumberLength);
    edit->setAttribute(Qt::WA_InputMethodEnabled, false);
    edit->setInputMethodHints(Qt::ImhLatinOnly);
  }
  dialog_layout::Row(this, y, caption, edit, width, hint);
  return edit;
}

// Binds all seven edits, the disabled amount included, to Cursor(). dm_ is kept for the mode
// change that inserting, editing and deleting make.
void CostLineDialog::BindControls(store::TDM1& dm) {
  dm_ = &dm;
  for (DBEdit* edit : {item_, method_, quantity_, unit_, unitPrice_, price_, summary_})
    edit->bind(Cursor(), edit->objectName().toStdString());
}

// With dm_ cleared, the row operations must not run until the next bind.
void CostLineDialog::UnbindControls() {
  for (DBEdit* edit : {item_, method_, quantity_, unit_, unitPrice_, price_, summary_}) edit->unbind();
  dm_ = nullptr;
}

QWidget* CostLineDialog::FirstControl() { return item_; }

// Commas come off before LineAmount reads the texts, so a quantity typed as "1,200" reaches it as
// "1200".
void CostLineDialog::calculationPrice() {
  // A text that is no number yet leaves the amount; leaving the field tells.
  const std::optional<double> amount = cc::LineAmount(WithoutCommas(quantity_->text()).toStdString(),
                                                      WithoutCommas(unitPrice_->text()).toStdString());
  // With no amount, the shown amount keeps its old value rather than dropping to zero.
  if (amount) ShowFigure(*price_, *amount);
}

// An empty view with no pending row has nothing to remember. An empty amount is shown as 0 first,
// so a new line starts at 0 and its first store adds its whole amount to the total.
void CostLineDialog::RowShown() {
  if (Cursor().isEmpty() && !RowPending()) return;
  if (price_->text().isEmpty()) ShowFigure(*price_, 0);
  previousAmount_ = ShownFigure(*price_);
}

// Required fields are checked in screen order, and the first empty one fails on itself. The
// summary is not required. The numbers are checked only when all five are filled.
bool CostLineDialog::Check() {
  const std::pair<DBEdit*, const char*> required[] = {{item_, "項目を入力してください。"},
                                                      {method_, "仕様を入力してください。"},
                                                      {quantity_, "数量を入力してください。"},
                                                      {unit_, "単位を入力してください。"},
                                                      {unitPrice_, "単価を入力してください。"}};
  for (const auto& [edit, text] : required)
    if (edit->text().isEmpty()) return Fail(text, edit);
  return EditNumericCheck();
}

// This check reads the text as typed, commas included; the commas come off only in StoreRow.
bool CostLineDialog::EditNumericCheck() {
  for (DBEdit* edit : {quantity_, unitPrice_}) {
    if (!cc::ReadsAsNumber(edit->text().toStdString())) return Fail("数値を入力してください。", edit, MessageIcon::None);
  }
  return true;
}

void CostLineDialog::StoreRow() {
  // The check let thousands commas through; the number field takes the
  // number without them.
  for (DBEdit* edit : {quantity_, unitPrice_}) DropThousandsCommas(*edit);
  // The amount is recomputed from the cleaned texts, 0 when they give none. The amount edit is
  // rewritten only when its text reads as a different value.
  const double amount = cc::LineAmount(quantity_->text().toStdString(), unitPrice_->text().toStdString()).value_or(0);
  if (cc::ValueOrZero(price_->text().toStdString()) != amount) ShowFigure(*price_, amount);
  // An empty total counts from 0.
  if (total_->text().isEmpty()) total_->setText(QStringLiteral("0"));
  // The total moves by the change of this line, for example 10000 with the line shown at 3000 and
  // stored at 5000 becomes 12000.
  ShowFigure(*total_, cc::TotalAfterStore(ShownFigure(*total_), previousAmount_, amount));
  // A second store of the same line then moves the total only by the later change.
  previousAmount_ = amount;
  // The base store runs last, after the cleaned numbers and the amount are in the edits.
  ChildRecordDialog::StoreRow();
}

// The main dossier's mode changes first. ORD is read before insert, while the cursor holds only
// the existing lines. RECORD_TYPE marks which kind the new row belongs to.
void CostLineDialog::InsertRow() {
  store::CdsChangeCmpMainMode(*dm_);
  const int ord = store::NextLineOrd(Cursor());
  Cursor().insert();
  Cursor().setValue("RECORD_TYPE", recordType_);
  Cursor().setValue("ORD", static_cast<double>(ord));
}

// Editing makes the same mode change as inserting and deleting.
void CostLineDialog::EditStarting() { store::CdsChangeCmpMainMode(*dm_); }

// PRICE is read before the row goes, 0 when it is empty. After deleting, the cursor returns to the
// first row, and the total drops by the deleted amount.
void CostLineDialog::RemoveRow() {
  double amount = 0;
  if (!Cursor().isEmpty("PRICE")) Cursor().value("PRICE").asNumber(amount);
  store::CdsChangeCmpMainMode(*dm_);
  Cursor().deleteRow();
  Cursor().first();
  ShowFigure(*total_, cc::TotalAfterDelete(ShownFigure(*total_), amount));
}

// New-technology lines: RECORD_TYPE "0" in the DETAIL1 view, with the unit price filtered like the
// quantity.
TFrmCompareNew::TFrmCompareNew(MessageService& messages, QWidget* parent)
    : CostLineDialog({.view = "NT_TBL_COMPARE_DETAIL1",
                      .recordType = "0",
                      .objectName = "TFrmCompareNew",
                      .caption = "新技術の内訳入力",
                      .prevButton = "BtnPriCmpNew",
                      .nextButton = "BtnNextCmpNew",
                      .tooMany = "これ以上入力できません。",
                      .nothingToDelete = "削除するデータはありません。",
                      .unitPriceFiltered = true},
                     messages, parent) {}

// Conventional lines: RECORD_TYPE "1" in the DETAIL2 view. The unit price has no character filter,
// so it is checked only on leaving and at the check.
TFrmCompareOld::TFrmCompareOld(MessageService& messages, QWidget* parent)
    : CostLineDialog({.view = "NT_TBL_COMPARE_DETAIL2",
                      .recordType = "1",
                      .objectName = "TFrmCompareOld",
                      .caption = "従来技術の内訳入力",
                      .prevButton = "BtnPrevCmpOld",
                      .nextButton = "BtnNextCmpOld",
                      .tooMany = "これ以上入力できません",
                      .nothingToDelete = "削除するデータはありません",
                      .unitPriceFiltered = false},
                     messages, parent) {}

}  // namespace tessaline
