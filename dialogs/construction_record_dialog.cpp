/*
 * Builds the controls that the construction-record dialogs share: a name edit, a half-width CORINS
 * number edit and two date edits in a period box, each wired to the field rules on change, on
 * leaving and on key-down. Subclasses add their own controls, call FinishLayout for the tab order,
 * and combine CheckName and CheckPeriod in their checks. Binding ties each edit to the cursor
 * field whose name matches the edit's object name.
 */
#include "dialogs/construction_record_dialog.h"

#include <QGroupBox>
#include <QTimer>

#include "common/date_text.h"
#include "dialogs/dialog_layout.h"
#include "pages/field_rules.h"
#include "pages/key_filters.h"
#include "store/store_error.h"
#include "store/value_ops.h"
#include "widgets/db_edit.h"
#include "widgets/db_lookup_combo_box.h"
#include "widgets/key_hooks.h"

namespace tessaline {

namespace {

using pages::FieldRules;

// The period checks read the texts the date edits show.
bool IsFormattedDate(const QString& text) { return IsDateText(text.toStdString()); }

// Packs a yyyy/mm/dd text into one integer, so 1997/04/01 gives 19970401 and comparing the numbers
// compares the dates; it relies on the text having passed IsFormattedDate first.
int DayNumber(const QString& date) {
  return (date.mid(0, 4) + date.mid(5, 2) + date.mid(8, 2)).toInt();
}

// Whether the field's date conversion takes the text.
bool ReadsAsDate(const QString& text) {
  // Runs the conversion that a date field applies; a StoreError from it means the text would be
  // refused.
  try {
    store::CoerceToField(store::Value(text.toStdString()), store::FieldDef::Date("DATE"));
    return true;
  } catch (const store::StoreError&) {
    return false;
  }
}

// Used for the half-width fields: the input method is switched off and only Latin input is hinted.
void InputMethodOff(QWidget* control) {
  control->setAttribute(Qt::WA_InputMethodEnabled, false);
  control->setInputMethodHints(Qt::ImhLatinOnly);
}

}  // namespace

ConstructionRecordDialog::ConstructionRecordDialog(ChildRecordSpec spec, const QString& caption,
                                                   MessageService& messages, QWidget* parent)
    : ChildRecordDialog(std::move(spec), caption, messages, parent) {
  using namespace dialog_layout;
  name_ = TextEdit("PJT_NAME", true);
  Row(this, 20, QStringLiteral("工事名"), name_, 380, QStringLiteral("(全角入力)"));
  corinsNo_ = TextEdit("CORINS_NO", false);
  InputMethodOff(corinsNo_);
  Row(this, 215, QStringLiteral("CORINS登録番号"), corinsNo_, 200, QStringLiteral("(半角入力)"));

  auto* period = new QGroupBox(QStringLiteral("施工期間"), this);
  period->setGeometry(kCaptionX, 250, 620, 100);
  Label(period, QStringLiteral("開始"), 20, 28, 40);
  startDate_ = new DBEdit(Messages(), period);
  startDate_->setObjectName(QStringLiteral("PJT_START_DATE"));
  startDate_->setGeometry(60, 28, 100, kRowHeight);
  Label(period, QStringLiteral("終了"), 190, 28, 40);
  endDate_ = new DBEdit(Messages(), period);
  endDate_->setObjectName(QStringLiteral("PJT_END_DATE"));
  endDate_->setGeometry(230, 28, 100, kRowHeight);
  Label(period, QStringLiteral("(半角 例：1997/04/01)"), 350, 28, 250);
  Label(period, QStringLiteral("必ず日付まで入力してください"), 60, 62, 400);
  DateEdit(startDate_);
  DateEdit(endDate_);
}

DBEdit* ConstructionRecordDialog::TextEdit(const char* name, bool normalize) {
  auto* edit = new DBEdit(Messages(), this);
  edit->setObjectName(QString::fromLatin1(name));
  // EditChange: the double-blank rule on every change the user or a rule makes.
  connect(edit, &QLineEdit::textChanged, edit, [edit] {
    // Skipped while the edit is loading a value from its field, so a stored text is shown
    // unchanged.
    if (!edit->loading()) FieldRules::EditSpaceCheck(*edit);
  });
  // EditExit for the names; the other edits run the blank rule again.
  connect(edit, &Edit::exiting, edit, [edit, normalize] {
    normalize ? FieldRules::EditExit(*edit) : FieldRules::EditSpaceCheck(*edit);
  });
  SetKeyDownHandler(*edit, [edit](const QKeyEvent& key) { return FieldRules::EditKeyDown(*edit, key); });
  return edit;
}

void ConstructionRecordDialog::DateEdit(DBEdit* edit) {
  InputMethodOff(edit);
  // An accepted date is shown again as yyyy/mm/dd.
  edit->setShowsStoredDate(true);
  connect(edit, &QLineEdit::textChanged, edit, [edit] {
    if (!edit->loading()) FieldRules::EditSpaceCheck(*edit);
  });
  // A text that is no date is refused on leaving: the edit tells why when it
  // writes its field, and the focus comes back here.
  connect(edit, &Edit::exiting, edit, [edit] {
    FieldRules::EditSpaceCheck(*edit);
    // The refocus is queued with a zero timer, so it runs after the focus move that raised exiting
    // has finished; an empty date passes.
    if (!edit->text().isEmpty() && !ReadsAsDate(edit->text()))
      QTimer::singleShot(0, edit, [edit] { edit->setFocus(Qt::OtherFocusReason); });
  });
  SetKeyDownHandler(*edit, [edit](const QKeyEvent& key) { return FieldRules::EditKeyDown(*edit, key); });
}

DBLookupComboBox* ConstructionRecordDialog::LookupList(const char* name) {
  auto* list = new DBLookupComboBox(Messages(), this);
  list->setObjectName(QString::fromLatin1(name));
  // Delete clears the choice back to null.
  list->setNullValueKey(Qt::Key_Delete);
  SetCharFilter(*list, pages::ChkLevel);  // ChkCombo: typing picks nothing
  return list;
}

void ConstructionRecordDialog::FinishLayout(const std::vector<QWidget*>& middle) {
  std::vector<QWidget*> fields = {name_};
  fields.insert(fields.end(), middle.begin(), middle.end());
  fields.insert(fields.end(), {corinsNo_, startDate_, endDate_});
  SetTabOrder(fields);
}

void ConstructionRecordDialog::BindControls(store::TDM1&) {
  // Each edit's object name is its field name, so renaming a control changes the field it writes.
  for (DBEdit* edit : {name_, corinsNo_, startDate_, endDate_}) edit->bind(Cursor(), edit->objectName().toStdString());
}

void ConstructionRecordDialog::UnbindControls() {
  for (DBEdit* edit : {name_, corinsNo_, startDate_, endDate_}) edit->unbind();
}

QWidget* ConstructionRecordDialog::FirstControl() { return name_; }

bool ConstructionRecordDialog::CheckName() {
  // Fail returns false, so an empty name fails the check after telling the user.
  return !name_->text().isEmpty() || Fail("工事名を入力してください", name_);
}

bool ConstructionRecordDialog::CheckPeriod() {
  const QString start = startDate_->text();
  const QString end = endDate_->text();
  // Empty dates pass; only a filled date must be formatted, and the order test needs both dates.
  // So 1997/04/01 to 1997/03/31 fails on the start edit, while equal dates pass.
  if (!start.isEmpty() && !IsFormattedDate(start)) return Fail("施工開始年月日：書式が誤っています", startDate_);
  if (!end.isEmpty() && !IsFormattedDate(end)) return Fail("施工終了年月日：書式が誤っています", endDate_);
  if (!start.isEmpty() && !end.isEmpty() && DayNumber(start) > DayNumber(end))
    return Fail("施工期間：入力に矛盾があります。", startDate_);
  return true;
}

}  // namespace tessaline
