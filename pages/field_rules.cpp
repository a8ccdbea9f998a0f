/*
 * Implements the field rules attached to entry page controls. Change handlers enable saving
 * through FormState and apply the double-blank rule. Exit handlers normalise width, cut memos to a
 * byte limit and shape numbers. The byte rules work on CP932, with memo line breaks stored as CR
 * LF. Rules write through setText or setTextAndCaret, whose change signals rerun the change rules,
 * so they write only when the text differs.
 */
#include "pages/field_rules.h"

#include <cmath>

#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTimer>

#include "pages/enabled_look.h"
#include "common/blank_rule.h"
#include "common/byte_limit.h"
#include "common/number_text.h"
#include "common/rounding.h"
#include "common/string_helpers.h"
#include "common/text_width.h"
#include "store/cursor.h"
#include "widgets/db_edit.h"
#include "widgets/db_memo.h"
#include "widgets/edit.h"
#include "widgets/sjis_qt.h"

namespace tessaline::pages {

namespace {

constexpr const char* kTitle = "Tessaline";
// Both limits are CP932 byte counts.
constexpr int kPatentMemoLimit = 255;
constexpr int kSingleLineMemoLimit = 255;

// A plain edit, bound or not: not a number edit.
bool IsPlainEdit(QWidget& control) {
  // TRightEdit and TRightDBEdit are excluded, so they never get the double-blank rule on change.
  return qobject_cast<Edit*>(&control) != nullptr && qobject_cast<TRightEdit*>(&control) == nullptr &&
         qobject_cast<TRightDBEdit*>(&control) == nullptr;
}

// The memo's text with its line breaks as stored (CR LF), in CP932.
std::optional<std::string> StoredForm(const QString& text) {
  // Gives an empty optional when CP932 cannot hold a character; the exit rules then leave the memo
  // untouched.
  QString crlf = text;
  crlf.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  return ToSjis(crlf);
}

QString ShownForm(std::string_view cp932) {
  QString text = FromSjis(cp932);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return text;
}

// One application of the blank rule to a control's text; the new text and
// caret (in characters) when a blank went.
std::optional<std::pair<QString, int>> WithoutOneDoubleBlank(const QString& text) {
  // Returns nothing for empty or unencodable text, or when RemoveOneDoubleBlank finds no run.
  if (text.isEmpty()) return std::nullopt;
  const std::optional<std::string> bytes = ToSjis(text);
  if (!bytes) return std::nullopt;
  const std::optional<BlankRuleEdit> edit = RemoveOneDoubleBlank(*bytes);
  if (!edit) return std::nullopt;
  // The rule's caret is a byte offset, so the bytes before it are decoded and the characters
  // counted. For example, two double-byte characters before byte 4 give caret 2.
  const int caret = static_cast<int>(FromSjis(std::string_view(edit->text).substr(0, edit->caret)).size());
  return std::make_pair(FromSjis(edit->text), caret);
}

Message ConversionMessage(const QString& text) {
  return Message{kTitle, QStringLiteral("'%1' は浮動小数点数ではありません").arg(text).toStdString(),
                 MessageIcon::Error, kOk, kNoButton};
}

// A missing cursor counts as not editing, and so does a browsing one.
bool TableEditing(const store::Cursor* cursor) {
  return cursor != nullptr && cursor->state() != store::CursorState::kBrowse;
}

// Shows `text` (CP932) in the memo, cut to `limit` bytes (0: no limit) with
// the message.
void ShowTidied(DBMemo& memo, const std::string& text, int limit, MessageService& messages, bool caretToStart) {
  // For example, with limit 255 and 300 bytes, the text is cut to what CutToByteLimit keeps within
  // 255 and the message follows. Limit 0 never cuts.
  std::string_view kept = text;
  const bool over = limit > 0 && text.size() > static_cast<std::size_t>(limit);
  if (over) kept = CutToByteLimit(text, static_cast<std::size_t>(limit));
  const QString shown = ShownForm(kept);
  // Writing only on a difference raises no change signal, and so runs no change rule, when tidying
  // altered nothing.
  if (shown != memo.text()) memo.setText(shown, caretToStart ? 0 : -1);
  if (caretToStart) memo.setCaret(0);
  if (over) {
    messages.Show(
        Message{kTitle, "文字制限をオーバーしました。\r\n制限を越えた分は削除されます。", MessageIcon::None, kOk});
    // A zero timer defers the call, so the focus returns to the memo only after the exit now being
    // handled is over.
    QTimer::singleShot(0, &memo, [&memo] { memo.setFocus(Qt::OtherFocusReason); });
  }
}

}  // namespace

QString NormalizedText(const QString& text) {
  // The text goes through CP932 because NormalizeWidth works on bytes.
  const std::optional<std::string> bytes = ToSjis(text);
  if (!bytes) return text;  // the guards never let such a text in
  return FromSjis(NormalizeWidth(*bytes));
}

FieldRules::FieldRules(FormState& form, MessageService& messages) : form_(form), messages_(messages) {}

void FieldRules::MarkChanged() { form_.EnablePost(); }

void FieldRules::BtnPostChange(QWidget& control) {
  // An edited dossier is marked by its tables' edit events.
  if (form_.RecordTypeIndex() == 0) MarkChanged();
  // Plain edits also get the double-blank rule on every change.
  if (IsPlainEdit(control)) EditSpaceCheck(static_cast<Edit&>(control));
}

// This marks the change whatever the record type.
void FieldRules::BtnPostChangeSP(QWidget& control) {
  MarkChanged();
  if (IsPlainEdit(control)) EditSpaceCheck(static_cast<Edit&>(control));
}

void FieldRules::SUMMARYChange(DBMemo& memo) {
  MarkChanged();
  MemoSpaceCheck(memo);
}

void FieldRules::ChangeCheckBoxKeyPress(QCheckBox& box, QChar key) {
  // Only a space counts: it is the key that toggles a focused check box.
  if (key == QLatin1Char(' ')) BtnPostChange(box);
}

void FieldRules::EditSpaceCheck(Edit& edit) {
  if (const auto changed = WithoutOneDoubleBlank(edit.text())) edit.setTextAndCaret(changed->first, changed->second);
}

void FieldRules::MemoSpaceCheck(DBMemo& memo) {
  if (const auto changed = WithoutOneDoubleBlank(memo.text())) memo.setText(changed->first, changed->second);
}

void FieldRules::EditSpaceCheck(QWidget& root, const QString& name) {
  if (auto* edit = root.findChild<Edit*>(name)) EditSpaceCheck(*edit);
}

void FieldRules::MemoSpaceCheck(QWidget& root, const QString& name) {
  if (auto* memo = root.findChild<DBMemo*>(name)) MemoSpaceCheck(*memo);
}

void FieldRules::EditExit(Edit& edit) {
  // A bound edit not in its editing state is left alone, while an unbound edit is always
  // normalised.
  if (auto* bound = qobject_cast<DBEdit*>(&edit); bound != nullptr && !bound->editing()) return;
  const QString normalized = NormalizedText(edit.text());
  if (normalized != edit.text()) edit.setTextAndCaret(normalized, static_cast<int>(normalized.size()));
}

void FieldRules::EditExitSP(Edit& edit) {
  // Leaving these fields never switches the save button on by itself.
  const bool postEnabled = form_.PostButtonEnabled();
  auto* bound = qobject_cast<DBEdit*>(&edit);
  if (bound == nullptr || bound->editing()) {
    const QString normalized = NormalizedText(edit.text());
    if (normalized != edit.text()) edit.setTextAndCaret(normalized, static_cast<int>(normalized.size()));
  }
  // Normalising raises a text change whose rule may enable saving. Putting back the state read
  // first undoes that.
  form_.RestorePost(postEnabled);
}

// Entering and leaving a memo changes nothing: its exit rules tidy only
// what was changed since the field was shown.
void FieldRules::DESCExit(DBMemo& memo, bool always) {
  // With always (the summary memo), the table state is not checked. A memo with nothing unwritten
  // is never touched.
  if (!memo.holdsUnwrittenText() || (!always && !TableEditing(memo.cursor()))) return;
  MemoExit(memo, memo.maxBytes(), messages_);
}

void FieldRules::DESCExit_Patent(DBMemo& memo) {
  if (!memo.holdsUnwrittenText() || !TableEditing(memo.cursor())) return;
  MemoExit(memo, kPatentMemoLimit, messages_);
}

void FieldRules::MemoExit(DBMemo& memo, int limit, MessageService& messages) {
  // The line breaks stay as typed: a memo that started empty gains none
  // that nobody typed.
  if (const std::optional<std::string> stored = StoredForm(memo.text()))
    ShowTidied(memo, NormalizeWidth(*stored), limit, messages, false);
}

void FieldRules::DBMemoSpExit(DBMemo& memo) {
  if (memo.holdsUnwrittenText()) SingleLineMemoExit(memo, kSingleLineMemoLimit, messages_);
}

void FieldRules::SingleLineMemoExit(DBMemo& memo, int limit, MessageService& messages) {
  // Trailing line breaks are removed before width normalisation, and the caret goes to the start.
  if (const std::optional<std::string> stored = StoredForm(memo.text()))
    ShowTidied(memo, NormalizeWidth(TrimTrailingLineBreaks(*stored)), limit, messages, true);
}

void FieldRules::RoundValue(Edit& edit, MessageService& messages) {
  RoundNumber(edit, NumberShape::kHundredths, messages);
}
void FieldRules::RoundValueSP(Edit& edit, MessageService& messages) {
  RoundNumber(edit, NumberShape::kHundredthsOrEmpty, messages);
}
void FieldRules::RoundValueDown(Edit& edit) { RoundNumber(edit, NumberShape::kWhole, messages_); }

void FieldRules::RoundNumber(Edit& edit, NumberShape shape, MessageService& messages) {
  const auto show = [&edit](const QString& text) {
    if (text != edit.text()) edit.setTextAndCaret(text, static_cast<int>(text.size()));
  };
  // Example: "12.346" parses and rounds half up to 12.35. Under kWhole, "-3.7" becomes 3.7 through
  // fabs and then 3, so the sign is always dropped. Empty text becomes "0" unless the shape is
  // kHundredthsOrEmpty.
  QString text = NormalizedText(edit.text());
  show(text);
  if (text.isEmpty()) {
    if (shape == NumberShape::kHundredthsOrEmpty) return;
    text = QStringLiteral("0");
    show(text);
  }
  const std::optional<double> value = ParseNumber(text.toStdString());
  if (!value) {
    // A bound edit reports the text when it writes its field; the text stays.
    if (qobject_cast<DBEdit*>(&edit) == nullptr) messages.Show(ConversionMessage(text));
    return;
  }
  const double magnitude = std::fabs(*value);
  const double shaped = shape == NumberShape::kWhole ? std::trunc(magnitude) : RoundHalfUpHundredths(magnitude);
  show(QString::fromStdString(FormatNumber(shaped)));
}

void FieldRules::BeginningWork(Edit& edit) {
  // Caret 1 sits after the zero. The marking then takes the same path as a typed change.
  if (edit.text().isEmpty()) edit.setTextAndCaret(QStringLiteral("0"), 1);
  BtnPostChange(edit);
  EditSpaceCheck(edit);
}

bool FieldRules::EditKeyDown(QWidget& control, const QKeyEvent& key) {
  // The synthetic Tab is sent to the control itself; for any other key this returns false.
  if (key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter) return false;
  QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
  QCoreApplication::sendEvent(&control, &tab);
  return true;
}

void FieldRules::UsuallyEditExit(Edit& edit) {
  // The flag is cleared first, so a text change raised by normalising reaches UsuallyEditChange
  // with editing false and marks nothing.
  postCodeEditing_ = false;
  const QString normalized = NormalizedText(edit.text());
  if (normalized != edit.text()) edit.setTextAndCaret(normalized, static_cast<int>(normalized.size()));
}

void FieldRules::PostCodeEditChange(Edit& edit, store::Cursor& detail) {
  UsuallyEditChange(edit, detail, postCodeEditing_);
}

void FieldRules::UsuallyEditChange(Edit& edit, store::Cursor& table, bool editing) {
  // Texts the program sets while no post-code edit has the focus (loading
  // a dossier) mark nothing.
  if (editing) {
    // A table still browsing is switched to edit state before the save button is enabled.
    if (table.state() == store::CursorState::kBrowse) table.edit();
    form_.EnablePost();
  }
  EditSpaceCheck(edit);
}

void FieldRules::TERGET_OTHER_YNClick(QCheckBox& box, QWidget& otherText) {
  // As in BtnPostChange, the change is marked only for record type 0, but the text's state is
  // always updated.
  if (form_.RecordTypeIndex() == 0) MarkChanged();
  ShowOtherGoal(box, otherText);
}

void FieldRules::ShowOtherGoal(const QCheckBox& box, QWidget& otherText) {
  ShowEnabled(otherText, box.isChecked());
}

}  // namespace tessaline::pages
