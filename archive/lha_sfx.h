#pragma once
// Where the archive starts in a self-extracting LHA program: a DOS or Windows
// executable ("MZ") with the archive appended. Like the other LHA readers we
// look for the first header within the first 64 KiB, but take only a header
// whose checksum (levels 0 and 1) or CRC (level 2) holds, so a method name in
// the program's own text is passed over.

#include <cstddef>
#include <cstdint>
#include <span>

namespace tessaline::archive {

inline constexpr std::size_t kSfxSearchWindow = 64 * 1024;

// 0 for anything that is no executable, or an executable without a header
// in the window (it then reads as no LHA archive at all).
std::size_t LhaArchiveStart(std::span<const std::uint8_t> file);

}  // namespace tessaline::archive
