#include "store/file_batch.h"

#include <optional>
#include <vector>

#include "common/platform.h"
#include "store/atomic_file.h"

namespace tessaline::store {

namespace {

namespace fs = std::filesystem;

std::string Failure(const fs::path& path, const char* what, const std::error_code& ec) {
  return path.string() + ": " + what + ": " + ec.message();
}

void RemoveQuietly(const fs::path& path) {
  std::error_code ignored;
  fs::remove(path, ignored);
}

// The renames of a folder reach the disk.
void FlushFolder(const fs::path& folder) {
  std::error_code ignored;
  platform::FlushFolder(folder, ignored);
}

}  // namespace

void WriteFilesTogether(std::span<const FileContents> files) {
  // The old bytes, to put back when a later replacement fails. Only a
  // regular file can have been replaced: a rename over anything else fails.
  std::vector<std::optional<std::string>> old;
  for (const FileContents& file : files) {
    std::error_code ec;
    old.push_back(fs::is_regular_file(file.path, ec) ? std::optional(ReadWholeFile(file.path)) : std::nullopt);
  }

  std::vector<fs::path> temps;
  try {
    for (const FileContents& file : files) temps.push_back(WriteTemporaryFileBeside(file.path, file.bytes));
  } catch (const FileError&) {
    for (const fs::path& temp : temps) RemoveQuietly(temp);
    throw;
  }

  for (std::size_t i = 0; i < files.size(); ++i) {
    std::error_code renamed;
    platform::RenameOver(temps[i], files[i].path, renamed);
    if (!renamed) continue;
    const std::string message = Failure(files[i].path, "cannot replace", renamed);
    for (std::size_t j = i; j < temps.size(); ++j) RemoveQuietly(temps[j]);
    for (std::size_t j = 0; j < i; ++j) {
      try {
        if (old[j]) {
          WriteFileAtomically(files[j].path, *old[j]);
        } else {
          RemoveQuietly(files[j].path);
        }
      } catch (const FileError&) {
        // Nothing more can be done for this file; the first failure is the one reported.
      }
    }
    throw FileError(message);
  }
  for (const FileContents& file : files) FlushFolder(file.path.parent_path());
}

}  // namespace tessaline::store
