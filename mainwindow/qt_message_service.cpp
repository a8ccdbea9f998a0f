/*
 * Shows a message as a modal Qt message box and maps the answer back: each offered button flag
 * becomes a Qt standard button, and the button pressed is translated back through the same table.
 */
#include "mainwindow/qt_message_service.h"

#include <QMessageBox>
#include <utility>

namespace tessaline {
namespace {

constexpr std::pair<MessageButton, QMessageBox::StandardButton> kButtons[] = {
    {kOk, QMessageBox::Ok},       {kCancel, QMessageBox::Cancel}, {kYes, QMessageBox::Yes},
    {kNo, QMessageBox::No},       {kAbort, QMessageBox::Abort},   {kRetry, QMessageBox::Retry},
    {kIgnore, QMessageBox::Ignore},
};

QMessageBox::Icon IconOf(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Error: return QMessageBox::Critical;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::None: break;
  }
  return QMessageBox::NoIcon;
}

}  // namespace

MessageButton QtMessageService::Show(const Message& message) {
  QMessageBox box(IconOf(message.icon), QString::fromStdString(message.title), QString::fromStdString(message.text),
                  QMessageBox::NoButton, parent_);
  // The buttons field is a bit set; each flag in it adds its button, in table order.
  for (const auto& [ours, qt] : kButtons) {
    if (message.buttons & ours) box.addButton(qt);
  }
  for (const auto& [ours, qt] : kButtons) {
    if (message.defaultButton == ours) box.setDefaultButton(qt);
  }
  const auto chosen = static_cast<QMessageBox::StandardButton>(box.exec());
  for (const auto& [ours, qt] : kButtons) {
    if (chosen == qt) return ours;
  }
  // Closed without a choice.
  if (message.buttons & kCancel) return kCancel;
  // For example, with Yes and No offered and the box closed, there is no Cancel, so No comes back;
  // with only Ok offered, Ok comes back.
  return message.buttons & kNo ? kNo : kOk;
}

}  // namespace tessaline
