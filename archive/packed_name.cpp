/*
 * Turns a file's bare name into the CP932 bytes it is packed under, or into a Japanese refusal
 * naming it, and folds stored names for comparison. Both functions step through the bytes with
 * SjisCharLength, so a trail byte is never taken for a separator or a letter.
 */
#include "archive/packed_name.h"

#include "common/cp932_codec.h"
#include "common/sjis.h"

namespace tessaline::archive {
namespace {

bool RefusedByte(unsigned char byte) { return byte == '\\' || byte == '/' || byte == ':' || byte < 0x20; }

bool HoldsRefusedCharacter(std::string_view cp932) {
  for (std::size_t pos = 0; pos < cp932.size(); pos += SjisCharLength(cp932, pos))
    if (RefusedByte(static_cast<unsigned char>(cp932[pos]))) return true;
  return false;
}

}  // namespace

PackedName PackedNameOf(const std::filesystem::path& file) {
  const std::string utf8 = file.filename().string();
  const Cp932Encoded encoded = Utf8ToCp932(utf8);
  if (!encoded.ok())
    return {"", "ファイル名 \"" + utf8 + "\" には Shift-JIS で表せない文字が含まれているため、書庫に格納できません。"};
  if (HoldsRefusedCharacter(encoded.bytes))
    return {"", "ファイル名 \"" + utf8 + "\" には \\ / : または制御文字が含まれているため、書庫に格納できません。"};
  // Checked after encoding, so the 255 limit counts CP932 bytes, not UTF-8 ones.
  if (encoded.bytes.empty() || encoded.bytes.size() > 255)
    return {"", "ファイル名 \"" + utf8 + "\" は書庫に格納できません。"};
  return {encoded.bytes, ""};
}

std::string FoldedCp932Name(std::string_view cp932) {
  std::string folded(cp932);
  for (std::size_t pos = 0; pos < folded.size(); pos += SjisCharLength(folded, pos))
    if (folded[pos] >= 'A' && folded[pos] <= 'Z') folded[pos] = static_cast<char>(folded[pos] - 'A' + 'a');
  return folded;
}

}  // namespace tessaline::archive
