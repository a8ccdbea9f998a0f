#pragma once
// The archiver libraries the drivers load by file name. They are built into
// the program (see builtin_libraries.h) and registered here under the file
// names the drivers ask for; a test can take a library or one of its entry
// points away to see how the drivers report what is missing.

#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>

namespace tessaline::archive {

using WindowHandle = void*;
using ArchiveHandle = std::uintptr_t;  // 0: the archive could not be opened

// What find-first and find-next report about one member.
struct IndividualInfo {
  std::uint64_t original_size = 0;
  std::uint64_t compressed_size = 0;
  std::uint16_t crc = 0;
  std::uint32_t unix_time = 0;
  std::string file_name;  // UTF-8, folder parts joined with '/'
  std::string method;
};

// The shapes every archiver library shares.
using CommandEntry = std::function<int(WindowHandle, const std::string& command_line, char* output, std::size_t size)>;
using OpenEntry = std::function<ArchiveHandle(WindowHandle, const std::string& file_name, std::uint32_t mode)>;
using CloseEntry = std::function<int(ArchiveHandle)>;
using FindFirstEntry = std::function<int(ArchiveHandle, const std::string& wildcard, IndividualInfo*)>;
using FindNextEntry = std::function<int(ArchiveHandle, IndividualInfo*)>;
using Entry = std::variant<CommandEntry, OpenEntry, CloseEntry, FindFirstEntry, FindNextEntry>;

// Result codes of the command and find entries.
namespace result {
inline constexpr int kOk = 0;
inline constexpr int kNoMoreMembers = -1;
inline constexpr int kBadCommandLine = 0x8001;
inline constexpr int kNotSupported = 0x8002;
inline constexpr int kNoFiles = 0x8003;
inline constexpr int kFailed = 0x8004;  // the reason is in LastArchiverMessage()
}  // namespace result

class ArchiverLibrary {
 public:
  ArchiverLibrary(std::string file_name, std::map<std::string, Entry> entries);
  const std::string& FileName() const { return file_name_; }
  // Where the library lives: the program's folder and its file name.
  std::string FullPath() const;
  const Entry* Find(const std::string& entry_name) const;
  void RemoveEntry(const std::string& entry_name) { entries_.erase(entry_name); }

 private:
  std::string file_name_;
  std::map<std::string, Entry> entries_;
};

// The process-wide set of libraries, found by file name without regard to case.
class ArchiverLibraries {
 public:
  static std::shared_ptr<ArchiverLibrary> Load(const std::string& file_name);
  static void Register(std::shared_ptr<ArchiverLibrary> library);
  static void Remove(const std::string& file_name);
  // Back to the built-in libraries, each with all of its entries.
  static void RestoreBuiltIns();
};

// The reason for the last kFailed result of a built-in library (Japanese).
std::string LastArchiverMessage();
void SetLastArchiverMessage(std::string text);

// A built-in library's command ends with `code` and the reason `text`.
int CommandFailed(int code, std::string text);
// A built-in library's command whose work threw: kFailed, with the failure's
// own message for the layer's failures and a general one for anything else,
// so that no exception leaves a library entry.
int CommandFailed(const std::exception& failure);

}  // namespace tessaline::archive
