#pragma once
// The typing guard of a single-line edit (text_guard.h) as a validator:
// Qt runs it on every change of the text (typing, pasting, input-method
// text, and the program's setText() as well) before the change signals, so
// they only ever see text that can be stored.

#include <QPointer>
#include <QValidator>

#include "common/message_service.h"

class QLineEdit;

namespace tessaline {

class LineEditGuard : public QValidator {
  Q_OBJECT
 public:
  // Installs itself as the edit's validator.
  LineEditGuard(QLineEdit& edit, MessageService& messages);

  void setMaxBytes(int maxBytes) { maxBytes_ = maxBytes; }  // 0: no limit
  int maxBytes() const { return maxBytes_; }
  // Qt validates the program's setText() too; a bound edit showing its
  // field lets that text pass as it is.
  void setPassing(bool passing) { passing_ = passing; }

  State validate(QString& input, int& pos) const override;

 private:
  QPointer<QLineEdit> edit_;
  MessageService& messages_;
  int maxBytes_ = 0;
  bool passing_ = false;
  QString lastText_;  // the text before the edit being validated
};

}  // namespace tessaline
