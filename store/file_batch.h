#pragma once
// Writing several files as one change: either every file gets its new bytes
// or every file keeps the bytes it had.

#include <filesystem>
#include <functional>
#include <span>
#include <string>

namespace tessaline::store {

struct FileContents {
  std::filesystem::path path;
  std::string bytes;
  // When set, gives the file's bytes instead of `bytes`. It is called once,
  // on a worker thread, so that making one file's bytes (encoding a table)
  // overlaps with writing the others; it may only read what no thread
  // changes while the files are written.
  std::function<std::string()> make = {};
};

// Writes every file's new bytes to a temporary file beside it (several at
// once, the largest first) and flushes them all before the first one
// replaces its file, so a full disk, an unwritable folder or a failure to
// make the bytes changes nothing. When a replacement still fails, the files
// already replaced get their old bytes back (and files that did not exist
// are removed again) before FileError is thrown. A failure of `make` is
// thrown as it was thrown.
void WriteFilesTogether(std::span<const FileContents> files);

}  // namespace tessaline::store
