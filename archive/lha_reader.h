#pragma once
// Reads LHA archives through lhasa, the dedicated LHA library, which decodes
// every header level (0-3) and method. Names are taken from the raw header
// bytes and decoded here as CP932, so a character whose second byte is 0x5C
// stays whole wherever the header level keeps it whole. Every member's data
// is checked against its CRC-16 and its stated size, and the members must
// account for every byte of the file up to the end marker. A self-extracting
// program's archive is read from its first header (see lha_sfx.h).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "archive/member_path.h"

namespace tessaline::archive {

struct LhaMember {
  MemberPath path;
  std::string stored_path;  // CP932 bytes of folder (0xFF-separated) and name, for listings
  std::string method;       // "-lh5-" …
  bool is_folder = false;
  bool is_link = false;
  int header_level = 0;
  std::uint64_t size = 0;
  std::uint64_t compressed_size = 0;
  std::uint16_t crc = 0;
  std::uint32_t unix_time = 0;
  // Where the member (header and data) lies in the archive file.
  std::size_t offset = 0;
  std::size_t stored_length = 0;
};

class LhaArchiveReader {
 public:
  // `display_name` names the archive in messages.
  LhaArchiveReader(std::vector<std::uint8_t> bytes, std::string display_name);
  ~LhaArchiveReader();
  LhaArchiveReader(LhaArchiveReader&&) noexcept;
  LhaArchiveReader(const LhaArchiveReader&) = delete;
  LhaArchiveReader& operator=(const LhaArchiveReader&) = delete;

  static LhaArchiveReader FromFile(const std::string& path);

  // The next member, or nothing at the end of the archive. Throws
  // ArchiveError when the file is no LHA archive or is damaged or cut short.
  std::optional<LhaMember> Next();

  // The current member's data, decoded in pieces and handed to `sink`, then
  // checked (size and CRC-16): a failed check throws after the last piece.
  void ReadData(const std::function<void(std::span<const std::uint8_t>)>& sink);
  std::vector<std::uint8_t> ReadData();

  const std::vector<std::uint8_t>& bytes() const;

  struct State;  // lhasa reads through it

 private:
  explicit LhaArchiveReader(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace tessaline::archive
