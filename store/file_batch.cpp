#include "store/file_batch.h"

#include <exception>
#include <optional>
#include <set>
#include <vector>

#include "common/atomic_file.h"
#include "common/platform.h"
#include "store/parallel_work.h"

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

// What a file held before the batch replaced it, to put back when a later
// replacement fails: a second name of the old file (no bytes copied), or
// its bytes where the file system has no second names, or nothing when
// there was no file. Only a regular file can have been replaced: a rename
// over anything else fails.
struct OldFile {
  fs::path link;
  std::optional<std::string> bytes;

  static OldFile Keep(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return {};
    if (fs::path link = LinkUnderTemporaryName(path); !link.empty()) return {std::move(link), std::nullopt};
    return {{}, ReadWholeFile(path)};
  }
  void PutBack(const fs::path& path) const {
    if (!link.empty()) {
      std::error_code renamed;
      platform::RenameOver(link, path, renamed);
      if (!renamed) return;
      WriteFileAtomically(path, ReadWholeFile(link));
    } else if (bytes) {
      WriteFileAtomically(path, *bytes);
    } else {
      RemoveQuietly(path);
    }
  }
  void Forget() const {
    if (!link.empty()) RemoveQuietly(link);
  }
};

// Sizes to order the work by: the bytes given, or for bytes still to be
// made the size of the file they replace.
std::vector<std::uintmax_t> ExpectedSizes(std::span<const FileContents> files) {
  std::vector<std::uintmax_t> sizes;
  for (const FileContents& file : files) {
    std::error_code ec;
    const std::uintmax_t onDisk = file.make ? fs::file_size(file.path, ec) : file.bytes.size();
    sizes.push_back(ec ? 0 : onDisk);
  }
  return sizes;
}

// Every file's new bytes in a temporary file beside it; on any failure none
// is left and the first failure (in the files' order) is thrown.
std::vector<fs::path> WriteTemporaryFiles(std::span<const FileContents> files) {
  std::vector<fs::path> temps(files.size());
  std::vector<std::exception_ptr> failures(files.size());
  RunInParallel(LargestFirst(ExpectedSizes(files)), [&](std::size_t i) {
    try {
      const FileContents& file = files[i];
      temps[i] = file.make ? WriteTemporaryFileBeside(file.path, file.make())
                           : WriteTemporaryFileBeside(file.path, file.bytes);
    } catch (...) {
      failures[i] = std::current_exception();
    }
  });
  for (const std::exception_ptr& failure : failures) {
    if (!failure) continue;
    for (const fs::path& temp : temps)
      if (!temp.empty()) RemoveQuietly(temp);
    std::rethrow_exception(failure);
  }
  return temps;
}

}  // namespace

void WriteFilesTogether(std::span<const FileContents> files) {
  const std::vector<fs::path> temps = WriteTemporaryFiles(files);
  std::vector<OldFile> old;
  try {
    for (const FileContents& file : files) old.push_back(OldFile::Keep(file.path));
  } catch (const FileError&) {
    for (const OldFile& kept : old) kept.Forget();
    for (const fs::path& temp : temps) RemoveQuietly(temp);
    throw;
  }

  for (std::size_t i = 0; i < files.size(); ++i) {
    std::error_code renamed;
    platform::RenameOver(temps[i], files[i].path, renamed);
    if (!renamed) continue;
    const std::string message = Failure(files[i].path, "cannot replace", renamed);
    for (std::size_t j = i; j < temps.size(); ++j) {
      RemoveQuietly(temps[j]);
      old[j].Forget();
    }
    for (std::size_t j = 0; j < i; ++j) {
      try {
        old[j].PutBack(files[j].path);
      } catch (const FileError&) {
        // Nothing more can be done for this file; the first failure is the one reported.
      }
      old[j].Forget();
    }
    throw FileError(message);
  }
  std::set<fs::path> folders;
  for (const FileContents& file : files) folders.insert(file.path.parent_path());
  for (const fs::path& folder : folders) FlushFolder(folder);
  for (const OldFile& kept : old) kept.Forget();
}

}  // namespace tessaline::store
