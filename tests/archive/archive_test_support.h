#pragma once
// Scratch folders, file helpers, peer programs and hand-made LHA headers for
// the archive tests.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tessaline::test {

namespace fs = std::filesystem;

using Bytes = std::vector<std::uint8_t>;

// A fresh folder under the system's temporary folder, removed afterwards.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const fs::path& path() const { return path_; }
  fs::path operator/(std::string_view name) const { return path_ / fs::path(std::string(name)); }

 private:
  fs::path path_;
};

Bytes ReadBytes(const fs::path& path);
void WriteBytes(const fs::path& path, const Bytes& bytes);
Bytes ToBytes(std::string_view text);

// Every regular file below `folder`, as paths relative to it (UTF-8), sorted.
std::vector<std::string> FilesBelow(const fs::path& folder);

fs::path FixtureDir();

// Deterministic test data.
Bytes PseudoText(std::size_t size, std::uint32_t seed);  // English-like words and Japanese phrases (CP932)
Bytes RandomBytes(std::size_t size, std::uint32_t seed);

// Whether a program is on PATH, and running a shell command (TZ=UTC, output
// discarded) for its exit status.
bool HaveProgram(const std::string& name);
int RunQuiet(const std::string& command);
// Standard output of a shell command (TZ=UTC, standard error discarded).
std::string OutputOf(const std::string& command);
std::string Quote(const fs::path& path);

// A level-0 member with a raw path (for names no writer of ours produces).
Bytes Level0Member(std::string_view raw_path, const Bytes& data);
// A level-2 member with raw extended headers after the CRC header.
struct ExtHeader {
  std::uint8_t type;
  std::string data;
};
Bytes Level2Member(std::string_view method, const Bytes& data, std::uint32_t original_size,
                   const std::vector<ExtHeader>& ext);
Bytes ArchiveOf(const std::vector<Bytes>& members);  // members then the end marker

// A DOS program (an "MZ" executable that prints `message` and exits), the
// front of a self-extracting archive. `message` must not contain '$'.
Bytes DosProgram(std::string_view message);

}  // namespace tessaline::test
