/*
 * Runs the typing guard on every validation of the edit's text, relative to the last accepted
 * text.
 */
#include "widgets/line_edit_guard.h"

#include <QLineEdit>

#include "widgets/notices.h"
#include "widgets/text_guard.h"

namespace tessaline {

LineEditGuard::LineEditGuard(QLineEdit& edit, MessageService& messages)
    : QValidator(&edit), edit_(&edit), messages_(messages), lastText_(edit.text()) {
  edit.setValidator(this);
  // Keeping lastText_ current lets the next validate see only what that one edit inserted.
  connect(&edit, &QLineEdit::textChanged, this, [this](const QString& text) { lastText_ = text; });
}

QValidator::State LineEditGuard::validate(QString& input, int& pos) const {
  // Qt also asks about the unchanged text (on leaving, for acceptability).
  if (passing_ || input == lastText_) return Acceptable;
  const GuardedText guarded = GuardTypedText(lastText_, input, pos, maxBytes_);
  if (!guarded.refused.isEmpty()) ShowLater(edit_.data(), messages_, RefusedCharacterMessage(guarded.refused));
  if (guarded.changed) {
    // A dropped character rewrites the input and moves the caret. The result is still Acceptable,
    // so the edit never rejects the change outright.
    input = guarded.text;
    pos = guarded.caret;
  }
  return Acceptable;
}

}  // namespace tessaline
