#pragma once
// One writing program per program folder: the data-entry program holds the
// lock while it runs and the writing commands of the command line while they
// work, so the two never write each other's tables. The lock is the
// operating system's file lock on "tessaline.lock" in the program folder: it
// goes with the process, so a crash never leaves a stale lock behind.

#include <filesystem>
#include <string>

#include "common/platform.h"

namespace tessaline {

class ProgramFolderLock {
 public:
  // Tries to take the lock of `programFolder` without waiting.
  explicit ProgramFolderLock(const std::filesystem::path& programFolder);

  bool held() const { return lock_.held(); }
  // Why the lock was not taken (UTF-8): another program holds it, or the
  // lock file could not be opened.
  const std::string& refusal() const { return refusal_; }

 private:
  platform::FileLock lock_;
  std::string refusal_;
};

// The message for a program folder in use by another program (UTF-8).
inline constexpr const char* kProgramFolderInUse =
    "このプログラムフォルダーは他のプログラムが使用中です。\r\n終了してからもう一度実行して下さい。";

}  // namespace tessaline
