/*
 * Prints message-box messages on standard error for the console: Show answers a question Yes only
 * with --yes and notes warnings and errors, which TakeProblem reports once and then clears.
 */
#include "apps/tessaline/console_messages.h"

namespace tessaline::cli {

std::string ReplaceLineBreaks(std::string_view text, std::string_view by) {
  std::string out;
  for (std::size_t start = 0;;) {
    const std::size_t at = text.find("\r\n", start);
    out.append(text.substr(start, at - start));
    // On the last piece, at is npos, so substr takes the rest of the text: "a\r\nb" with " " gives
    // "a b".
    if (at == std::string_view::npos) return out;
    out.append(by);
    start = at + 2;
  }
}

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
