#pragma once
// Writes recovery files on a thread of its own, so that the thread that
// took the snapshot (the user's) never waits for the disk. Only the newest
// snapshot matters: one handed over while another waits replaces it.

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "dossier/recovery_file.h"

namespace tessaline::store {

class RecoveryWriter {
 public:
  RecoveryWriter();
  // Finishes the write under way; a snapshot still waiting is written too.
  ~RecoveryWriter();
  RecoveryWriter(const RecoveryWriter&) = delete;
  RecoveryWriter& operator=(const RecoveryWriter&) = delete;

  // Hands a snapshot over; it owns every value it holds.
  void Write(std::filesystem::path file, RecoveryState state);
  // Drops the waiting snapshot, waits for the write under way and deletes
  // `file`: no write begun before comes after. False when it stays.
  bool Remove(const std::filesystem::path& file);
  // Returns once every snapshot handed over is written (or failed).
  void Wait();
  // Why the last write failed, empty when it did not; cleared by reading.
  std::string TakeFailure();

 private:
  void Run();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::optional<std::pair<std::filesystem::path, RecoveryState>> waiting_;
  bool writing_ = false;
  bool ending_ = false;
  std::string failure_;
  std::thread thread_;
};

}  // namespace tessaline::store
