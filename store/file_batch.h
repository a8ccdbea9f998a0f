#pragma once
// Writing several files as one change: either every file gets its new bytes
// or every file keeps the bytes it had.

#include <filesystem>
#include <span>
#include <string>

namespace tessaline::store {

struct FileContents {
  std::filesystem::path path;
  std::string bytes;
};

// Writes every file's new bytes to a temporary file beside it and flushes
// them all before the first one replaces its file, so a full disk or an
// unwritable folder changes nothing. When a replacement still fails, the
// files already replaced get their old bytes back (and files that did not
// exist are removed again) before FileError is thrown.
void WriteFilesTogether(std::span<const FileContents> files);

}  // namespace tessaline::store
