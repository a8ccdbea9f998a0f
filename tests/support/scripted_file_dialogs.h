#pragma once
// A file-dialog service for tests: records every request and answers from
// one queue of scripted choices (nothing = the user cancelled). A dialog
// with no answer left is a test failure.

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/file_dialog_service.h"

namespace tessaline::test {

class ScriptedFileDialogs : public FileDialogService {
 public:
  void Choose(std::optional<std::filesystem::path> file) { answers_.push_back(std::move(file)); }
  void SetDesktop(std::filesystem::path folder) { desktop_ = std::move(folder); }

  std::optional<std::filesystem::path> OpenFile(const OpenFileRequest& request) override {
    requests_.push_back(request);
    return NextAnswer("unexpected file dialog: " + request.filter);
  }
  std::optional<std::filesystem::path> SaveFile(const SaveFileRequest& request) override {
    saveRequests_.push_back(request);
    return NextAnswer("unexpected save dialog: " + request.filter);
  }
  std::filesystem::path DesktopFolder() const override { return desktop_; }

  const std::vector<OpenFileRequest>& Requests() const { return requests_; }
  const std::vector<SaveFileRequest>& SaveRequests() const { return saveRequests_; }
  bool AllAnswersUsed() const { return answers_.empty(); }

 private:
  std::optional<std::filesystem::path> NextAnswer(const std::string& unexpected) {
    if (answers_.empty()) throw std::logic_error(unexpected);
    auto answer = answers_.front();
    answers_.pop_front();
    return answer;
  }

  std::deque<std::optional<std::filesystem::path>> answers_;
  std::vector<OpenFileRequest> requests_;
  std::vector<SaveFileRequest> saveRequests_;
  std::filesystem::path desktop_ = "/desktop";
};

}  // namespace tessaline::test
