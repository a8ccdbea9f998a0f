#pragma once
// The durability order of file writes, checked on what a process really did:
// the output of `strace -f -y` with the file and descriptor calls traced.
//
// For every file under the watched folders:
//  - a file of the store folders is never opened for writing in place: only
//    a new file (created with O_CREAT|O_EXCL, as temporary files are) is
//    opened for writing, and no file is truncated unless it is such a new
//    file;
//  - a file that is written reaches its name by a rename, never stays under
//    the name it was written as (that would be a write in place); in a
//    destination folder (an export's archive, a preview page) this is the
//    rule for every file opened for writing, so a temporary file of a fixed
//    name may be opened there with O_TRUNC;
//  - a file renamed over another was flushed (fsync/fdatasync) after its
//    last write and before the rename;
//  - the folder of every rename is flushed after the rename, before the
//    process ends (that is, before it reports success).

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tessaline::test {

// The strace options that give the trace CheckWriteOrder reads.
std::vector<std::string> TraceOptions(const std::filesystem::path& traceFile);

struct WatchedFolders {
  std::vector<std::filesystem::path> store = {};         // and their sub-folders
  std::vector<std::filesystem::path> destinations = {};  // and their sub-folders
};

struct WriteOrder {
  // Every breach of the rules above, one readable text each (what is wrong
  // and the trace line); empty when the order is sound.
  std::vector<std::string> breaches;
  // The files that reached their names in the watched folders by a rename,
  // in the trace's order: what the traced operation wrote.
  std::vector<std::filesystem::path> renamedInto;
};

// The write order of `trace`. Relative paths are taken from `workingFolder`.
WriteOrder CheckWriteOrder(std::string_view trace, const WatchedFolders& watched,
                                         const std::filesystem::path& workingFolder = "/");

}  // namespace tessaline::test
