#include "archive/lz_matcher.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace tessaline::archive {
namespace {

constexpr int kHashBits = 15;
constexpr std::uint32_t kHashMask = (1U << kHashBits) - 1;

class HashChains {
 public:
  explicit HashChains(std::span<const std::uint8_t> data)
      : data_(data), head_(std::size_t{1} << kHashBits, -1), prev_(kLh5Window, -1) {}

  // Adds the three bytes at `pos` and returns the previous position with the same hash.
  std::int32_t Insert(std::size_t pos) {
    if (pos + kMinMatch > data_.size()) return -1;
    const std::uint32_t h = Hash(pos);
    const std::int32_t older = head_[h];
    prev_[pos & (kLh5Window - 1)] = older;
    head_[h] = static_cast<std::int32_t>(pos);
    return older;
  }

  struct Match {
    std::size_t length = 0;
    std::size_t distance = 0;
  };

  Match Longest(std::size_t pos, std::int32_t candidate, std::size_t beat, const MatcherSettings& s) const {
    Match best{beat, 0};
    const std::size_t max_len = std::min(kMaxMatch, data_.size() - pos);
    if (max_len < kMinMatch) return {};
    const std::size_t lowest = pos > kLh5Window ? pos - kLh5Window : 0;
    int chain = beat >= static_cast<std::size_t>(s.good_length) ? s.max_chain / 4 : s.max_chain;
    const std::uint8_t* here = data_.data() + pos;
    while (candidate >= 0 && static_cast<std::size_t>(candidate) >= lowest && chain-- > 0) {
      const auto cand = static_cast<std::size_t>(candidate);
      const std::uint8_t* there = data_.data() + cand;
      if (best.length < max_len && there[best.length] == here[best.length] && there[0] == here[0]) {
        const std::size_t len = MatchLength(there, here, max_len);
        if (len > best.length) {
          best = {len, pos - cand};
          if (len >= s.nice_length || len == max_len) break;
        }
      }
      const std::int32_t next = prev_[cand & (kLh5Window - 1)];
      if (next >= candidate) break;  // the slot was reused by a newer position
      candidate = next;
    }
    if (best.distance == 0) return {};
    return best;
  }

 private:
  std::uint32_t Hash(std::size_t pos) const {
    const std::uint8_t* p = data_.data() + pos;
    return ((std::uint32_t{p[0]} << 10) ^ (std::uint32_t{p[1]} << 5) ^ p[2]) & kHashMask;
  }

  static std::size_t MatchLength(const std::uint8_t* a, const std::uint8_t* b, std::size_t max_len) {
    std::size_t len = 0;
    while (len + 8 <= max_len) {
      std::uint64_t x = 0;
      std::uint64_t y = 0;
      std::memcpy(&x, a + len, 8);
      std::memcpy(&y, b + len, 8);
      if (x != y) return len + static_cast<std::size_t>(std::countr_zero(x ^ y) / 8);
      len += 8;
    }
    while (len < max_len && a[len] == b[len]) ++len;
    return len;
  }

  std::span<const std::uint8_t> data_;
  std::vector<std::int32_t> head_;
  std::vector<std::int32_t> prev_;
};

Lh5Code Literal(std::uint8_t byte) { return {byte, 0}; }
Lh5Code Match(std::size_t length, std::size_t distance) {
  return {static_cast<std::uint16_t>(256 + length - kMinMatch), static_cast<std::uint16_t>(distance)};
}

}  // namespace

std::vector<Lh5Code> FindLh5Codes(std::span<const std::uint8_t> data, const MatcherSettings& settings) {
  static_assert(std::endian::native == std::endian::little, "MatchLength counts bytes from the low end");
  std::vector<Lh5Code> codes;
  codes.reserve(data.size() / 3 + 16);
  HashChains chains(data);
  // The match found at the previous position waits for one step: when the
  // current position matches longer, the previous byte goes out as a literal.
  HashChains::Match pending;
  bool have_pending = false;
  std::size_t pos = 0;
  while (pos < data.size()) {
    const std::int32_t candidate = chains.Insert(pos);
    HashChains::Match current;
    if (!have_pending || pending.length < settings.lazy_limit) {
      current = chains.Longest(pos, candidate, have_pending ? std::max(pending.length, kMinMatch - 1) : kMinMatch - 1,
                               settings);
      if (current.length == kMinMatch && current.distance > settings.far_three) current = {};
    }
    if (have_pending && pending.length >= kMinMatch && current.length <= pending.length) {
      codes.push_back(Match(pending.length, pending.distance));
      const std::size_t end = pos - 1 + pending.length;
      for (std::size_t p = pos + 1; p < end; ++p) chains.Insert(p);
      pos = end;
      have_pending = false;
      continue;
    }
    if (have_pending) codes.push_back(Literal(data[pos - 1]));
    pending = current;
    have_pending = true;
    ++pos;
  }
  if (have_pending) {
    if (pending.length >= kMinMatch)
      codes.push_back(Match(pending.length, pending.distance));
    else
      codes.push_back(Literal(data[pos - 1]));
  }
  return codes;
}

}  // namespace tessaline::archive
