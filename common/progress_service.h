#pragma once
// A wait the user sees: core code that blocks until work on another thread
// is done reports how far it got; the user interface shows it (a progress
// dialog and a busy cursor), tests record it.

#include <string>

namespace tessaline {

class ProgressService {
 public:
  virtual ~ProgressService() = default;
  // Called again and again while the wait lasts: `done` of `total` steps
  // are finished. Texts are UTF-8.
  virtual void Waiting(const std::string& text, int done, int total) = 0;
  // The wait is over (called once after any Waiting, and only then).
  virtual void WaitOver() = 0;
};

}  // namespace tessaline
