#pragma once
// Whole-file reading and crash-safe whole-file writing.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tessaline::store {

class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The whole file. Throws FileError naming the file.
std::string ReadWholeFile(const std::filesystem::path& path);

// Writes `bytes` to a new temporary file beside `path` (same folder, so a
// rename can replace `path`), flushed to the disk; returns its name. Throws
// FileError naming `path`, leaving no temporary file behind.
std::filesystem::path WriteTemporaryFileBeside(const std::filesystem::path& path, std::string_view bytes);

// A second name for the file at `path`, a temporary one beside it (which
// RemoveLeftoverTemporaryFiles deletes): its present bytes, kept without
// copying them while a new file replaces it. Empty when the file system
// cannot give a file two names.
std::filesystem::path LinkUnderTemporaryName(const std::filesystem::path& path);

// Whether `name` is one the writes here give their temporary files (the
// target's name, a marker and unique characters).
bool IsTemporaryName(const std::string& name);

// Deletes the temporary files that writes into `folder` left behind when
// the program was killed or the machine stopped in the middle of them. Only
// while no write into the folder can be running (at start).
void RemoveLeftoverTemporaryFiles(const std::filesystem::path& folder);

// Writes `bytes` to a temporary file in the same folder, flushes it to the
// disk and renames it over `path`, so a crash or a full disk leaves either
// the old file or the new one, never half of one. Throws FileError.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

}  // namespace tessaline::store
