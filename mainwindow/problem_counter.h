#pragma once
// Counts, in the background, the problems the check report lists for each
// dossier as the store's files hold it (CountStoredProblems on worker
// threads, each with a read-only store of its own) and hands the counts to
// the UI thread. A count asked for while one runs makes that one stop early
// and its result be dropped; the counter waits for its workers when it goes.

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <QObject>
#include <QTimer>

#include "common/program_folder.h"

namespace tessaline {

class ProblemCounter : public QObject {
  Q_OBJECT
 public:
  using Counts = std::map<std::string, int>;
  ProblemCounter(ProgramFolder folder, std::function<void(const Counts&)> counted, QObject* parent = nullptr);
  ~ProblemCounter() override;

  // Counts again a moment from now (after the writes of the running action).
  void CountSoon();

 private:
  void Count();

  ProgramFolder folder_;
  std::function<void(const Counts&)> counted_;
  QTimer soon_;
  int latest_ = 0;  // the count whose result is taken
  struct Worker {
    std::shared_ptr<std::atomic<bool>> done;
    std::jthread thread;  // last: joined first when the worker goes
  };
  std::vector<Worker> workers_;
};

}  // namespace tessaline
