/*
 * Connects the plain fields of the entry pages to the dossier's detail row, converting text with
 * ToSjis and FromSjis both ways. Each post code is one stored field but two edits. EditDossier
 * splits the stored value into its pair of edits. SaveDossier and UnwrittenTexts join the pair
 * back and write or report it only when it differs from the stored text. NewDossier clears the
 * edits, and both it and EditDossier end by showing or hiding the other-goal edit.
 */
#include "pages/field_steps.h"

#include <QCheckBox>
#include <QComboBox>

#include "common/number_text.h"
#include "dossier/dossier_format_checks.h"
#include "dossier/dossier_rows.h"
#include "dossier/entry_controls.h"
#include "dossier/post_code.h"
#include "pages/entry_pages.h"
#include "pages/field_rules.h"
#include "pages/shown_controls.h"
#include "store/data_module.h"
#include "widgets/db_edit.h"
#include "widgets/edit.h"
#include "widgets/sjis_qt.h"

namespace tessaline::pages {

// Passes the text on as its UTF-8 bytes.
bool IsIntegerText(const QString& text) { return tessaline::IsIntegerText(text.toStdString()); }

std::pair<QString, QString> SplitPostCode(const QString& stored) {
  // A text that ToSjis cannot convert is split as an empty string.
  const auto [first, second] = tessaline::SplitPostCode(ToSjis(stored).value_or(std::string()));
  return {FromSjis(first), FromSjis(second)};
}

QString JoinPostCode(const QString& first, const QString& second) {
  // Either part that ToSjis cannot convert is joined as an empty string.
  return FromSjis(tessaline::JoinPostCode(ToSjis(first).value_or(std::string()), ToSjis(second).value_or(std::string())));
}

FieldSteps::FieldSteps(EntryPages& pages, store::TDM1& dm, FormState& form, MessageService& messages)
    : pages_(pages), dm_(dm), form_(form), messages_(messages) {}

QString FieldSteps::Text(const char* control) const {
  // An Edit gives its text and a combo box its shown item. Any other control, or no control of
  // that name, gives an empty string, since qobject_cast of null is null.
  QWidget* widget = pages_.Control(QString::fromLatin1(control));
  if (auto* edit = qobject_cast<Edit*>(widget)) return edit->text();
  if (auto* list = qobject_cast<QComboBox*>(widget)) return list->currentText();
  return {};
}

void FieldSteps::ShowOtherGoal() {
  auto* box = pages_.ControlAs<QCheckBox>(QStringLiteral("TERGET_OTHER_YN"));
  QWidget* other = pages_.Control(QStringLiteral("TERGET_OTHER"));
  // Does nothing unless both the box and the other-goal edit exist.
  if (box && other) FieldRules::ShowOtherGoal(*box, *other);
}

void FieldSteps::NewDossier() {
  for (const PostCodeEdits& edits : kPostCodeEdits) {
    pages_.ControlAs<Edit>(QString::fromLatin1(edits.first))->setTextAndCaret({}, 0);
    pages_.ControlAs<Edit>(QString::fromLatin1(edits.second))->setTextAndCaret({}, 0);
  }
  ShowOtherGoal();
}

void FieldSteps::EditDossier() {
  store::Cursor& detail = dm_.cursor("NT_TBL_DETAIL");
  for (const PostCodeEdits& edits : kPostCodeEdits) {
    // The stored text is split into its parts, e.g. "〒123-4567" fills the edits with "123" and
    // "4567"; a text without the mark leaves both empty. Each caret goes to the start.
    const auto [first, second] = SplitPostCode(FromSjis(detail.fieldText(edits.field)));
    pages_.ControlAs<Edit>(QString::fromLatin1(edits.first))->setTextAndCaret(first, 0);
    pages_.ControlAs<Edit>(QString::fromLatin1(edits.second))->setTextAndCaret(second, 0);
  }
  for (const char* count : kRecordCountFields) {
    // Runs the page rules' BeginningWork on each record-count edit of the opened dossier.
    pages_.Rules().BeginningWork(*pages_.ControlAs<Edit>(QString::fromLatin1(count)));
  }
  ShowOtherGoal();
}

std::optional<std::string> FieldSteps::ChangedPostCode(const char* field, const char* first,
                                                       const char* second) const {
  const QString joined = JoinPostCode(Text(first), Text(second));
  // Compares as QString, so an unchanged post code yields nullopt and is neither written nor
  // reported.
  if (FromSjis(dm_.cursor("NT_TBL_DETAIL").fieldText(field)) == joined) return std::nullopt;
  return ToSjis(joined).value_or(std::string());
}

void FieldSteps::SaveDossier() {
  store::Cursor& detail = dm_.cursor("NT_TBL_DETAIL");
  for (const PostCodeEdits& edits : kPostCodeEdits)
    if (const auto joined = ChangedPostCode(edits.field, edits.first, edits.second)) detail.setValue(edits.field, *joined);
}

void FieldSteps::UnwrittenTexts(std::vector<store::UnwrittenText>& texts) const {
  const store::Cursor& detail = dm_.cursor("NT_TBL_DETAIL");
  for (const PostCodeEdits& edits : kPostCodeEdits)
    if (const auto joined = ChangedPostCode(edits.field, edits.first, edits.second))
      texts.push_back({&detail, edits.field, *joined});
}

void FieldSteps::PutChecks(CheckChain& chain) {
  for (const FormatCheck& check : FieldFormatChecks())
    chain.Put(check.place, NamedCheck{[this, &check] { return check.check(pages_.Shown()); }, {}});
}

}  // namespace tessaline::pages
