/*
 * Builds LHA members and rewrites whole archives from them. LhaMemberBytes lays out one level-2
 * member, header then data. UpdateLhaArchive builds every new member first, then reads the old
 * archive through LhaArchiveReader, keeps each old member not replaced by name as a span into the
 * reader's bytes, and appends the new ones. DeleteFromLhaArchive keeps the members no pattern
 * matches. WriteArchiveFile writes the spans and the end marker to a ".writing" file and commits
 * it over the archive, so the reader must outlive the write.
 */
#include "archive/lha_writer.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>

#include "archive/archive_error.h"
#include "archive/file_bytes.h"
#include "archive/lha_crc16.h"
#include "archive/lha_reader.h"
#include "archive/packed_name.h"
#include "archive/wildcard.h"
#include "common/cp932_codec.h"
#include "common/platform.h"

namespace tessaline::archive {
namespace fs = std::filesystem;
namespace {

// Header bytes before it: size 2, method 5, three 4-byte fields 12, attribute 1, level 1, data CRC
// 2, OS 1, extended size 2, which is 26 bytes. Byte 26 is the type 0x00, so its two data bytes
// start at 27.
constexpr std::size_t kCrcFieldOffset = 27;  // inside the first extended header
constexpr std::uint32_t kCodePage932 = 932;

void PutLe(std::vector<std::uint8_t>& out, std::uint64_t value, int width) {
  for (int i = 0; i < width; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void SetLe16(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
  out[at] = static_cast<std::uint8_t>(value);
  out[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

// An unknown or negative modification time is stored as 0.
std::uint32_t ModificationTime(const fs::path& path) {
  const std::optional<std::int64_t> time = platform::ModificationTime(path);
  return time && *time >= 0 ? static_cast<std::uint32_t>(*time) : 0;
}

// A refused name throws its refusal message while new members are still being built, so the
// archive is not read or written.
std::string MemberNameOf(const fs::path& file) {
  PackedName name = PackedNameOf(file);
  if (!name.ok()) throw ArchiveError(name.refusal);
  return std::move(name.cp932);
}

// Members of an existing archive, kept as they are unless dropped.
struct KeptMember {
  std::string folded_name;  // FoldedCp932Name of the bare name; empty for folders, links and undecodable names
  std::span<const std::uint8_t> bytes;
};

// A missing archive, or one whose existence cannot be checked, yields no bytes, so
// UpdateLhaArchive starts from no members and creates the file.
std::vector<std::uint8_t> ExistingArchive(const fs::path& archive) {
  std::error_code ec;
  if (!fs::exists(archive, ec)) return {};
  return ReadFileBytes(archive);
}

std::vector<KeptMember> MembersOf(LhaArchiveReader& reader) {
  std::vector<KeptMember> members;
  while (std::optional<LhaMember> m = reader.Next()) {
    const BareName bare = BareFileName(m->path);
    // Read back through the codec, so a name stored with other bytes for the
    // same characters (an NEC and an IBM form of one kanji) meets its twin.
    const Cp932Encoded stored = bare.ok() ? Utf8ToCp932(bare.name) : Cp932Encoded{};
    // Only non-folder, non-link members whose bare name re-encodes to non-empty CP932 get a key.
    // The rest get an empty key and are therefore always kept by UpdateLhaArchive.
    const bool is_file = !m->is_folder && !m->is_link && stored.ok() && !stored.bytes.empty();
    members.push_back({is_file ? FoldedCp932Name(stored.bytes) : std::string(),
                       std::span<const std::uint8_t>(reader.bytes()).subspan(m->offset, m->stored_length)});
  }
  return members;
}

// Members are written back to back. On a stream failure or a failed commit, the temporary file is
// removed and an ArchiveError is thrown.
void WriteArchiveFile(const fs::path& archive, const std::vector<std::span<const std::uint8_t>>& members) {
  fs::path temporary = archive;
  temporary += ".writing";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    for (const auto& member : members)
      out.write(reinterpret_cast<const char*>(member.data()), static_cast<std::streamsize>(member.size()));
    // The zero byte after the last member is the end marker the reader requires. An archive with
    // no members is this byte alone.
    out.put('\0');
    out.close();
    if (!out) {
      std::error_code ec;
      fs::remove(temporary, ec);
      throw ArchiveError("書庫ファイル \"" + archive.string() + "\" を書き込めません。");
    }
  }
  std::error_code ec;
  platform::CommitFile(temporary, archive, ec);
  if (ec) {
    fs::remove(temporary, ec);
    throw ArchiveError("書庫ファイル \"" + archive.string() + "\" を書き込めません。");
  }
}

}  // namespace

// If CompressLh5 yields nothing, the raw data is stored under -lh0-. The data CRC-16 is always
// taken over the uncompressed data.
std::vector<std::uint8_t> LhaMemberBytes(const LhaPackItem& item, const Lh5Settings& settings) {
  const std::optional<Lh5Stream> packed = CompressLh5(item.data, settings);
  const std::span<const std::uint8_t> body = packed ? std::span<const std::uint8_t>(packed->bytes) : item.data;
  const std::string_view method = packed ? "-lh5-" : "-lh0-";

  std::vector<std::uint8_t> out;
  PutLe(out, 0, 2);  // total header size, set below
  out.insert(out.end(), method.begin(), method.end());
  PutLe(out, body.size(), 4);
  PutLe(out, item.data.size(), 4);
  PutLe(out, item.unix_time, 4);
  out.push_back(0x20);
  out.push_back(2);  // header level
  PutLe(out, LhaCrc16(item.data), 2);
  out.push_back('M');
  PutLe(out, 5, 2);  // size of the first extended header
  // 0x00: header CRC (filled in last), 0x01: name, 0x46: code page of the name.
  out.push_back(0x00);
  PutLe(out, 0, 2);
  // Counts the 2-byte size, the type byte and the name. A 5-byte name such as "a.txt" gives 8.
  PutLe(out, 3 + item.name_cp932.size(), 2);
  out.push_back(0x01);
  out.insert(out.end(), item.name_cp932.begin(), item.name_cp932.end());
  // Code-page header: 2 size bytes, 1 type byte and a 4-byte value, so 7. The 2-byte zero after it
  // ends the extended-header chain.
  PutLe(out, 7, 2);
  out.push_back(0x46);
  PutLe(out, kCodePage932, 4);
  PutLe(out, 0, 2);
  // A low size byte of 0 would read as the end marker: pad by one byte.
  if ((out.size() & 0xFF) == 0) out.push_back(0);
  // Checked after padding, so the 16-bit size written next always equals the header length.
  if (out.size() > 0xFFFF) throw ArchiveError("ファイル名が長すぎるため、書庫に格納できません。");
  SetLe16(out, 0, static_cast<std::uint32_t>(out.size()));
  // The CRC is taken over the whole header while its own field is still zero, and written last.
  SetLe16(out, kCrcFieldOffset, LhaCrc16(out));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

std::vector<std::string> UpdateLhaArchive(const fs::path& archive, const std::vector<fs::path>& files,
                                          const Lh5Settings& settings) {
  // New members first, so an unreadable file changes nothing.
  std::map<std::string, std::size_t> slot_of_name;
  std::vector<std::vector<std::uint8_t>> added;
  std::vector<std::string> added_names;
  for (const fs::path& file : files) {
    const std::string name = MemberNameOf(file);
    const std::vector<std::uint8_t> data = ReadFileBytes(file);
    std::vector<std::uint8_t> member = LhaMemberBytes({name, data, ModificationTime(file)}, settings);
    const std::string folded = FoldedCp932Name(name);
    // When two files fold to the same name, the later file's member replaces the earlier one in
    // its first slot. added_names keeps only the first file's name.
    if (auto it = slot_of_name.find(folded); it != slot_of_name.end()) {
      added[it->second] = std::move(member);
      continue;
    }
    slot_of_name.emplace(folded, added.size());
    added.push_back(std::move(member));
    added_names.push_back(file.filename().string());
  }

  std::vector<std::span<const std::uint8_t>> members;
  std::vector<std::uint8_t> old_bytes = ExistingArchive(archive);
  // Kept members are spans into this reader's bytes, so it stays in scope until WriteArchiveFile
  // has run.
  std::optional<LhaArchiveReader> reader;
  if (!old_bytes.empty()) {
    reader.emplace(std::move(old_bytes), archive.string());
    // An old member is dropped when its folded name matches a new one; empty keys are never
    // dropped. Kept members come first in the new file, with added ones after them.
    for (const KeptMember& kept : MembersOf(*reader))
      if (kept.folded_name.empty() || !slot_of_name.contains(kept.folded_name)) members.push_back(kept.bytes);
  }
  for (const auto& member : added) members.emplace_back(member);
  WriteArchiveFile(archive, members);
  return added_names;
}

// A missing archive throws from FromFile rather than being created. An empty pattern list removes
// nothing but still rewrites the file.
std::vector<std::string> DeleteFromLhaArchive(const fs::path& archive, const std::vector<std::string>& patterns) {
  LhaArchiveReader reader = LhaArchiveReader::FromFile(archive.string());
  std::vector<std::span<const std::uint8_t>> kept;
  std::vector<std::string> removed;
  while (std::optional<LhaMember> m = reader.Next()) {
    const BareName bare = BareFileName(m->path);
    // Folders and members without a bare name are always kept. Links can match, and only the bare
    // name is tested.
    const bool matches =
        !m->is_folder && bare.ok() &&
        std::any_of(patterns.begin(), patterns.end(), [&](const auto& p) { return WildcardMatch(p, bare.name); });
    if (matches)
      removed.push_back(bare.name);
    else
      kept.push_back(std::span<const std::uint8_t>(reader.bytes()).subspan(m->offset, m->stored_length));
  }
  WriteArchiveFile(archive, kept);
  return removed;
}

}  // namespace tessaline::archive
