/*
 * Builds the dialog for one further contact in NT_TBL_COMPANY on ChildRecordDialog. Most fields
 * are DBEdits made by BoundEdit. They are kept in bound_ in creation order and bound to the cursor
 * fields named by their object names. The post code is typed into two unbound Edits, and the
 * contact's list position is picked in two unbound combo boxes. SetData fills these unbound
 * controls each time a row is shown, and StoreRow joins the post code, places the contact and
 * writes the table. A change in an unbound control marks the row as edited only while
 * unboundEditing_ is set and SetData is not running.
 */
#include "dialogs/sales_company_other_frm.h"

#include <functional>

#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLineEdit>

#include "dialogs/dialog_layout.h"
#include "pages/field_rules.h"
#include "pages/field_steps.h"
#include "pages/key_filters.h"
#include "store/data_module.h"
#include "widgets/db_edit.h"
#include "widgets/edit.h"
#include "widgets/key_hooks.h"
#include "widgets/sjis_qt.h"

namespace tessaline {

namespace {

using pages::FieldRules;

ChildRecordSpec CompanySpec() {
  const Question save{child_record::kSaveQuestion, kYes | kNo, MessageIcon::Question};
  // Allows up to 40 contact rows. The same save question is used for editing and for moving.
  return {.table = "NT_TBL_COMPANY",
          .idField = "REC_ID",
          .limit = 40,
          .addQuestion = {child_record::kAddQuestion, kYes | kNo, MessageIcon::Question},
          .editQuestion = save,
          .moveQuestion = save,
          .moveAsksWhenInserting = false,
          .prevButton = "BtnPrevCmpny",
          .nextButton = "BtnNextCmpny",
          .recordNumberLabel = "Label1"};
}

// The first position box: the user only picks from its list; dropping the
// list down and leaving the box are told.
class PositionBox : public QComboBox {
 public:
  explicit PositionBox(QWidget* parent) : QComboBox(parent) {
    setEditable(true);  // shows a position that is not among the items
    // Read-only text keeps typing out of the box: the user can only choose from the list, while
    // SetData can still show a stored number with setEditText.
    lineEdit()->setReadOnly(true);
  }
  std::function<void()> droppedDown;
  std::function<void()> left;

 protected:
  // droppedDown runs before the list opens. This way the flag is already set when the user's pick
  // emits currentTextChanged.
  void showPopup() override {
    if (droppedDown) droppedDown();
    QComboBox::showPopup();
  }
  void focusOutEvent(QFocusEvent* event) override {
    // Only a focus move to another control (IsControlFocusChange) ends the unbound editing. Other
    // focus losses leave the flag as it is.
    if (left && IsControlFocusChange(*event)) left();
    QComboBox::focusOutEvent(event);
  }
};

void InputMethodOff(QWidget* control) {
  // Turning off the input method and hinting Latin-only input keeps these fields to half-width
  // typing.
  control->setAttribute(Qt::WA_InputMethodEnabled, false);
  control->setInputMethodHints(Qt::ImhLatinOnly);
}

void EnterMovesOn(QWidget* control) {
  // Key presses go to FieldRules::EditKeyDown for this control, which is how Enter moves on.
  SetKeyDownHandler(*control, [control](const QKeyEvent& key) { return FieldRules::EditKeyDown(*control, key); });
}

}  // namespace

TSALES_COMPANY_OTHER_Frm::TSALES_COMPANY_OTHER_Frm(MessageService& messages, QWidget* parent)
    : ChildRecordDialog(CompanySpec(), QStringLiteral("問合せ先の内容（その他）"), messages, parent) {
  setObjectName(QStringLiteral("TSALES_COMPANY_OTHER_Frm"));
  using namespace dialog_layout;
  // Captions and hints are UTF-8 literals; the hint is empty unless given.
  const auto row = [this](int y, const char* caption, QWidget* control, int width, const char* hint = "") {
    Row(this, y, QString::fromUtf8(caption), control, width, QString::fromUtf8(hint));
  };
  row(12, "会社", BoundEdit("SALES_COMPANY_OTHER"), 420);
  row(40, "担当部署", BoundEdit("SALES_SECTION_OTHER"), 420);
  row(68, "担当者", BoundEdit("SALES_STUFF_OTHER"), 300);
  Label(this, QStringLiteral("郵便番号"), kCaptionX, 96, 140);
  Label(this, QStringLiteral("〒"), kControlX, 96, 16);
  // These two Edits, limited to 3 and 4 bytes, are not added to bound_, so they are never bound to
  // a field. SetData fills them and StoreRow reads them.
  postCode1_ = PostCodeEdit("SALES_POST_CODE_OTHER1", 3);
  postCode1_->setGeometry(kControlX + 18, 96, 40, kRowHeight);
  Label(this, QStringLiteral("-"), kControlX + 62, 96, 10);
  postCode2_ = PostCodeEdit("SALES_POST_CODE_OTHER2", 4);
  postCode2_->setGeometry(kControlX + 74, 96, 50, kRowHeight);
  Label(this, QStringLiteral("(半角入力)"), kControlX + 134, 96, 100);
  row(124, "住所", BoundEdit("SALES_ADDRESS_OTHER"), 460);
  DBEdit* tel = BoundEdit("SALES_TEL_NO_OTHER");
  DBEdit* fax = BoundEdit("SALES_FAX_NO_OTHER");
  row(152, "TEL", tel, 200);
  row(180, "FAX", fax, 200, "(半角入力 例： 01-234-5678 )");
  DBEdit* mail = BoundEdit("SALES_E_MAIL_OTHER");
  DBEdit* url = BoundEdit("SALES_URL_OTHER");
  row(208, "E-MAIL", mail, 300, "(半角入力)");
  row(236, "URL", url, 380, "(半角入力)");
  for (QWidget* latin : {static_cast<QWidget*>(tel), static_cast<QWidget*>(fax), static_cast<QWidget*>(mail),
                         static_cast<QWidget*>(url)})
    InputMethodOff(latin);
  // Only the telephone and fax fields get the pages::CheckKeyPress character filter.
  for (DBEdit* phone : {tel, fax}) SetCharFilter(*phone, pages::CheckKeyPress);
  Label(this, QStringLiteral("( 半角ｶﾀｶﾅ 及び 連続するｽﾍﾟｰｽ は入力できません。)"), kControlX, 264, 460);

  auto* order = new QGroupBox(this);
  order->setGeometry(kCaptionX, 296, 640, 60);
  Label(order, QStringLiteral("挿入先"), 16, 20, 50);
  auto* target = new PositionBox(order);
  orderTarget_ = target;
  orderTarget_->setObjectName(QStringLiteral("SALES_ORDER_INFO1"));
  orderTarget_->setGeometry(70, 20, 60, kRowHeight);
  Label(order, QStringLiteral("番目の"), 136, 20, 50);
  orderSide_ = new QComboBox(order);
  orderSide_->setObjectName(QStringLiteral("SALES_ORDER_INFO2"));
  orderSide_->addItems({QString(), QStringLiteral("前"), QStringLiteral("後")});
  orderSide_->setGeometry(190, 20, 60, kRowHeight);
  SetCharFilter(*orderSide_, pages::ChkLevel);  // UsuallyCmbKeyPress: picking only
  Label(order, QStringLiteral("に挿入"), 256, 20, 50);
  Label(order, QStringLiteral("( 未設定の場合は最後に追加します。)"), 316, 20, 300);
  // UsuallyCmbDropDown, UsuallyCmbExit, OrderCmbChange.
  target->droppedDown = [this] { unboundEditing_ = true; };
  // The flag is set while the list is open and cleared when the focus moves on to another control.
  target->left = [this] { unboundEditing_ = false; };
  // clear, addItem and setEditText in SetData also emit this signal; MarkRow ignores those changes
  // through settingData_. A change outside that window marks the row only while the flag is set.
  connect(orderTarget_, &QComboBox::currentTextChanged, this, [this] {
    if (unboundEditing_) MarkRow();
  });
  // activated is emitted only for a user's choice, never for setCurrentIndex, so the side box
  // needs no flag.
  connect(orderSide_, &QComboBox::activated, this, [this] { MarkRow(); });

  // The tab order runs company, section and person, then the two post-code parts, then the rest of
  // bound_ from the address on, then the two position boxes. This depends on bound_ keeping the
  // creation order and on exactly three edits being created before the post code.
  std::vector<QWidget*> fields(bound_.begin(), bound_.begin() + 3);
  fields.insert(fields.end(), {postCode1_, postCode2_});
  fields.insert(fields.end(), bound_.begin() + 3, bound_.end());
  SetTabOrder(fields, {orderTarget_, orderSide_});
}

// Each bound edit runs the space check on every text change, except while the edit is loading its
// field's value. It runs FieldRules::EditExit on leaving and handles Enter through EnterMovesOn.
// Adding it to bound_ is what makes binding, the tab order and FirstControl find it.
DBEdit* TSALES_COMPANY_OTHER_Frm::BoundEdit(const char* name) {
  auto* edit = new DBEdit(Messages(), this);
  edit->setObjectName(QString::fromLatin1(name));
  connect(edit, &QLineEdit::textChanged, edit, [edit] {
    if (!edit->loading()) FieldRules::EditSpaceCheck(*edit);
  });
  connect(edit, &Edit::exiting, edit, [edit] { FieldRules::EditExit(*edit); });
  EnterMovesOn(edit);
  bound_.push_back(edit);
  return edit;
}

Edit* TSALES_COMPANY_OTHER_Frm::PostCodeEdit(const char* name, int maxBytes) {
  auto* edit = new Edit(Messages(), this);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setMaxBytes(maxBytes);
  InputMethodOff(edit);
  SetCharFilter(*edit, pages::TECH_DVLP_YEARKeyPress);  // PostCodeKeyPress: digits and backspace
  EnterMovesOn(edit);
  connect(edit, &Edit::entered, this, [this] { unboundEditing_ = true; });  // UsuallyEditEnter
  connect(edit, &Edit::exiting, this, [this, edit] {                         // UsuallyEditExit
    // Clearing the flag on exit means later programmatic changes to this edit no longer mark the
    // row.
    unboundEditing_ = false;
    FieldRules::EditExit(*edit);
  });
  // A change marks the row only while the flag is set, that is while this edit has the focus. The
  // space check runs on every change, including those made by SetData.
  connect(edit, &QLineEdit::textChanged, this, [this, edit] {  // PostCodeEditChange
    if (unboundEditing_) MarkRow();
    FieldRules::EditSpaceCheck(*edit);
  });
  return edit;
}

void TSALES_COMPANY_OTHER_Frm::MarkRow() {
  // Does nothing while SetData fills the controls or while the dialog is unbound. A browsing
  // cursor is put into edit state; a cursor in any other state is left as it is.
  if (settingData_ || !IsBound()) return;
  if (Cursor().state() == store::CursorState::kBrowse) Cursor().edit();
}

void TSALES_COMPANY_OTHER_Frm::BindControls(store::TDM1&) {
  // The field name is the edit's object name, so the names passed to BoundEdit must be the
  // cursor's field names.
  for (DBEdit* edit : bound_) edit->bind(Cursor(), edit->objectName().toStdString());
}

void TSALES_COMPANY_OTHER_Frm::UnbindControls() {
  for (DBEdit* edit : bound_) edit->unbind();
}

// The company edit, the first one BoundEdit created.
QWidget* TSALES_COMPANY_OTHER_Frm::FirstControl() { return bound_.front(); }

void TSALES_COMPANY_OTHER_Frm::SetData() {
  // settingData_ stays set through every change below, so none of them puts the row into edit
  // state.
  settingData_ = true;
  const auto [first, second] = pages::SplitPostCode(FromSjis(Cursor().fieldText("SALES_POST_CODE_OTHER")));
  postCode1_->setText(first);
  postCode2_->setText(second);
  orderTarget_->clear();
  orderTarget_->addItem(QString());
  // One entry per stored row after an empty one. For example, 3 rows give "", "1", "2", "3", so a
  // contact can be placed before or after any existing one.
  for (int n = 1; n <= Cursor().rowCount(); ++n) orderTarget_->addItem(QString::number(n));
  orderTarget_->setCurrentIndex(0);
  orderSide_->setCurrentIndex(0);
  // A stored contact opens set to go before its own place, which keeps it there.
  if (!Cursor().isEmpty("SALES_ORDER_OTHER")) {
    orderTarget_->setEditText(FromSjis(Cursor().fieldText("SALES_ORDER_OTHER")));
    orderSide_->setCurrentIndex(1);
  }
  settingData_ = false;
}

bool TSALES_COMPANY_OTHER_Frm::Check() { return CompanyCheck(); }

// The checks run in a fixed order. First, the company, section, person and both post-code parts
// must be non-empty. Then each post-code part must be integer text of exactly 3 or 4 characters.
// Last, the address, TEL and FAX must be non-empty. The first failure returns through Fail with
// the control to focus. E-mail and URL are never required. Controls are found by object name.
bool TSALES_COMPANY_OTHER_Frm::CompanyCheck() {
  const auto empty = [this](const char* name) { return findChild<QLineEdit*>(QString::fromLatin1(name))->text().isEmpty(); };
  const auto control = [this](const char* name) { return findChild<QWidget*>(QString::fromLatin1(name)); };
  for (const auto& [name, message] : {std::pair{"SALES_COMPANY_OTHER", "会社を入力してください。"},
                                      std::pair{"SALES_SECTION_OTHER", "担当部署を入力してください。"},
                                      std::pair{"SALES_STUFF_OTHER", "担当者を入力してください。"},
                                      std::pair{"SALES_POST_CODE_OTHER1", "郵便番号を入力してください。"},
                                      std::pair{"SALES_POST_CODE_OTHER2", "郵便番号を入力してください。"}}) {
    if (empty(name)) return Fail(message, control(name));
  }
  const QString first = postCode1_->text();
  const QString second = postCode2_->text();
  // For example, "12" fails on its length and "123" passes when IsIntegerText accepts it.
  if (first.size() != 3 || !pages::IsIntegerText(first))
    return Fail("郵便番号の書式が誤っています。\r\n半角で３桁の整数を入力してください。", postCode1_,
                MessageIcon::Error);
  if (second.size() != 4 || !pages::IsIntegerText(second))
    return Fail("郵便番号の書式が誤っています。\r\n半角で４桁の整数を入力してください。", postCode2_,
                MessageIcon::Error);
  for (const auto& [name, message] : {std::pair{"SALES_ADDRESS_OTHER", "住所を入力してください。"},
                                      std::pair{"SALES_TEL_NO_OTHER", "TELを入力してください。"},
                                      std::pair{"SALES_FAX_NO_OTHER", "FAXを入力してください。"}}) {
    if (empty(name)) return Fail(message, control(name));
  }
  return true;
}

// Gives the default ContactPlace when either box is empty. Otherwise it gives the chosen number
// and whether the first side option was picked. For example, target "2" with side "後" gives {2,
// false}.
ContactPlace TSALES_COMPANY_OTHER_Frm::ChosenPlace() const {
  const QString target = orderTarget_->currentText();
  const QString side = orderSide_->currentText();
  if (target.isEmpty() || side.isEmpty()) return {};
  return {target.toInt(), side == QStringLiteral("前")};
}

void TSALES_COMPANY_OTHER_Frm::StoreRow() {
  // The stored post code is overwritten only when the join gives text, so an empty join leaves the
  // old value. If ToSjis gives nothing, an empty string is stored.
  const QString joined = pages::JoinPostCode(postCode1_->text(), postCode2_->text());
  if (!joined.isEmpty()) Cursor().setValue("SALES_POST_CODE_OTHER", store::Value(ToSjis(joined).value_or("")));
  // The contact is placed before the table is written, so the written file includes the new order.
  PlaceContact(Cursor(), ChosenPlace());
  WriteTable();
}

}  // namespace tessaline
