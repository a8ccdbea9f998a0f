#pragma once
// The operating system's file, process and lock calls that the programs use
// beyond what std::filesystem offers portably. Each platform implements them
// in one file of its own (platform_posix.cpp here); the build picks it.
//
// Durability: a file that must survive a crash is written under another
// name, flushed, renamed over its target, and then the folder is flushed so
// that the rename itself reaches the disk.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace tessaline::platform {

namespace fs = std::filesystem;

// --- files ---------------------------------------------------------------

// How many letters and digits make a new file's name unique.
inline constexpr std::size_t kUniqueNameLength = 6;

// Creates a file that did not exist, named `prefix` followed by
// kUniqueNameLength letters and digits, writes `bytes`, makes it readable by
// everyone and writable by its owner (as any saved file), flushes it to the
// disk and closes it; returns its name. Throws std::system_error whose
// what() names the failed step ("cannot write: File too large"), leaving no
// file behind.
fs::path WriteNewFlushedFile(const fs::path& prefix, std::string_view bytes);

// Flushes the contents of a file written through a stream to the disk.
void FlushFileContents(const fs::path& file, std::error_code& ec);

// Renames `from` to `to`, replacing a file `to` in one step: whoever opens
// `to` finds the old file or the new one. Does not flush anything.
void RenameOver(const fs::path& from, const fs::path& to, std::error_code& ec);

// Makes the renames and removals in `folder` so far reach the disk.
void FlushFolder(const fs::path& folder, std::error_code& ec);

// `written` (complete, under a temporary name) takes the place of `target`
// so that it survives a crash: its contents flushed, renamed over `target`,
// the folder flushed. On failure before the rename `target` is unchanged.
void CommitFile(const fs::path& written, const fs::path& target, std::error_code& ec);

// --- permissions -------------------------------------------------------------

// Lets the owner write (and delete) a file that was read-only.
void MakeOwnerWritable(const fs::path& path, std::error_code& ec);

// The file exists and its owner may not write it.
bool IsReadOnly(const fs::path& path);

// A program of the platform (a file one would start), not data.
bool IsProgramFile(const fs::path& path);

// This process may create files in `folder`.
bool CanCreateFilesIn(const fs::path& folder);

// The last change of a file in seconds since 1970 (UTC); none when unknown.
std::optional<std::int64_t> ModificationTime(const fs::path& path);

// --- processes ---------------------------------------------------------------

// The running program's file; empty when the system cannot tell.
fs::path RunningExecutable();

struct ProgramRun {
  bool started = false;      // false: the program is missing or could not run
  int exitStatus = -1;       // -1 when it ended by a signal or crash
  std::string errorOutput;   // what it wrote on standard error
  std::string failure;       // why it did not start (UTF-8)
};

// Runs `program` with `arguments` (a list, never a shell command), this
// process's environment with `environment`'s variables set, and waits for
// its end. Its standard output is this process's.
ProgramRun RunProgram(const fs::path& program, const std::vector<std::string>& arguments,
                      const std::vector<std::pair<std::string, std::string>>& environment);

// --- locks -------------------------------------------------------------------

// An exclusive lock on a file, taken without waiting and held until the
// object goes; the system drops it with the process, so a crash never
// leaves it behind. The file is made when missing.
class FileLock {
 public:
  explicit FileLock(const fs::path& file);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  bool held() const { return handle_ != kNone; }
  // Not held because another process holds it (rather than an error).
  bool heldElsewhere() const { return heldElsewhere_; }
  // Why it was not taken (UTF-8).
  const std::string& error() const { return error_; }

 private:
  static constexpr std::intptr_t kNone = -1;
  std::intptr_t handle_ = kNone;  // the system's handle of the open file
  bool heldElsewhere_ = false;
  std::string error_;
};

}  // namespace tessaline::platform
