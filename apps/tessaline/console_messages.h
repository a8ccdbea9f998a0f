#pragma once
// The message service of the command line: every message goes to standard
// error as UTF-8 text with plain line breaks; a question is answered Yes
// only when the user said so on the command line (--yes), else No.

#include <ostream>
#include <string>
#include <string_view>

#include "common/message_service.h"

namespace tessaline::cli {

// A message box's text (UTF-8) for a console: every CR LF replaced by `by`.
std::string ReplaceLineBreaks(std::string_view text, std::string_view by);

class ConsoleMessages : public MessageService {
 public:
  ConsoleMessages(std::ostream& err, bool answerYes) : err_(err), answerYes_(answerYes) {}
  MessageButton Show(const Message& message) override;
  // Whether a warning or error was shown since the last call.
  bool TakeProblem();

 private:
  std::ostream& err_;
  bool answerYes_;
  bool problem_ = false;
};

}  // namespace tessaline::cli
