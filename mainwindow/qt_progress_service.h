#pragma once
// Waits shown to the user: a busy cursor at once and, when the wait lasts,
// a modal progress dialog without a cancel button. Keyboard and mouse input
// is held back meanwhile, so nothing else starts during the wait.

#include <memory>

#include "common/progress_service.h"

class QProgressDialog;
class QWidget;

namespace tessaline {

class QtProgressService : public ProgressService {
 public:
  explicit QtProgressService(QWidget* parent);
  ~QtProgressService() override;

  void Waiting(const std::string& text, int done, int total) override;
  void WaitOver() override;

 private:
  QWidget* parent_;
  std::unique_ptr<QProgressDialog> dialog_;
};

}  // namespace tessaline
