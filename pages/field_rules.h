#pragma once
// The rules every typed field of the entry pages follows: marking the
// dossier as changed, the double-blank rule, the width convention on
// leaving, the memo limits, the number shapes, Enter moving on and the
// post-code edits. Each rule is written once here; the binding table
// (field_bindings.h) says which control runs which.

#include <QObject>

#include "common/message_service.h"
#include "pages/form_state.h"

class QCheckBox;
class QKeyEvent;
class QWidget;

namespace tessaline {

class DBMemo;
class Edit;

namespace store {
class Cursor;
}

namespace pages {

class FieldRules {
 public:
  FieldRules(FormState& form, MessageService& messages);

  // Change markers.
  void BtnPostChange(QWidget& control);
  void BtnPostChangeSP(QWidget& control);
  void SUMMARYChange(DBMemo& memo);
  void ChangeCheckBoxKeyPress(QCheckBox& box, QChar key);

  // The double-blank rule: removes one blank of the first run of two and
  // puts the caret behind the blank that stays. The change this raises
  // runs the rule again until no run is left.
  static void EditSpaceCheck(Edit& edit);
  static void MemoSpaceCheck(DBMemo& memo);
  // The same, for the control of that name under `root`; nothing when none.
  static void EditSpaceCheck(QWidget& root, const QString& name);
  static void MemoSpaceCheck(QWidget& root, const QString& name);

  // Leaving a single-line edit.
  static void EditExit(Edit& edit);
  void EditExitSP(Edit& edit);

  // Leaving a memo: width and the byte limit with its message.
  void DESCExit(DBMemo& memo, bool always = false);
  void DESCExit_Patent(DBMemo& memo);
  void DBMemoSpExit(DBMemo& memo);
  // The steps of the two memo exit rules on their own, for memos outside
  // the entry pages: DESCExit's and DBMemoSpExit's (caret to the start),
  // cut to `limit`.
  static void MemoExit(DBMemo& memo, int limit, MessageService& messages);
  static void SingleLineMemoExit(DBMemo& memo, int limit, MessageService& messages);

  // Leaving a number edit.
  void RoundValue(Edit& edit) { RoundValue(edit, messages_); }
  void RoundValueSP(Edit& edit) { RoundValueSP(edit, messages_); }
  void RoundValueDown(Edit& edit);
  // The same for number edits outside the entry pages.
  static void RoundValue(Edit& edit, MessageService& messages);
  static void RoundValueSP(Edit& edit, MessageService& messages);
  // A record count of an opened dossier: empty becomes "0".
  void BeginningWork(Edit& edit);

  // Enter moves the focus on as Tab does.
  static bool EditKeyDown(QWidget& control, const QKeyEvent& key);

  // The unbound post-code edits; `detail` is the table they are joined into.
  void UsuallyEditEnter() { postCodeEditing_ = true; }
  void UsuallyEditExit(Edit& edit);
  void PostCodeEditChange(Edit& edit, store::Cursor& detail);
  void UsuallyEditChange(Edit& edit, store::Cursor& table, bool editing);
  bool PostCodeEditing() const { return postCodeEditing_; }

  // The "その他" goal: its text is open only while the box is ticked.
  void TERGET_OTHER_YNClick(QCheckBox& box, QWidget& otherText);
  // Enables and colours the text as the box stands, marking nothing.
  static void ShowOtherGoal(const QCheckBox& box, QWidget& otherText);

 private:
  void MarkChanged();
  enum class NumberShape { kHundredths, kHundredthsOrEmpty, kWhole };
  static void RoundNumber(Edit& edit, NumberShape shape, MessageService& messages);

  FormState& form_;
  MessageService& messages_;
  bool postCodeEditing_ = false;
};

// The width convention of typed text (full-width ASCII to half-width,
// half-width katakana to full-width), on text as the controls hold it.
QString NormalizedText(const QString& text);

}  // namespace pages
}  // namespace tessaline
