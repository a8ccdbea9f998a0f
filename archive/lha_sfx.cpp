#include "archive/lha_sfx.h"

#include <algorithm>
#include <vector>

#include "archive/lha_crc16.h"

namespace tessaline::archive {
namespace {

std::uint32_t Le16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at] | (b[at + 1] << 8));
}

bool HasMethodName(std::span<const std::uint8_t> h) {
  return h[2] == '-' && h[3] == 'l' && (h[4] == 'h' || h[4] == 'z') && h[6] == '-';
}

// Levels 0 and 1: the byte after the header size is the sum of the header bytes.
bool ChecksumHolds(std::span<const std::uint8_t> h) {
  const std::size_t size = h[0];
  if (size < 20 || 2 + size > h.size()) return false;
  unsigned sum = 0;
  for (std::size_t i = 2; i < 2 + size; ++i) sum += h[i];
  return static_cast<std::uint8_t>(sum) == h[1];
}

// Level 2: the first extended header is the CRC-16 of the whole header,
// computed with its own field cleared.
bool HeaderCrcHolds(std::span<const std::uint8_t> h) {
  const std::size_t size = Le16(h, 0);
  if (size < 29 || size > h.size() || Le16(h, 24) != 5 || h[26] != 0x00) return false;
  std::vector<std::uint8_t> header(h.begin(), h.begin() + static_cast<std::ptrdiff_t>(size));
  const std::uint32_t stored = Le16(header, 27);
  header[27] = header[28] = 0;
  return LhaCrc16(header) == stored;
}

bool ValidHeaderAt(std::span<const std::uint8_t> file, std::size_t at) {
  const std::span<const std::uint8_t> h = file.subspan(at);
  if (h.size() < 22 || !HasMethodName(h)) return false;
  switch (h[20]) {
    case 0:
    case 1:
      return ChecksumHolds(h);
    case 2:
      return HeaderCrcHolds(h);
    default:
      return false;
  }
}

}  // namespace

std::size_t LhaArchiveStart(std::span<const std::uint8_t> file) {
  if (file.size() < 2 || file[0] != 'M' || file[1] != 'Z') return 0;
  const std::size_t end = std::min(file.size(), kSfxSearchWindow);
  for (std::size_t at = 2; at < end; ++at)
    if (ValidHeaderAt(file, at)) return at;
  return 0;
}

}  // namespace tessaline::archive
