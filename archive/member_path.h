#pragma once
// Where an archive member may go. Members are written under their bare file
// names only: folder parts are dropped, and names that climb out of the
// target ("..", absolute paths, drive letters), names holding ":" (a drive or
// a stream on Windows) and links are refused.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaline::archive {

// A member's stored path, split into components (UTF-8).
struct MemberPath {
  std::vector<std::string> components;
  bool absolute = false;  // started with a separator or a drive letter
};

// Splits CP932 path bytes at '\' and '/' (only where a character starts, so
// the 0x5C trail byte of a character such as "表" never splits it) and at 0xFF,
// and decodes each component.
MemberPath SplitCp932Path(std::string_view cp932);

// Splits a UTF-8 path (as ZIP and TAR readers report it) at '/' and '\'.
MemberPath SplitUtf8Path(std::string_view utf8);

// The bare name of a file member, or the reason it is refused (a Japanese
// message that names the member).
struct BareName {
  std::string name;
  std::string refusal;
  bool ok() const { return refusal.empty(); }
};
BareName BareFileName(const MemberPath& path);

// Refuses a folder entry that climbs out of the target; folder entries are
// otherwise skipped, since members land in the target folder itself.
std::optional<std::string> FolderRefusal(const MemberPath& path);

std::string JoinForMessage(const MemberPath& path);

}  // namespace tessaline::archive
