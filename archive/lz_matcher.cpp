#include "archive/lz_matcher.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace tessaline::archive {
namespace {

constexpr int kHashBits = 15;
constexpr std::size_t kCostSample = std::size_t{1} << 16;
constexpr std::uint64_t kHardlyShrinks = 95;  // percent of the input size
constexpr int kHardlyShrinksChain = 8;
constexpr std::size_t kParseSpan = std::size_t{1} << 15;  // positions the cost-driven parse decides at once

struct Match {
  std::size_t length = 0;
  std::size_t distance = 0;
};

// How many bytes from `a` and `b` on are equal, up to `max_len`.
static_assert(std::endian::native == std::endian::little, "MatchLength counts bytes from the low end");
std::size_t MatchLength(const std::uint8_t* a, const std::uint8_t* b, std::size_t max_len) {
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

std::uint32_t KeyHash(const std::uint8_t* p, std::size_t key) {
  std::uint32_t value = std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16;
  if (key == 4) value |= std::uint32_t{p[3]} << 24;
  return (value * 2654435761U) >> (32 - kHashBits);
}

// Matches of one position by increasing length; a position has at most one
// per length from kMinMatch to kMaxMatch, so a fixed array holds them all.
class Candidates {
 public:
  void clear() { size_ = 0; }
  void push_back(Match m) { items_[size_++] = m; }
  bool empty() const { return size_ == 0; }
  const Match& back() const { return items_[size_ - 1]; }
  const Match* begin() const { return items_.data(); }
  const Match* end() const { return items_.data() + size_; }

 private:
  std::array<Match, kMaxMatch - kMinMatch + 1> items_{};
  std::size_t size_ = 0;
};

// The nearest earlier position with the same three bytes, for the matches of
// three bytes that chains of four-byte keys do not hold.
class NearestThree {
 public:
  explicit NearestThree(std::span<const std::uint8_t> data) : data_(data), last_(std::size_t{1} << kHashBits, -1) {}

  // Records `pos` and returns the position recorded before it under the same hash.
  std::int32_t Insert(std::size_t pos) {
    if (pos + kMinMatch > data_.size()) return -1;
    std::int32_t& slot = last_[KeyHash(data_.data() + pos, kMinMatch)];
    const std::int32_t older = slot;
    slot = static_cast<std::int32_t>(pos);
    return older;
  }

  // The match of `pos` with `older` (from Insert) into `out`, when it lies in the window and matches.
  void Offer(std::size_t pos, std::int32_t older, Candidates& out) const {
    if (older < 0 || pos - static_cast<std::size_t>(older) >= kLh5Window) return;
    const std::uint8_t* here = data_.data() + pos;
    const std::uint8_t* there = data_.data() + older;
    const std::size_t max_len = std::min(kMaxMatch, data_.size() - pos);
    if (there[0] != here[0]) return;  // another key under the same hash
    const std::size_t len = MatchLength(there, here, max_len);
    if (len >= kMinMatch) out.push_back({len, pos - static_cast<std::size_t>(older)});
  }

 private:
  std::span<const std::uint8_t> data_;
  std::vector<std::int32_t> last_;
};

// Chains of earlier positions that share their first `key` bytes (three or
// four: longer keys make shorter chains, at the price of the matches of
// three bytes, which are then looked up apart).
class HashChains {
 public:
  explicit HashChains(std::span<const std::uint8_t> data, std::size_t key = kMinMatch)
      : data_(data), key_(key), head_(std::size_t{1} << kHashBits, -1), prev_(kLh5Window, -1) {}

  // Adds the key at `pos` and returns the previous position with the same hash.
  std::int32_t Insert(std::size_t pos) {
    if (pos + key_ > data_.size()) return -1;
    const std::uint32_t h = Hash(pos, key_);
    const std::int32_t older = head_[h];
    prev_[pos & (kLh5Window - 1)] = older;
    head_[h] = static_cast<std::int32_t>(pos);
    return older;
  }

  // The candidates the cost-driven parse weighs: walking back from the
  // nearest position, every match longer than all nearer ones (so by
  // increasing length), at most `chain` positions and up to one of `nice`
  // bytes; after those already in `out` (nearer ones, by increasing length).
  void Collect(std::size_t pos, std::int32_t candidate, int chain, std::size_t nice, Candidates& out) const {
    const std::size_t max_len = std::min(kMaxMatch, data_.size() - pos);
    std::size_t best = out.empty() ? kMinMatch - 1 : out.back().length;
    if (max_len < kMinMatch || best >= std::min(nice, max_len)) return;
    const std::size_t lowest = pos >= kLh5Window ? pos - kLh5Window + 1 : 0;  // distances up to 8191
    const std::uint8_t* here = data_.data() + pos;
    while (candidate >= 0 && static_cast<std::size_t>(candidate) >= lowest && chain-- > 0) {
      const auto cand = static_cast<std::size_t>(candidate);
      const std::uint8_t* there = data_.data() + cand;
      if (there[best] == here[best]) {
        const std::size_t len = MatchLength(there, here, max_len);
        if (len > best) {
          best = len;
          out.push_back({len, pos - cand});
          if (len >= nice || len == max_len) return;
        }
      }
      const std::int32_t next = prev_[cand & (kLh5Window - 1)];
      if (next >= candidate) return;  // the slot was reused by a newer position
      candidate = next;
    }
  }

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
  // All bits of the key spread over the hash (a shifted xor keeps only the
  // low bits of the first byte, crowding the chains of CP932 text).
  std::uint32_t Hash(std::size_t pos, std::size_t key) const { return KeyHash(data_.data() + pos, key); }

  std::span<const std::uint8_t> data_;
  std::size_t key_;
  std::vector<std::int32_t> head_;
  std::vector<std::int32_t> prev_;
};

Lh5Code Literal(std::uint8_t byte) { return {byte, 0}; }
Lh5Code MatchCode(std::size_t length, std::size_t distance) {
  return {static_cast<std::uint16_t>(256 + length - kMinMatch), static_cast<std::uint16_t>(distance)};
}

// Estimated bit costs (in sixteenths of a bit) of literals, match lengths
// and distances, from the symbol frequencies of a parse.
class CostModel {
 public:
  explicit CostModel(const std::vector<Lh5Code>& codes) {
    std::vector<double> c_freq(510, 0);
    std::vector<double> p_freq(14, 0);
    for (const Lh5Code& code : codes) {
      c_freq[code.symbol] += 1;
      if (code.symbol >= 256) p_freq[DistanceClass(code.distance - 1U)] += 1;
    }
    const std::vector<std::uint32_t> c_cost = Costs(c_freq);
    const std::vector<std::uint32_t> p_cost = Costs(p_freq);
    std::copy(c_cost.begin(), c_cost.begin() + 256, literal_.begin());
    for (std::size_t len = kMinMatch; len <= kMaxMatch; ++len) length_[len] = c_cost[256 + len - kMinMatch];
    for (unsigned cls = 0; cls < 14; ++cls) distance_class_[cls] = p_cost[cls] + (cls >= 2 ? (cls - 1) * 16 : 0);
  }
  std::uint32_t Literal(std::uint8_t byte) const { return literal_[byte]; }
  std::uint32_t Length(std::size_t len) const { return length_[len]; }
  std::uint32_t Distance(std::size_t distance) const {
    return distance_class_[DistanceClass(static_cast<unsigned>(distance - 1))];
  }

  // Estimated size of the codes, in sixteenths of a bit.
  std::uint64_t Estimate(const std::vector<Lh5Code>& codes) const {
    std::uint64_t total = 0;
    for (const Lh5Code& code : codes)
      total += code.symbol < 256 ? Literal(static_cast<std::uint8_t>(code.symbol))
                                 : Length(code.symbol - 256U + kMinMatch) + Distance(code.distance);
    return total;
  }

  static unsigned DistanceClass(unsigned p) { return p == 0 ? 0 : static_cast<unsigned>(std::bit_width(p)); }

 private:
  static std::vector<std::uint32_t> Costs(const std::vector<double>& freq) {
    double total = 0;
    for (double f : freq) total += f;
    std::vector<std::uint32_t> cost(freq.size());
    for (std::size_t s = 0; s < freq.size(); ++s) {
      const double f = freq[s] > 0 ? freq[s] : 0.3;  // unseen symbols stay possible, but dear
      cost[s] = static_cast<std::uint32_t>(std::min(16.0 * 18, 16.0 * std::log2((total + 1) / f)));
    }
    return cost;
  }

  std::array<std::uint32_t, 256> literal_{};
  std::array<std::uint32_t, kMaxMatch + 1> length_{};
  std::array<std::uint32_t, 14> distance_class_{};
};

std::vector<Lh5Code> LazyCodes(std::span<const std::uint8_t> data, const MatcherSettings& settings);

// The cheapest path through all literals and candidate matches (forward
// dynamic programming over positions), decided span by span so that the
// prices and steps stay small and warm in the cache.
std::vector<Lh5Code> OptimalCodes(std::span<const std::uint8_t> data, const MatcherSettings& settings,
                                  const CostModel& model) {
  const std::size_t n = data.size();
  constexpr std::uint32_t kUnreached = UINT32_MAX;
  // Indexed from the span's start; a match from its last position ends at most kMaxMatch further.
  std::vector<std::uint32_t> price(kParseSpan + kMaxMatch + 1);
  std::vector<Lh5Code> step(kParseSpan + kMaxMatch + 1);
  HashChains chains(data, 4);
  NearestThree threes(data);
  Candidates candidates;
  std::vector<Lh5Code> codes;
  codes.reserve(n / 4 + 16);
  std::vector<Lh5Code> span_codes;
  for (std::size_t start = 0; start < n;) {
    const std::size_t span_end = std::min(n, start + kParseSpan);
    std::fill(price.begin(), price.end(), kUnreached);
    price[0] = 0;
    std::size_t decided_until = 0;  // positions inside a long match are not weighed
    for (std::size_t i = start; i < span_end; ++i) {
      // Every position stays a candidate for later ones (a chain insert is
      // cheap); only positions inside a long match go unweighed.
      const std::int32_t nearest = chains.Insert(i);
      const std::int32_t nearest_three = threes.Insert(i);
      const std::size_t at = i - start;
      if (i < decided_until || price[at] == kUnreached) continue;
      candidates.clear();
      threes.Offer(i, nearest_three, candidates);
      chains.Collect(i, nearest, settings.optimal_chain, settings.optimal_take_length, candidates);
      const std::uint32_t here = price[at];
      if (const std::uint32_t p = here + model.Literal(data[i]); p < price[at + 1]) {
        price[at + 1] = p;
        step[at + 1] = Literal(data[i]);
      }
      std::size_t shorter = kMinMatch - 1;
      for (const Match& m : candidates) {
        const std::uint32_t base = here + model.Distance(m.distance);
        auto offer = [&](std::size_t len) {
          if (const std::uint32_t p = base + model.Length(len); p < price[at + len]) {
            price[at + len] = p;
            step[at + len] = MatchCode(len, m.distance);
          }
        };
        const std::size_t last_each = std::min(m.length, settings.optimal_all_lengths);
        for (std::size_t len = shorter + 1; len <= last_each; ++len) offer(len);
        if (m.length > std::max(last_each, shorter)) offer(m.length);
        shorter = m.length;
      }
      if (shorter >= settings.optimal_take_length) decided_until = i + shorter;
    }
    // The span ends at the first reached position from its end on: the last
    // weighed position reaches its successor, or a long match jumps past it.
    std::size_t end = span_end;
    while (price[end - start] == kUnreached) ++end;
    for (std::size_t i = span_end; i < end; ++i) {
      chains.Insert(i);
      threes.Insert(i);
    }
    span_codes.clear();
    for (std::size_t at = end - start; at > 0;) {
      const Lh5Code code = step[at];
      span_codes.push_back(code);
      at -= code.symbol < 256 ? 1 : code.symbol - 256 + kMinMatch;
    }
    codes.insert(codes.end(), span_codes.rbegin(), span_codes.rend());
    start = end;
  }
  return codes;
}

}  // namespace

std::vector<Lh5Code> FindLh5Codes(std::span<const std::uint8_t> data, const MatcherSettings& settings) {
  if (settings.parse == MatcherSettings::Parse::kLazy) return LazyCodes(data, settings);
  // The first costs come from a plain lazy parse of the start of the data.
  const std::span<const std::uint8_t> start = data.first(std::min(data.size(), kCostSample));
  std::vector<Lh5Code> sample = LazyCodes(start, settings);
  const CostModel model(sample);
  // Data that hardly shrinks (pictures, archives) gains nothing from
  // weighing, nor from a deep search for the few matches it has.
  if (model.Estimate(sample) * 100 >= start.size() * 16 * 8 * kHardlyShrinks) {
    MatcherSettings shallow = settings;
    shallow.max_chain = std::min(settings.max_chain, kHardlyShrinksChain);
    return LazyCodes(data, shallow);
  }
  std::vector<Lh5Code> codes = OptimalCodes(data, settings, model);
  for (int round = 1; round < settings.optimal_rounds; ++round) codes = OptimalCodes(data, settings, CostModel(codes));
  return codes;
}

namespace {

std::vector<Lh5Code> LazyCodes(std::span<const std::uint8_t> data, const MatcherSettings& settings) {
  std::vector<Lh5Code> codes;
  codes.reserve(data.size() / 3 + 16);
  HashChains chains(data);
  // The match found at the previous position waits for one step: when the
  // current position matches longer, the previous byte goes out as a literal.
  Match pending;
  bool have_pending = false;
  std::size_t pos = 0;
  while (pos < data.size()) {
    const std::int32_t candidate = chains.Insert(pos);
    Match current;
    if (!have_pending || pending.length < settings.lazy_limit) {
      current = chains.Longest(pos, candidate, have_pending ? std::max(pending.length, kMinMatch - 1) : kMinMatch - 1,
                               settings);
      if (current.length == kMinMatch && current.distance > settings.far_three) current = {};
    }
    if (have_pending && pending.length >= kMinMatch && current.length <= pending.length) {
      codes.push_back(MatchCode(pending.length, pending.distance));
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
      codes.push_back(MatchCode(pending.length, pending.distance));
    else
      codes.push_back(Literal(data[pos - 1]));
  }
  return codes;
}

}  // namespace

}  // namespace tessaline::archive
