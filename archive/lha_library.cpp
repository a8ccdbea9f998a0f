// "UNLHA32.DLL": our LHA reader and writer behind the command-line interface
// the LHA driver speaks. Commands: u and a (pack, replacing members of the
// same name), x and e (extract), d (delete). Switches: -+ and -n<digit> are
// accepted and change nothing here; -x<digit> is accepted too, because
// members are always stored and extracted under their bare names.

#include <algorithm>
#include <cstring>
#include <mutex>

#include "archive/archive_error.h"
#include "archive/builtin_libraries.h"
#include "archive/command_line.h"
#include "archive/file_patterns.h"
#include "archive/lha_extract.h"
#include "archive/lha_writer.h"
#include "archive/member_listing.h"

namespace tessaline::archive {
namespace {

bool IsDigits(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Accepts "-+" exactly, or n or x as the second character followed by at least one digit; "-n"
// alone or "-x1a" fails here, and RunLhaCommand then answers kNotSupported.
bool AcceptedSwitch(const std::string& s) {
  if (s == "-+") return true;
  return s.size() >= 3 && (s[1] == 'n' || s[1] == 'x') && IsDigits(s.substr(2));
}

// Parses the line and refuses it if any switch fails. The first item is the archive; the remaining
// items become at most one folder and a list of name patterns. It then dispatches on the command
// letter, and any std::exception from the archive code becomes a failure code through
// CommandFailed.
int RunLhaCommand(const std::string& line) {
  const std::optional<ParsedCommandLine> parsed = ParseCommandLine(line);
  if (!parsed || parsed->items.empty())
    return CommandFailed(result::kBadCommandLine, "コマンドラインを解釈できません: " + line);
  for (const std::string& s : parsed->switches)
    if (!AcceptedSwitch(s)) return CommandFailed(result::kNotSupported, "スイッチ " + s + " には対応していません。");
  const std::string& archive = parsed->items.front();
  std::string folder;
  std::vector<std::string> names;
  for (std::size_t i = 1; i < parsed->items.size(); ++i) {
    // Only the first folder item is taken as the folder; a later folder item is kept as a name.
    if (IsFolderItem(parsed->items[i]) && folder.empty())
      folder = parsed->items[i];
    else
      names.push_back(parsed->items[i]);
  }
  try {
    const std::string& c = parsed->command;
    if (c == "x" || c == "e") {
      // Without a folder item, members are extracted into the current directory ".".
      ExtractLhaArchive(archive, folder.empty() ? "." : folder, names);
    } else if (c == "u" || c == "a") {
      const auto files = ExpandFilePatterns(folder, names);
      // An empty expansion fails before the archive is opened, so no archive is created or
      // rewritten.
      if (files.empty()) return CommandFailed(result::kNoFiles, "書庫に格納するファイルがありません。");
      UpdateLhaArchive(archive, files);
    } else if (c == "d") {
      DeleteFromLhaArchive(archive, names);
    } else {
      return CommandFailed(result::kNotSupported, "コマンド " + c + " には対応していません。");
    }
  } catch (const std::exception& e) {
    return CommandFailed(e);
  }
  return result::kOk;
}

// Folders and links are left out. Each name is the member path as JoinForMessage renders it.
std::vector<IndividualInfo> ListLha(const std::string& file_name) {
  std::vector<IndividualInfo> members;
  for (const LhaMember& m : ListLhaArchive(file_name)) {
    if (m.is_folder || m.is_link) continue;
    members.push_back({m.size, m.compressed_size, m.crc, m.unix_time, JoinForMessage(m.path), m.method});
  }
  return members;
}

}  // namespace

std::shared_ptr<ArchiverLibrary> MakeLhaLibrary() {
  std::map<std::string, Entry> entries;
  entries["Unlha"] = CommandEntry([](WindowHandle, const std::string& line, char* output, std::size_t size) {
    const int code = RunLhaCommand(line);
    // A failure message is copied truncated to size - 1 bytes and always terminated, and success
    // leaves an empty string. With size 1, only the terminator is written.
    if (output != nullptr && size > 0) {
      const std::string text = code == result::kOk ? std::string() : LastArchiverMessage();
      const std::size_t n = std::min(size - 1, text.size());
      std::memcpy(output, text.data(), n);
      output[n] = '\0';
    }
    return code;
  });
  // Any exception while listing makes the listing entries report an empty optional rather than an
  // error.
  AddListingEntries(entries, "Unlha", [](const std::string& file_name) {
    try {
      return std::optional(ListLha(file_name));
    } catch (const std::exception&) {
      return std::optional<std::vector<IndividualInfo>>();  // not an archive this library opens
    }
  });
  return std::make_shared<ArchiverLibrary>("UNLHA32.DLL", std::move(entries));
}

}  // namespace tessaline::archive
