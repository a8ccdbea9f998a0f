#pragma once
// The child-record dialog: a modal window that edits one row of a dossier's
// child table in place (construction records, contacts, evaluations, cost
// lines). The list on the main form shows the same cursor, so the list's
// current row and the dialog's row are always the same row.
//
// The main form's buttons under the list call AddRecord, EditRecord and
// DeleteRecord. OK asks its question and, on Yes, runs the dialog's check
// and stores the row, writing the table file at once (a deletion is written
// at once too); No and Cancel drop
// the row's changes (an added row goes). Previous and next ask the same way
// before moving. Closing the window or pressing Esc is Cancel, so a row the
// dialog did not check never stays pending.
//
// The dialogs differ only in what ChildRecordSpec holds and in their
// controls, check and way of storing (the virtual members).

#include <string>
#include <vector>

#include <QDialog>

#include "common/message_service.h"
#include "store/cursor.h"

class QLabel;
class QPushButton;

namespace tessaline {

namespace store {
class TDM1;
}

// A question box: text, buttons and icon.
struct Question {
  std::string text;
  unsigned buttons = kYes | kNo;
  MessageIcon icon = MessageIcon::Question;
};

struct ChildRecordSpec {
  std::string table;    // cursor of the data module
  std::string idField;  // set to GetMaxID on add
  int limit = 20;       // rows per dossier
  Question addQuestion;   // OK in add mode
  Question editQuestion;  // OK in edit mode
  Question moveQuestion;  // previous / next with a pending row
  // Whether previous and next ask in the insert state too (not only edit).
  bool moveAsksWhenInserting = true;
  bool deleteAsks = true;
  // Object names of the record buttons and of the record-number label.
  std::string prevButton;
  std::string nextButton;
  std::string recordNumberLabel = "lblRecNo";
  // The notices of a full list and of edit or delete without a row, and the
  // question before deleting (a Yes or an OK answer deletes).
  Message tooMany = {"注意", "これ以上入力できません。", MessageIcon::Warning, kOk};
  Message nothingToEdit = {"注意", "編集するデータがありません。", MessageIcon::Warning, kOk};
  Message nothingToDelete = {"注意", "削除するデータがありません。", MessageIcon::Warning, kOk};
  Question deleteQuestion = {"削除してよろしいですか？", kYes | kNo, MessageIcon::None};
  // The client area of the dialog.
  int clientWidth = 685;
  int clientHeight = 455;
};

enum class RecordMode { kAdd, kEdit };

class ChildRecordDialog : public QDialog {
  Q_OBJECT
 public:
  ~ChildRecordDialog() override;

  // Binds the controls to the data module's cursors; Unbind lets go of them.
  void Bind(store::TDM1& dm);
  void Unbind();
  bool IsBound() const { return cursor_ != nullptr; }
  store::Cursor& Cursor() const { return *cursor_; }
  const ChildRecordSpec& Spec() const { return spec_; }

  // The main form's buttons under the list. Add and edit show the dialog
  // modally without waiting for it to close.
  void AddRecord();
  void EditRecord();
  void DeleteRecord();
  RecordMode Mode() const { return mode_; }
  // 1-based position of the row among the dossier's rows, as shown.
  int RecordNumber() const;

  // The dialog's buttons.
  void BtnOkClick();
  void BtnCancelClick() { reject(); }
  void BtnPrevClick() { MoveBy(-1); }
  void BtnNextClick() { MoveBy(1); }

 public slots:
  // Cancel: the row's changes go (an added row with them).
  void reject() override;

 protected:
  ChildRecordDialog(ChildRecordSpec spec, const QString& caption, MessageService& messages, QWidget* parent);

  virtual void BindControls(store::TDM1& dm) = 0;
  virtual void UnbindControls() = 0;
  // The control that has the focus when the dialog shows.
  virtual QWidget* FirstControl() = 0;
  // The dialog's check; on failure it has told the user and focused the control.
  virtual bool Check() = 0;
  // Stores the checked row: posts it and writes the table file.
  virtual void StoreRow();
  // Starts the added row: by default with the next free id.
  virtual void InsertRow();
  // Edit is about to show the current row.
  virtual void EditStarting() {}
  // Deletes the current row (the question was answered).
  virtual void RemoveRow();
  // The dialog shows a row (when it opens and after each move).
  virtual void RowShown() {}

  // Writes the table file; a failure is told and the rows stay in memory.
  void WriteTable();
  // A failed check: the message, then the focus on `control`; false.
  bool Fail(const char* text, QWidget* control, MessageIcon icon = MessageIcon::Information);
  // Tab order: the fields, the record and OK/Cancel buttons, then `after`.
  void SetTabOrder(const std::vector<QWidget*>& fields, const std::vector<QWidget*>& after = {});
  MessageService& Messages() const { return messages_; }
  bool RowPending() const { return cursor_ != nullptr && cursor_->state() != store::CursorState::kBrowse; }

 private:
  void ShowModal();
  void MoveBy(int step);
  MessageButton Ask(const Question& question);
  void ShowRecordNumber();
  void ShowRecordButtons(bool shown);

  ChildRecordSpec spec_;
  MessageService& messages_;
  store::Cursor* cursor_ = nullptr;
  RecordMode mode_ = RecordMode::kAdd;
  QPushButton* prev_;
  QPushButton* next_;
  QLabel* recordCaption_;
  QLabel* recordNumber_;
  QPushButton* ok_;
  QPushButton* cancel_;
};

// The texts and boxes every child-record dialog shares.
namespace child_record {
inline constexpr const char* kAddQuestion = "レコードを追加しますか？";
inline constexpr const char* kSaveQuestion = "現在編集中のデータを保存しますか？";
}  // namespace child_record

}  // namespace tessaline
