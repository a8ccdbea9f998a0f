#include "dialogs/child_record_dialog.h"


#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "dialogs/table_write.h"
#include "store/data_module.h"
#include "store/registration_numbers.h"
#include "widgets/sjis_qt.h"

namespace tessaline {

namespace {

constexpr const char* kConfirm = "確認";
constexpr const char* kTitle = "Tessaline";

QPushButton* MakeButton(QWidget* parent, const std::string& name, const char* caption, int x, int y) {
  auto* button = new QPushButton(QString::fromUtf8(caption), parent);
  button->setObjectName(QString::fromStdString(name));
  button->setGeometry(x, y, 90, 26);
  // Enter moves between the fields; it never presses a button by itself.
  button->setAutoDefault(false);
  return button;
}

}  // namespace

ChildRecordDialog::ChildRecordDialog(ChildRecordSpec spec, const QString& caption, MessageService& messages,
                                     QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      spec_(std::move(spec)),
      messages_(messages) {
  setWindowTitle(caption);
  setFixedSize(spec_.clientWidth, spec_.clientHeight);
  setWindowModality(Qt::ApplicationModal);
  const int rowY = spec_.clientHeight - 45;
  prev_ = MakeButton(this, spec_.prevButton, "前レコード", 20, rowY);
  next_ = MakeButton(this, spec_.nextButton, "次レコード", 115, rowY);
  recordCaption_ = new QLabel(QStringLiteral("レコード："), this);
  recordCaption_->setObjectName(QStringLiteral("Label2"));
  recordCaption_->setGeometry(220, rowY + 4, 70, 20);
  recordNumber_ = new QLabel(this);
  recordNumber_->setObjectName(QString::fromStdString(spec_.recordNumberLabel));
  recordNumber_->setGeometry(290, rowY + 4, 40, 20);
  ok_ = MakeButton(this, "BtnOk", "確定", spec_.clientWidth - 210, rowY);
  cancel_ = MakeButton(this, "BtnCancel", "キャンセル", spec_.clientWidth - 110, rowY);
  // A click on Cancel leaves the focus where it is: the field's leaving step
  // (a cut over the limit, a refused date) would put up its message and
  // swallow the click, and Cancel drops the row's changes anyway.
  cancel_->setFocusPolicy(Qt::TabFocus);
  connect(prev_, &QPushButton::clicked, this, &ChildRecordDialog::BtnPrevClick);
  connect(next_, &QPushButton::clicked, this, &ChildRecordDialog::BtnNextClick);
  connect(ok_, &QPushButton::clicked, this, &ChildRecordDialog::BtnOkClick);
  connect(cancel_, &QPushButton::clicked, this, &ChildRecordDialog::BtnCancelClick);
}

ChildRecordDialog::~ChildRecordDialog() = default;

void ChildRecordDialog::Bind(store::TDM1& dm) {
  Unbind();
  cursor_ = &dm.cursor(spec_.table);
  BindControls(dm);
}

void ChildRecordDialog::Unbind() {
  if (cursor_ == nullptr) return;
  if (isVisible()) reject();
  UnbindControls();
  cursor_ = nullptr;
}

int ChildRecordDialog::RecordNumber() const { return recordNumber_->text().toInt(); }

void ChildRecordDialog::AddRecord() {
  if (cursor_->rowCount() >= spec_.limit) {
    messages_.Show(spec_.tooMany);
    return;
  }
  ShowRecordButtons(false);
  mode_ = RecordMode::kAdd;
  InsertRow();
  ShowModal();
}

void ChildRecordDialog::InsertRow() {
  const std::string id = store::GetMaxID(*cursor_, cursor_->fieldIndex(spec_.idField) + 1);
  cursor_->insert();
  cursor_->setValue(spec_.idField, store::Value(id));
}

void ChildRecordDialog::EditRecord() {
  if (cursor_->isEmpty()) {
    messages_.Show(spec_.nothingToEdit);
    return;
  }
  ShowRecordButtons(true);
  ShowRecordNumber();
  mode_ = RecordMode::kEdit;
  EditStarting();
  ShowModal();
}

void ChildRecordDialog::DeleteRecord() {
  if (cursor_->isEmpty()) {
    messages_.Show(spec_.nothingToDelete);
    return;
  }
  if (spec_.deleteAsks) {
    const MessageButton answer = Ask(spec_.deleteQuestion);
    if (answer != kYes && answer != kOk) return;
  }
  RemoveRow();
}

void ChildRecordDialog::RemoveRow() {
  // Written at once, as an added or edited row is: a deletion the user
  // confirmed is never left for the program's end to write unasked.
  cursor_->deleteRow();
  WriteTable();
}

void ChildRecordDialog::ShowModal() {
  if (isVisible()) raise();
  show();
  // The dialog's "on show" step belongs to opening it, not to every show:
  // restoring the minimised window shows it again and must leave the typed
  // values and the remembered amount alone.
  if (const QScreen* shown = screen()) move(shown->availableGeometry().center() - rect().center());
  FirstControl()->setFocus(Qt::OtherFocusReason);
  RowShown();
}

void ChildRecordDialog::BtnOkClick() {
  if (!RowPending()) {
    accept();
    return;
  }
  switch (Ask(mode_ == RecordMode::kAdd ? spec_.addQuestion : spec_.editQuestion)) {
    case kYes:
      if (!Check()) return;  // the row stays pending, the dialog open
      StoreRow();
      accept();
      return;
    case kNo:
      reject();
      return;
    default:
      return;  // Cancel: the dialog stays with the row pending
  }
}

void ChildRecordDialog::reject() {
  if (RowPending()) cursor_->cancel();
  QDialog::reject();
}

void ChildRecordDialog::MoveBy(int step) {
  const bool asks = cursor_->state() == store::CursorState::kEdit ||
                    (cursor_->state() == store::CursorState::kInsert && spec_.moveAsksWhenInserting);
  if (asks && Ask(spec_.moveQuestion) == kYes) {
    if (!Check()) return;  // stays on the row
    StoreRow();
  }
  if (RowPending()) cursor_->cancel();
  step < 0 ? cursor_->prior() : cursor_->next();  // no wrap-around at either end
  ShowRecordNumber();
  RowShown();
}

void ChildRecordDialog::StoreRow() {
  cursor_->post();
  WriteTable();
}

void ChildRecordDialog::WriteTable() { WriteTableTellingFailure(cursor_->table(), messages_); }

bool ChildRecordDialog::Fail(const char* text, QWidget* control, MessageIcon icon) {
  messages_.Show({kTitle, text, icon, kOk});
  control->setFocus(Qt::OtherFocusReason);
  return false;
}

void ChildRecordDialog::SetTabOrder(const std::vector<QWidget*>& fields, const std::vector<QWidget*>& after) {
  std::vector<QWidget*> chain = fields;
  chain.insert(chain.end(), {prev_, next_, ok_, cancel_});
  chain.insert(chain.end(), after.begin(), after.end());
  for (std::size_t i = 1; i < chain.size(); ++i) setTabOrder(chain[i - 1], chain[i]);
}

MessageButton ChildRecordDialog::Ask(const Question& question) {
  return messages_.Show({kConfirm, question.text, question.icon, question.buttons});
}

void ChildRecordDialog::ShowRecordNumber() {
  recordNumber_->setText(QString::number(cursor_->position() + 1));
}

void ChildRecordDialog::ShowRecordButtons(bool shown) {
  for (QWidget* control : {static_cast<QWidget*>(prev_), static_cast<QWidget*>(next_),
                           static_cast<QWidget*>(recordCaption_), static_cast<QWidget*>(recordNumber_)})
    control->setVisible(shown);
}

}  // namespace tessaline
