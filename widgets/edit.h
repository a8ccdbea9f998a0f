#pragma once
// The single-line edit of the entry pages, bound or not: it refuses what
// CP932 cannot hold (with a message) and keeps a byte limit, and it tells
// when the user enters and leaves it. `exiting` is sent before anything
// else happens on leaving, so the exit rules can rewrite the text first (a
// bound edit writes its field after that).
//
// Leaving means the focus moved to another control; a message box or a
// menu opening over the window is no leaving.

#include <QLineEdit>

#include "common/message_service.h"

namespace tessaline {

class LineEditGuard;

class Edit : public QLineEdit {
  Q_OBJECT
 public:
  explicit Edit(MessageService& messages, QWidget* parent = nullptr);

  // Longest text in CP932 bytes; 0 for no limit. Only typing is held to it.
  void setMaxBytes(int maxBytes);
  int maxBytes() const;
  // Sets the text as the program does (no user edit) and puts the caret.
  void setTextAndCaret(const QString& text, int caret);

 signals:
  void entered();
  void exiting();

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  // After `exiting` was sent and its handlers ran.
  virtual void afterExit() {}

  MessageService& messages() { return messages_; }
  LineEditGuard& guard() { return *guard_; }

 private:
  MessageService& messages_;
  LineEditGuard* guard_;
};

// An edit whose text stands at the right (number fields).
class TRightEdit : public Edit {
  Q_OBJECT
 public:
  explicit TRightEdit(MessageService& messages, QWidget* parent = nullptr);
};

// True for a focus change that leaves or enters the control for another one.
bool IsControlFocusChange(const QFocusEvent& event);

}  // namespace tessaline
