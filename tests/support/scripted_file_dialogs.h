/*
 * Answers the three kinds of file dialog from separate first-in-first-out queues filled by Choose,
 * ChooseSave and ChooseOfType, and records every request in a matching list before answering. A
 * test queues its answers before the code under test opens dialogs, then reads the request lists
 * and AllAnswersUsed afterwards, and ForgetChoices drops any leftovers. A request that finds its
 * queue empty throws std::logic_error naming the request's filter, while an empty optional taken
 * from a queue is returned as the user's cancel.
 */
#pragma once
// A file-dialog service for tests: records every request and answers from
// a queue of scripted choices (nothing = the user cancelled). A dialog
// with no answer left is a test failure.

#include <deque>
#include <stdexcept>
#include <vector>

#include "common/file_dialog_service.h"

namespace tessaline::test {

class ScriptedFileDialogs : public FileDialogService {
 public:
  void Choose(std::optional<std::filesystem::path> file) { answers_.push_back(std::move(file)); }
  void ChooseSave(std::optional<std::filesystem::path> file) { saveAnswers_.push_back(std::move(file)); }
  void ChooseOfType(std::optional<TypedChoice> choice) { typedAnswers_.push_back(std::move(choice)); }
  void SetDesktop(std::filesystem::path folder) { desktop_ = std::move(folder); }
  // Drops the choices no dialog asked for.
  void ForgetChoices() {
    answers_.clear();
    saveAnswers_.clear();
    typedAnswers_.clear();
  }

  std::optional<std::filesystem::path> OpenFile(const OpenFileRequest& request) override {
    requests_.push_back(request);
    // The request is already recorded here, so Requests() still lists a dialog that failed this
    // way.
    if (answers_.empty()) throw std::logic_error("unexpected file dialog: " + request.filter);
    // Copies the front and then pops it, where Next moves it out instead.
    auto answer = answers_.front();
    answers_.pop_front();
    return answer;
  }
  std::optional<std::filesystem::path> SaveFile(const SaveFileRequest& request) override {
    saveRequests_.push_back(request);
    return Next(saveAnswers_, "unexpected save dialog: " + request.filter);
  }
  std::optional<TypedChoice> OpenFileOfType(const TypedOpenRequest& request) override {
    typedRequests_.push_back(request);
    return Next(typedAnswers_, "unexpected open dialog: " + request.filter);
  }
  std::filesystem::path DesktopFolder() const override { return desktop_; }

  const std::vector<OpenFileRequest>& Requests() const { return requests_; }
  const std::vector<SaveFileRequest>& SaveRequests() const { return saveRequests_; }
  const std::vector<TypedOpenRequest>& TypedRequests() const { return typedRequests_; }
  // True only when every one of the three queues is empty, so one unused answer of any kind makes
  // it false.
  bool AllAnswersUsed() const { return answers_.empty() && saveAnswers_.empty() && typedAnswers_.empty(); }

 private:
  template <typename T>
  static T Next(std::deque<T>& answers, const std::string& unexpected) {
    if (answers.empty()) throw std::logic_error(unexpected);
    T answer = std::move(answers.front());
    answers.pop_front();
    return answer;
  }

  std::deque<std::optional<std::filesystem::path>> answers_;
  std::deque<std::optional<std::filesystem::path>> saveAnswers_;
  std::deque<std::optional<TypedChoice>> typedAnswers_;
  std::vector<SaveFileRequest> saveRequests_;
  std::vector<TypedOpenRequest> typedRequests_;
  std::vector<OpenFileRequest> requests_;
  // DesktopFolder returns this fixed path until SetDesktop replaces it.
  std::filesystem::path desktop_ = "/desktop";
};

}  // namespace tessaline::test
