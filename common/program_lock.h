#pragma once
// One writing program per program folder: the data-entry program holds the
// lock while it runs and the writing commands of the command line while they
// work, so the two never write each other's tables. The lock is the
// operating system's (flock on "tessaline.lock" in the program folder): it
// goes with the process, so a crash never leaves a stale lock behind.

#include <filesystem>
#include <string>

namespace tessaline {

class ProgramFolderLock {
 public:
  // Tries to take the lock of `programFolder` without waiting.
  explicit ProgramFolderLock(const std::filesystem::path& programFolder);
  ~ProgramFolderLock();
  ProgramFolderLock(const ProgramFolderLock&) = delete;
  ProgramFolderLock& operator=(const ProgramFolderLock&) = delete;

  bool held() const { return fd_ >= 0; }
  // Why the lock was not taken (UTF-8): another program holds it, or the
  // lock file could not be opened.
  const std::string& refusal() const { return refusal_; }

 private:
  int fd_ = -1;
  std::string refusal_;
};

// The message for a program folder in use by another program (UTF-8).
inline constexpr const char* kProgramFolderInUse =
    "このプログラムフォルダーは他のプログラムが使用中です。\r\n終了してからもう一度実行して下さい。";

}  // namespace tessaline
