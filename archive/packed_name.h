#pragma once
// The name a file is stored under when it is packed: its bare file name in
// CP932, refused when CP932 cannot hold it or when it holds a character that
// extraction would read as a separator, a drive or a stream ("\", "/", ":"
// where a character starts; the 0x5C trail byte of "表" is no separator).

#include <filesystem>
#include <string>
#include <string_view>

namespace tessaline::archive {

struct PackedName {
  std::string cp932;
  std::string refusal;  // Japanese message naming the file; empty when accepted
  bool ok() const { return refusal.empty(); }
};

PackedName PackedNameOf(const std::filesystem::path& file);

// The form in which stored member names are compared: the CP932 bytes with
// ASCII letters folded to lower case, only where a character starts (the
// trail byte of "ア" is the letter 'A').
std::string FoldedCp932Name(std::string_view cp932);

}  // namespace tessaline::archive
