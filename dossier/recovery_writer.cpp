/*
 * Runs one worker thread, started in the constructor, that takes snapshots from a single waiting
 * slot and writes them. One mutex guards that slot and the flags. writing_ marks a write under way
 * while the mutex is released. Every wait shares one condition variable, which is notified on each
 * change. Through it, Remove and Wait see a write end, and the worker sees a new snapshot or the
 * request to end.
 */
#include "dossier/recovery_writer.h"

#include <exception>
#include <utility>

namespace tessaline::store {

RecoveryWriter::RecoveryWriter() : thread_([this] { Run(); }) {}

RecoveryWriter::~RecoveryWriter() {
  {
    std::lock_guard lock(mutex_);
    ending_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void RecoveryWriter::Write(std::filesystem::path file, RecoveryState state) {
  {
    std::lock_guard lock(mutex_);
    waiting_.emplace(std::move(file), std::move(state));
  }
  changed_.notify_all();
}

bool RecoveryWriter::Remove(const std::filesystem::path& file) {
  std::unique_lock lock(mutex_);
  waiting_.reset();
  // The mutex stays held through the deletion, so the worker cannot start another write before the
  // file is removed.
  changed_.wait(lock, [this] { return !writing_; });
  return RemoveRecoveryFile(file);
}

void RecoveryWriter::Wait() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return !writing_ && !waiting_; });
}

std::string RecoveryWriter::TakeFailure() {
  std::lock_guard lock(mutex_);
  return std::exchange(failure_, {});
}

void RecoveryWriter::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return ending_ || waiting_; });
    if (!waiting_) return;  // ending, nothing left to write
    auto [file, state] = std::move(*waiting_);
    waiting_.reset();
    writing_ = true;
    // The write runs unlocked, so Write can replace the waiting snapshot meanwhile.
    lock.unlock();
    std::string failure;
    try {
      WriteRecoveryFile(file, state);
    } catch (const std::exception& error) {
      failure = error.what();
    }
    lock.lock();
    writing_ = false;
    // Set after every write, so a success clears an earlier failure nobody took.
    failure_ = failure;
    changed_.notify_all();
  }
}

}  // namespace tessaline::store
