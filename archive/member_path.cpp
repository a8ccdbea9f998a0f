/*
 * Splits archive member names, given as CP932 bytes or UTF-8, into components with an absolute
 * flag, then decides whether a member may be extracted. A member yields either its last component
 * as a bare name or a refusal message. Both '/' and '\\' separate components, and so does byte
 * 0xFF in CP932. Empty components collapse, and a leading drive letter counts as absolute.
 * FolderRefusal applies the same path checks to folder entries.
 */
#include "archive/member_path.h"

#include <algorithm>

#include "common/cp932_codec.h"
#include "common/sjis.h"

namespace tessaline::archive {
namespace {

bool IsDriveLetter(std::string_view component) {
  return component.size() == 2 && component[1] == ':' &&
         ((component[0] >= 'A' && component[0] <= 'Z') || (component[0] >= 'a' && component[0] <= 'z'));
}

// Only ".." climbs; names such as "..." pass this check.
bool Climbs(const std::string& component) { return component == ".."; }

// On Windows "C:name" is relative to a drive and "name:stream" names a
// stream of the file: either way not the file it seems to be.
bool HasColon(const std::string& component) { return component.find(':') != std::string::npos; }

bool HasControlCharacter(std::string_view name) {
  // The cast keeps bytes of 0x80 and above from counting when char is signed.
  return std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

void Finish(MemberPath& path) {
  // "C:x" and "C:/x" are therefore refused as absolute before the colon check sees them.
  if (!path.components.empty() && IsDriveLetter(path.components.front())) path.absolute = true;
}

}  // namespace

MemberPath SplitCp932Path(std::string_view cp932) {
  MemberPath path;
  std::string current;
  // An empty component at the very start marks the path absolute; elsewhere, doubled and trailing
  // separators leave nothing. For example, "\\a\\\\b" gives absolute with ["a", "b"].
  auto flush = [&](bool at_start) {
    if (!current.empty())
      path.components.push_back(Cp932ToUtf8(current));
    else if (at_start)
      path.absolute = true;
    current.clear();
  };
  for (std::size_t pos = 0; pos < cp932.size();) {
    const auto byte = static_cast<unsigned char>(cp932[pos]);
    if (byte == '\\' || byte == '/' || byte == 0xFF) {
      flush(pos == 0);
      ++pos;
      continue;
    }
    // Separators are tested only where a character starts; stepping over whole two-byte characters
    // keeps a Shift_JIS trail byte of 0x5C from splitting the name.
    const std::size_t len = SjisCharLength(cp932, pos);
    current.append(cp932.substr(pos, len));
    pos += len;
  }
  flush(false);
  Finish(path);
  return path;
}

MemberPath SplitUtf8Path(std::string_view utf8) {
  MemberPath path;
  std::string current;
  for (std::size_t pos = 0; pos < utf8.size(); ++pos) {
    // '/' and '\\' never occur inside a multibyte UTF-8 sequence, so splitting byte by byte keeps
    // characters whole.
    if (utf8[pos] == '/' || utf8[pos] == '\\') {
      if (!current.empty())
        path.components.push_back(current);
      else if (pos == 0)
        path.absolute = true;
      current.clear();
    } else {
      current += utf8[pos];
    }
  }
  if (!current.empty()) path.components.push_back(current);
  Finish(path);
  return path;
}

// Used only in messages: backslashes come out as '/' and doubled separators are gone.
std::string JoinForMessage(const MemberPath& path) {
  std::string joined = path.absolute ? "/" : "";
  for (std::size_t i = 0; i < path.components.size(); ++i) {
    if (i > 0) joined += '/';
    joined += path.components[i];
  }
  return joined;
}

// Checks run in order: absolute, then climbing, then colon, then the name itself. Success returns
// the name with an empty message; refusal returns an empty name with the message. Folders are
// dropped: "./dir/a.txt" gives "a.txt". Yet "a/../b" is refused, even though it would stay inside.
BareName BareFileName(const MemberPath& path) {
  const std::string shown = JoinForMessage(path);
  if (path.absolute) return {"", "書庫内のファイル \"" + shown + "\" は絶対パスで格納されているため、展開できません。"};
  if (std::any_of(path.components.begin(), path.components.end(), Climbs))
    return {"", "書庫内のファイル \"" + shown + "\" は展開先フォルダーの外を指しているため、展開できません。"};
  if (std::any_of(path.components.begin(), path.components.end(), HasColon))
    return {"", "書庫内のファイル \"" + shown +
                    "\" の名前にはドライブ名またはストリーム名の \":\" が含まれているため、展開できません。"};
  // "." components are harmless and simply dropped.
  std::vector<std::string> kept;
  std::copy_if(path.components.begin(), path.components.end(), std::back_inserter(kept),
               [](const std::string& c) { return c != "."; });
  if (kept.empty()) return {"", "書庫内に名前のないファイルがあるため、展開できません。"};
  const std::string& name = kept.back();
  // Only the kept last component is checked for control characters.
  if (HasControlCharacter(name))
    return {"", "書庫内のファイル \"" + shown + "\" の名前に使えない文字が含まれているため、展開できません。"};
  return {name, ""};
}

// These are the same three path checks as for files, with one message for all of them; "."
// components and control characters are not examined here.
std::optional<std::string> FolderRefusal(const MemberPath& path) {
  if (path.absolute || std::any_of(path.components.begin(), path.components.end(), Climbs) ||
      std::any_of(path.components.begin(), path.components.end(), HasColon))
    return "書庫内のフォルダー \"" + JoinForMessage(path) +
           "\" は展開先フォルダーの外を指しているため、展開できません。";
  return std::nullopt;
}

}  // namespace tessaline::archive
