#pragma once
// The CRC-16 of LHA archives (reflected polynomial 0xA001, initial value 0),
// used both for member data and for level-2 header checks.

#include <cstdint>
#include <span>

namespace tessaline::archive {

std::uint16_t LhaCrc16(std::span<const std::uint8_t> data, std::uint16_t crc = 0);

}  // namespace tessaline::archive
