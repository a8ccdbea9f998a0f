/*
 * Computes the LHA CRC-16 byte by byte with a 256-entry table built at compile time. Passing the
 * previous result as the start value lets data be checked in pieces.
 */
#include "archive/lha_crc16.h"

#include <array>

namespace tessaline::archive {
namespace {

constexpr std::array<std::uint16_t, 256> MakeTable() {
  std::array<std::uint16_t, 256> table{};
  for (unsigned i = 0; i < 256; ++i) {
    unsigned crc = i;
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1U) != 0 ? (crc >> 1) ^ 0xA001U : crc >> 1;
    table[i] = static_cast<std::uint16_t>(crc);
  }
  return table;
}

constexpr std::array<std::uint16_t, 256> kTable = MakeTable();

}  // namespace

std::uint16_t LhaCrc16(std::span<const std::uint8_t> data, std::uint16_t crc) {
  // Reflected form: the low byte of the running CRC xor the input byte picks the entry, and the
  // rest shifts down eight bits.
  for (std::uint8_t b : data) crc = static_cast<std::uint16_t>((crc >> 8) ^ kTable[(crc ^ b) & 0xFFU]);
  return crc;
}

}  // namespace tessaline::archive
