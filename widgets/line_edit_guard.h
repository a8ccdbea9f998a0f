#pragma once
// The typing guard of a single-line edit (text_guard.h) as a validator:
// Qt runs it on every edit the user makes (typing, pasting, cutting,
// undoing, input-method text) before the text changes, never on setText(),
// so the edit's change signal only ever sees text that can be stored.

#include <functional>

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
  // Runs before a user edit changes the text (bound edits start editing here).
  void setBeforeUserEdit(std::function<void()> hook) { beforeUserEdit_ = std::move(hook); }

  State validate(QString& input, int& pos) const override;

 private:
  QPointer<QLineEdit> edit_;
  MessageService& messages_;
  int maxBytes_ = 0;
  std::function<void()> beforeUserEdit_;
  QString lastText_;  // the text before the edit being validated
};

}  // namespace tessaline
