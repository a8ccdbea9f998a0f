/*
 * Reads files and replaces them in one step. WriteFileAtomically writes the bytes to a uniquely
 * named temporary file in the target's folder, flushes it to disk and renames it over the target,
 * so the target holds either the old or the new bytes. Temporary names follow one pattern.
 * RemoveLeftoverTemporaryFiles uses it to find and delete leftovers, and LinkUnderTemporaryName
 * uses it for hard links.
 */
#include "store/atomic_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace tessaline::store {

namespace {

std::string Failure(const std::filesystem::path& path, const char* what) {
  // Reads errno, so callers build the message before close or remove can change it.
  return path.string() + ": " + what + ": " + std::strerror(errno);
}

// A temporary file is the target's name (tables and pictures have an
// extension), this marker and six characters of mkstemp.
constexpr std::string_view kTemporaryMarker = ".tmp-";
constexpr std::size_t kUniqueLength = 6;

bool IsTemporaryName(const std::string& name) {
  const std::size_t marker = name.rfind(kTemporaryMarker);
  if (marker == std::string::npos || name.size() != marker + kTemporaryMarker.size() + kUniqueLength) return false;
  // Example: "NewTech.htm.tmp-Ab3xYz" has the marker at 11 and a dot at 7, so it matches.
  // "x.tmp-abcdef" has no dot before the marker and ".a.tmp-abcdef" has its dot at 0, so neither
  // matches.
  const std::size_t dot = name.rfind('.', marker == 0 ? 0 : marker - 1);
  return marker > 0 && dot != std::string::npos && dot > 0 && dot < marker - 1;
}

std::string UniqueChars() {
  static constexpr std::string_view kChars = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  // Seeded once per thread from random_device.
  thread_local std::mt19937 random{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> pick(0, kChars.size() - 1);
  std::string chars(kUniqueLength, ' ');
  for (char& c : chars) c = kChars[pick(random)];
  return chars;
}

}  // namespace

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
  std::string pattern = path.string() + std::string(kTemporaryMarker) + std::string(kUniqueLength, 'X');
  // mkstemp replaces the six X characters with a unique suffix and creates the file. Creating it
  // beside the target keeps the later rename within one file system.
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) throw FileError(Failure(path, "cannot create a temporary file"));
  const std::filesystem::path tempPath(pattern);
  const auto removeTemp = [&] {
    std::error_code ignored;
    std::filesystem::remove(tempPath, ignored);
  };
  const auto fail = [&](const char* what) {
    const std::string message = Failure(path, what);
    ::close(fd);
    removeTemp();
    throw FileError(message);
  };
  std::size_t done = 0;
  while (done < bytes.size()) {
    // write may write only part of the buffer; the loop resumes after what was written and retries
    // after an interrupt.
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail("cannot write");
    }
    done += static_cast<std::size_t>(n);
  }
  // Table files are readable and writable by the user like any saved file.
  if (::fchmod(fd, 0644) != 0) fail("cannot set permissions");
  // Flushes the data to disk before the rename makes the file the target.
  if (::fsync(fd) != 0) fail("cannot flush");
  // A failed close still removes the temporary file, and the descriptor is not closed a second
  // time.
  if (::close(fd) != 0) {
    const std::string message = Failure(path, "cannot close");
    removeTemp();
    throw FileError(message);
  }
  return tempPath;
}

std::filesystem::path LinkUnderTemporaryName(const std::filesystem::path& path) {
  for (int attempt = 0; attempt < 16; ++attempt) {
    // Tries up to 16 random names, and only a name already taken leads to another try. Any other
    // error, or 16 collisions, gives an empty path.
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
  // An unreadable folder leaves the iterator at its end, so nothing is removed and nothing is
  // thrown.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    std::error_code ignored;
    if (entry.is_regular_file(ignored) && IsTemporaryName(entry.path().filename().string()))
      std::filesystem::remove(entry.path(), ignored);
  }
}

void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
  const std::filesystem::path tempPath = WriteTemporaryFileBeside(path, bytes);
  // rename replaces an existing target in one step. On failure the temporary file is removed and
  // the target stays as it was.
  if (std::rename(tempPath.c_str(), path.c_str()) != 0) {
    const std::string message = Failure(path, "cannot replace");
    std::error_code ignored;
    std::filesystem::remove(tempPath, ignored);
    throw FileError(message);
  }
}

}  // namespace tessaline::store
