#pragma once

#include <QPointer>
#include <QWidget>

#include "common/message_service.h"

namespace tessaline {

// Shows messages as Qt message boxes over the given window.
class QtMessageService : public MessageService {
 public:
  explicit QtMessageService(QWidget* parent = nullptr) : parent_(parent) {}
  void SetParent(QWidget* parent) { parent_ = parent; }
  MessageButton Show(const Message& message) override;

 private:
  QPointer<QWidget> parent_;
};

}  // namespace tessaline
