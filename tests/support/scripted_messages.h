#pragma once
// A message service for tests: records every message shown and answers
// from a queue of scripted buttons. Showing a message with no answer left
// is a test failure (the code asked something the test did not expect).

#include <deque>
#include <stdexcept>
#include <vector>

#include "common/message_service.h"

namespace tessaline::test {

class ScriptedMessages : public MessageService {
 public:
  void Answer(MessageButton button) { answers_.push_back(button); }

  MessageButton Show(const Message& message) override {
    shown_.push_back(message);
    if (message.buttons == kOk && answers_.empty()) return kOk;  // a plain notice needs no script
    if (answers_.empty()) throw std::logic_error("unexpected question: " + message.text);
    const MessageButton answer = answers_.front();
    answers_.pop_front();
    return answer;
  }

  const std::vector<Message>& Shown() const { return shown_; }
  bool AllAnswersUsed() const { return answers_.empty(); }
  // Drops the answers no message asked for.
  void ForgetAnswers() { answers_.clear(); }

 private:
  std::deque<MessageButton> answers_;
  std::vector<Message> shown_;
};

}  // namespace tessaline::test
