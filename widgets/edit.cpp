/*
 * Wraps QLineEdit with a LineEditGuard that the constructor creates and parents to the edit
 * through its QValidator base; that guard holds the byte limit. Focus changes between controls
 * become the entered and exiting signals. On leaving, the order is exiting, then the subclass's
 * afterExit, then the base focus-out handling.
 */
#include "widgets/edit.h"

#include <QFocusEvent>

#include "widgets/line_edit_guard.h"

namespace tessaline {

bool IsControlFocusChange(const QFocusEvent& event) {
  return event.reason() != Qt::ActiveWindowFocusReason && event.reason() != Qt::PopupFocusReason;
}

Edit::Edit(MessageService& messages, QWidget* parent)
    : QLineEdit(parent), messages_(messages), guard_(new LineEditGuard(*this, messages)) {}

void Edit::setMaxBytes(int maxBytes) { guard_->setMaxBytes(maxBytes); }

int Edit::maxBytes() const { return guard_->maxBytes(); }

void Edit::setTextAndCaret(const QString& text, int caret) {
  setText(text);
  setCursorPosition(caret);
}

void Edit::focusInEvent(QFocusEvent* event) {
  // The base handler runs first, so the edit already has the focus when handlers of entered run.
  QLineEdit::focusInEvent(event);
  if (IsControlFocusChange(*event)) emit entered();
}

void Edit::focusOutEvent(QFocusEvent* event) {
  if (IsControlFocusChange(*event)) {
    emit exiting();
    // This runs after every exiting handler has returned, so a subclass sees any text those
    // handlers rewrote.
    afterExit();
  }
  QLineEdit::focusOutEvent(event);
}

TRightEdit::TRightEdit(MessageService& messages, QWidget* parent) : Edit(messages, parent) {
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

}  // namespace tessaline
