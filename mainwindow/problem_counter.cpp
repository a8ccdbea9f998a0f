#include "mainwindow/problem_counter.h"

#include <QMetaObject>

#include "common/process_memory.h"
#include "dossier/store_problem_counts.h"

namespace tessaline {

ProblemCounter::ProblemCounter(ProgramFolder folder, std::function<void(const Counts&)> counted, QObject* parent)
    : QObject(parent), folder_(std::move(folder)), counted_(std::move(counted)) {
  soon_.setSingleShot(true);
  soon_.setInterval(300);
  connect(&soon_, &QTimer::timeout, this, &ProblemCounter::Count);
}

// The jthreads are asked to stop and joined as they go.
ProblemCounter::~ProblemCounter() = default;

void ProblemCounter::CountSoon() { soon_.start(); }

void ProblemCounter::Count() {
  std::erase_if(workers_, [](const Worker& worker) { return worker.done->load(); });  // joins them
  for (Worker& worker : workers_) worker.thread.request_stop();
  const int count = ++latest_;
  auto done = std::make_shared<std::atomic<bool>>(false);
  // The worker ends before this counter goes (its members are destroyed
  // first); a result arriving after the counter went is dropped with it.
  workers_.push_back({done, std::jthread([this, folder = folder_, count, done](std::stop_token stop) {
                        std::optional<Counts> counts =
                            CountStoredProblems(folder, [&stop] { return stop.stop_requested(); });
                        // This thread's own copy of the store is freed: handed back
                        // here, so that the user's thread does not wait for it.
                        ReturnFreedMemory();
                        if (counts)
                          QMetaObject::invokeMethod(
                              this,
                              [this, count, counts = std::move(*counts)] {
                                if (latest_ == count) counted_(counts);
                              },
                              Qt::QueuedConnection);
                        done->store(true);
                      })});
}

}  // namespace tessaline
