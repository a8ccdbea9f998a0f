// "UNZIP32.DLL", "LMZIP32.DLL", "CAB32.DLL" and "tar32.dll": libarchive
// behind the command lines the ZIP, CAB and TAR drivers build.

#include <algorithm>

#include "archive/archive_error.h"
#include "archive/builtin_libraries.h"
#include "archive/command_line.h"
#include "archive/file_patterns.h"
#include "archive/libarchive_io.h"
#include "archive/member_listing.h"

namespace tessaline::archive {
namespace {

// What one command line asks for: the first item is the archive, the first folder item is the
// extraction target or the base for packing, and every other item is a name or pattern. A "-zN"
// switch sets gzip_level, which stays -1 when absent.
struct Request {
  std::string archive;
  std::string folder;
  std::vector<std::string> names;
  int gzip_level = -1;
};

// Splits the items; switches outside `accepted` (compared up to '=' or a
// trailing number) make the line unsupported.
std::optional<Request> ReadRequest(const ParsedCommandLine& parsed, const std::vector<std::string>& accepted,
                                   std::string& refused) {
  Request request;
  // A switch of three or more characters with 'z' second and only digits after it sets the gzip
  // level. For example, "-z9" gives 9; "-z" alone falls through to the accepted list.
  for (const std::string& s : parsed.switches) {
    if (s.size() >= 3 && s[1] == 'z' &&
        std::all_of(s.begin() + 2, s.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      request.gzip_level = std::stoi(s.substr(2));
      continue;
    }
    // The key keeps the '=' itself, so "--use-directory=work" is looked up as "--use-directory=".
    // A switch without '=' must match an accepted entry exactly.
    const std::string key = s.substr(0, s.find('=') == std::string::npos ? s.size() : s.find('=') + 1);
    if (std::find(accepted.begin(), accepted.end(), key) == accepted.end()) {
      refused = s;
      return std::nullopt;
    }
  }
  // With no items the archive stays empty, and the caller refuses the line.
  if (parsed.items.empty()) return request;
  request.archive = parsed.items.front();
  for (std::size_t i = 1; i < parsed.items.size(); ++i) {
    // Only the first folder item becomes the folder; any later one is kept as a name.
    if (IsFolderItem(parsed.items[i]) && request.folder.empty())
      request.folder = parsed.items[i];
    else
      request.names.push_back(parsed.items[i]);
  }
  return request;
}

// One command entry: `extract` and `pack` name the commands it understands.
CommandEntry MakeCommand(std::string extract, std::string pack, std::vector<std::string> accepted,
                         WriteFormat pack_format) {
  // The window handle and the output buffer are ignored, so the entry reports only through its
  // result code.
  return [=](WindowHandle, const std::string& line, char*, std::size_t) {
    const std::optional<ParsedCommandLine> parsed = ParseCommandLine(line);
    if (!parsed) return CommandFailed(result::kBadCommandLine, "コマンドラインを解釈できません: " + line);
    std::string refused;
    const std::optional<Request> request = ReadRequest(*parsed, accepted, refused);
    if (!request) return CommandFailed(result::kNotSupported, "スイッチ " + refused + " には対応していません。");
    if (request->archive.empty()) return CommandFailed(result::kBadCommandLine, "書庫が指定されていません。");
    try {
      if (parsed->command == extract) {
        // Without a folder item, members go into the current directory; the names limit which
        // members are taken.
        ExtractWithLibarchive(request->archive, request->folder.empty() ? "." : request->folder, request->names);
      } else if (!pack.empty() && parsed->command == pack) {
        const auto files = ExpandFilePatterns(request->folder, request->names);
        // This returns before anything is written when no pattern matched a file.
        if (files.empty()) return CommandFailed(result::kNoFiles, "書庫に格納するファイルがありません。");
        // Gzip applies only to TAR, and only at level 1 or more. For example, "-z9" gives
        // kTarGzip, while "-z0" or no switch stays plain TAR; ZIP ignores the level.
        const WriteFormat format =
            pack_format == WriteFormat::kTar && request->gzip_level >= 1 ? WriteFormat::kTarGzip : pack_format;
        PackWithLibarchive(request->archive, files, format);
      } else {
        return CommandFailed(result::kNotSupported, "コマンド " + parsed->command + " には対応していません。");
      }
    } catch (const std::exception& e) {
      // Any exception from extraction or packing becomes a failed result instead of leaving the
      // entry.
      return CommandFailed(e);
    }
    return result::kOk;
  };
}

// A file libarchive does not recognise lists as nothing, so OpenArchive then returns handle 0.
ListMembers Listing() {
  return [](const std::string& file_name) { return ListWithLibarchive(file_name); };
}

const std::vector<std::string> kZipSwitches = {"-o", "--i", "-j"};

}  // namespace

// There is no pack command, so every command but "-x" is refused as not supported.
std::shared_ptr<ArchiverLibrary> MakeUnzipLibrary() {
  std::map<std::string, Entry> entries;
  entries["UnZip"] = MakeCommand("-x", "", kZipSwitches, WriteFormat::kZip);
  AddListingEntries(entries, "UnZip", Listing());
  return std::make_shared<ArchiverLibrary>("UNZIP32.DLL", std::move(entries));
}

std::shared_ptr<ArchiverLibrary> MakeLmzipLibrary() {
  std::map<std::string, Entry> entries;
  entries["Unzip"] = MakeCommand("-x", "", kZipSwitches, WriteFormat::kZip);
  entries["Zip"] = MakeCommand("", "-ru", kZipSwitches, WriteFormat::kZip);
  AddListingEntries(entries, "Unzip", Listing());
  return std::make_shared<ArchiverLibrary>("LMZIP32.DLL", std::move(entries));
}

std::shared_ptr<ArchiverLibrary> MakeCabLibrary() {
  std::map<std::string, Entry> entries;
  // The pack format is never used, since the pack command is empty.
  entries["Cab"] = MakeCommand("-x", "", {"-o", "-i", "-j"}, WriteFormat::kZip);
  AddListingEntries(entries, "Cab", Listing());
  return std::make_shared<ArchiverLibrary>("CAB32.DLL", std::move(entries));
}

std::shared_ptr<ArchiverLibrary> MakeTarLibrary() {
  std::map<std::string, Entry> entries;
  // Entries ending in '=' accept any value after it; "x" extracts and "c" creates, gzip-compressed
  // when a "-zN" level of 1 or more is given.
  entries["Tar"] = MakeCommand(
      "x", "c", {"-AH", "-I", "--display-dialog=", "-g", "--check-all-path=", "--use-directory=", "-f", "-o"},
      WriteFormat::kTar);
  AddListingEntries(entries, "Tar", Listing());
  return std::make_shared<ArchiverLibrary>("tar32.dll", std::move(entries));
}

std::vector<std::shared_ptr<ArchiverLibrary>> BuiltInLibraries() {
  return {MakeLhaLibrary(), MakeUnzipLibrary(), MakeLmzipLibrary(), MakeCabLibrary(), MakeTarLibrary()};
}

}  // namespace tessaline::archive
