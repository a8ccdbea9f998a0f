#pragma once
// Every message box of the system goes through this one service: the user
// interface shows it with Qt, tests answer from a script and check the exact
// title, text, icon and buttons. Texts are UTF-8.

#include <string>

namespace tessaline {

enum class MessageIcon { None, Information, Warning, Error, Question };

// Buttons as flags, so a message can offer several.
enum MessageButton : unsigned {
  kNoButton = 0,
  kOk = 1U << 0,
  kCancel = 1U << 1,
  kYes = 1U << 2,
  kNo = 1U << 3,
  kAbort = 1U << 4,
  kRetry = 1U << 5,
  kIgnore = 1U << 6,
};

struct Message {
  std::string title;
  std::string text;
  MessageIcon icon = MessageIcon::None;
  unsigned buttons = kOk;
  MessageButton defaultButton = kNoButton;  // none: the first offered button
  friend bool operator==(const Message&, const Message&) = default;
};

class MessageService {
 public:
  virtual ~MessageService() = default;
  // Shows the message and returns the button the user chose (for a message
  // closed without a choice: kCancel when offered, otherwise kNo or kOk).
  virtual MessageButton Show(const Message& message) = 0;
};

}  // namespace tessaline
