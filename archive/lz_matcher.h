#pragma once
// Turns bytes into the literal and match codes of the -lh5- method: hash
// chains over an 8 KiB sliding window with lazy matching.

#include <cstdint>
#include <span>
#include <vector>

namespace tessaline::archive {

inline constexpr std::size_t kLh5Window = 8192;
inline constexpr std::size_t kMinMatch = 3;
inline constexpr std::size_t kMaxMatch = 256;

// One code: a literal byte (symbol < 256) or a match of `symbol - 253` bytes
// copied from `distance` bytes back (symbol 256 is a match of three bytes).
struct Lh5Code {
  std::uint16_t symbol;
  std::uint16_t distance;
};

struct MatcherSettings {
  int max_chain = 256;            // candidates tried per position
  int good_length = 32;           // a pending match this long quarters the search
  std::size_t nice_length = 256;  // stop searching at a match this long
  std::size_t lazy_limit = 128;   // no lazy search after a match this long
  // A three-byte match further back than this costs more than three literals.
  std::size_t far_three = 2048;
  // kLazy: the longest match wins, one position ahead considered (fast).
  // kOptimal: the cheapest path through every candidate under estimated bit
  // costs (about 5% smaller on text, about twice as slow).
  enum class Parse { kLazy, kOptimal };
  Parse parse = Parse::kOptimal;
  // The cost-driven parse: rounds, chain positions searched per position,
  // and the match length taken without weighing the positions it covers.
  int optimal_rounds = 1;
  int optimal_chain = 28;
  std::size_t optimal_take_length = 28;
  // Every length of a candidate up to this is weighed; beyond it only the
  // candidate's full length.
  std::size_t optimal_all_lengths = 16;
};

// Literal and match codes for `data` by the parse the settings choose; the
// cost-driven parses estimate bit costs from a lazy parse of the first 64 KiB.
std::vector<Lh5Code> FindLh5Codes(std::span<const std::uint8_t> data, const MatcherSettings& settings = {});

}  // namespace tessaline::archive
