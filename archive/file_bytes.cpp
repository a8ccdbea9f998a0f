/*
 * Checks that a path names a regular file and then reads it whole as bytes. Every failure becomes
 * an ArchiveError carrying a message for the user.
 */
#include "archive/file_bytes.h"

#include <fstream>
#include <iterator>

#include "archive/archive_error.h"

namespace tessaline::archive {
namespace fs = std::filesystem;

void RequireFile(const fs::path& path) {
  // The error code absorbs status failures, so a missing path is neither a folder nor a regular
  // file and gets the unreadable message.
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (fs::is_directory(status))
    throw ArchiveError("\"" + path.string() + "\" はフォルダーです。ファイルを指定してください。");
  if (!fs::is_regular_file(status)) throw ArchiveError("ファイル \"" + path.string() + "\" を読み込めません。");
}

std::vector<std::uint8_t> ReadFileBytes(const fs::path& path) {
  RequireFile(path);
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ArchiveError("ファイル \"" + path.string() + "\" を読み込めません。");
  try {
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A hard read error sets badbit, so a partly read vector falls through to the throw instead of
    // being returned.
    if (!in.bad()) return bytes;
  } catch (const std::ios_base::failure&) {
    // the stream library reports some read errors by throwing
  }
  throw ArchiveError("ファイル \"" + path.string() + "\" を読み込めません。");
}

}  // namespace tessaline::archive
