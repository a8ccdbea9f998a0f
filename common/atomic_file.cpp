/*
 * Reads whole files and replaces files crash-safely: the bytes go to a new flushed file beside the
 * target, which is renamed over it before the folder is flushed so the rename persists. Temporary
 * names are the target's name, a marker and random characters, which IsTemporaryName recognises so
 * that leftovers from interrupted writes can be deleted.
 */
#include "common/atomic_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <random>

#include "common/platform.h"

namespace tessaline::store {

namespace {

// Reads errno for the reason, so it must run straight after the failing call.
std::string Failure(const std::filesystem::path& path, const char* what) {
  return path.string() + ": " + what + ": " + std::strerror(errno);
}

// A temporary file is the target's name (tables and pictures have an
// extension), this marker and the unique characters of a new file.
constexpr std::string_view kTemporaryMarker = ".tmp-";
constexpr std::size_t kUniqueLength = platform::kUniqueNameLength;

// Each thread has its own generator, seeded once, so threads share no random state.
std::string UniqueChars() {
  static constexpr std::string_view kChars = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  thread_local std::mt19937 random{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> pick(0, kChars.size() - 1);
  std::string chars(kUniqueLength, ' ');
  for (char& c : chars) c = kChars[pick(random)];
  return chars;
}

}  // namespace

// Accepts only a name ending in the marker plus exactly kUniqueLength characters, with a dot
// somewhere before the marker, neither first nor touching it. For example, "a.cds.tmp-" plus the
// characters passes, while "cds.tmp-" plus the characters fails.
bool IsTemporaryName(const std::string& name) {
  const std::size_t marker = name.rfind(kTemporaryMarker);
  if (marker == std::string::npos || name.size() != marker + kTemporaryMarker.size() + kUniqueLength) return false;
  const std::size_t dot = name.rfind('.', marker == 0 ? 0 : marker - 1);
  return marker > 0 && dot != std::string::npos && dot > 0 && dot < marker - 1;
}

std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) throw FileError(Failure(path, "cannot open"));
  const std::streamoff size = in.tellg();
  if (size < 0) throw FileError(Failure(path, "cannot read"));
  std::string bytes(static_cast<std::size_t>(size), '\0');
  in.seekg(0);
  if (!in.read(bytes.data(), size)) throw FileError(Failure(path, "cannot read"));
  return bytes;
}

std::filesystem::path WriteTemporaryFileBeside(const std::filesystem::path& path, std::string_view bytes) {
  try {
    return platform::WriteNewFlushedFile(path.string() + std::string(kTemporaryMarker), bytes);
  } catch (const std::system_error& error) {
    throw FileError(path.string() + ": " + error.what());
  }
}

std::filesystem::path LinkUnderTemporaryName(const std::filesystem::path& path) {
  // Only a name clash retries with fresh characters. Any other error, such as no hard-link
  // support, gives an empty path.
  for (int attempt = 0; attempt < 16; ++attempt) {
    const std::filesystem::path link = path.string() + std::string(kTemporaryMarker) + UniqueChars();
    std::error_code ec;
    std::filesystem::create_hard_link(path, link, ec);
    if (!ec) return link;
    if (ec != std::errc::file_exists) break;
  }
  return {};
}

void RemoveLeftoverTemporaryFiles(const std::filesystem::path& folder) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    std::error_code ignored;
    if (entry.is_regular_file(ignored) && IsTemporaryName(entry.path().filename().string()))
      std::filesystem::remove(entry.path(), ignored);
  }
}

void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
  const std::filesystem::path tempPath = WriteTemporaryFileBeside(path, bytes);
  std::error_code ec;
  platform::RenameOver(tempPath, path, ec);
  // The temporary file is removed before throwing, so a failed rename leaves nothing behind.
  if (ec) {
    std::error_code ignored;
    std::filesystem::remove(tempPath, ignored);
    throw FileError(path.string() + ": cannot replace: " + ec.message());
  }
  platform::FlushFolder(path.parent_path(), ec);
  if (ec) throw FileError(path.string() + ": cannot flush its folder: " + ec.message());
}

}  // namespace tessaline::store
