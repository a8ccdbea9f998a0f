#pragma once
// Huffman code lengths limited to a maximum length, and the canonical codes
// that readers derive from them. Both sides of an LHA stream only exchange
// lengths, so the codes must follow the canonical rule exactly.

#include <cstdint>
#include <span>
#include <vector>

namespace tessaline::archive {

// Lengths for the given frequencies: 0 for unused symbols, at most
// `max_length` otherwise, forming a complete prefix code whenever two or more
// symbols are used. With fewer than two used symbols every length is 0 (the
// caller writes such a table in its single-symbol form).
std::vector<std::uint8_t> LimitedHuffmanLengths(std::span<const std::uint32_t> frequencies, int max_length);

// Canonical codes: shorter codes first, ties by symbol number.
std::vector<std::uint16_t> CanonicalCodes(std::span<const std::uint8_t> lengths);

}  // namespace tessaline::archive
