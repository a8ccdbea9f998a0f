#pragma once
// Files the archive layer reads: an archive or a file to pack. A folder
// where a file is expected is refused with a message, never read.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace tessaline::archive {

// Throws ArchiveError when `path` is a folder, is missing or is no regular file.
void RequireFile(const std::filesystem::path& path);

// The whole file, after RequireFile; ArchiveError when it cannot be read.
std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& path);

}  // namespace tessaline::archive
