#include "apps/tessaline/console_messages.h"

namespace tessaline::cli {

MessageButton ConsoleMessages::Show(const Message& message) {
  if (message.icon == MessageIcon::Warning || message.icon == MessageIcon::Error) problem_ = true;
  err_ << "tessaline: ";
  for (const char c : message.text)
    if (c != '\r') err_ << c;  // UTF-8 text: a byte of '\r' is always the character
  if ((message.buttons & kYes) != 0) {
    err_ << (answerYes_ ? " → はい (--yes)" : " → いいえ (--yes で「はい」)") << '\n';
    return answerYes_ ? kYes : kNo;
  }
  err_ << '\n';
  return (message.buttons & kOk) != 0 ? kOk : kCancel;
}

bool ConsoleMessages::TakeProblem() {
  const bool was = problem_;
  problem_ = false;
  return was;
}

}  // namespace tessaline::cli
