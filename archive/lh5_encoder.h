#pragma once
// The -lh5- compressor: matcher codes grouped into blocks, each block with
// its own static Huffman tables, written so that every common reader accepts
// the stream (complete codes of at most 16 bits, single-symbol tables in
// their short form, exact block counts, zero padding, and no block starting
// in the last eight bytes of the stream).

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "archive/lz_matcher.h"

namespace tessaline::archive {

struct Lh5Settings {
  MatcherSettings matcher;
  std::size_t block_codes = 16384;  // codes per block before the tail is balanced
};

struct Lh5Stream {
  std::vector<std::uint8_t> bytes;
  std::vector<std::size_t> block_start_bits;
};

// The compressed stream, or nothing when the member is better stored as
// -lh0- (empty, not smaller, or too short to form a safe stream).
std::optional<Lh5Stream> CompressLh5(std::span<const std::uint8_t> data, const Lh5Settings& settings = {});

// The stream for a given code sequence and block plan (counts per block,
// each 1..65535), without the tail rule.
Lh5Stream EncodeLh5Blocks(std::span<const Lh5Code> codes, std::span<const std::size_t> block_counts);

}  // namespace tessaline::archive
