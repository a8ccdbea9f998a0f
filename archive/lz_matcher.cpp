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
constexpr std::uint32_t kHashMask = (1U << kHashBits) - 1;
constexpr std::size_t kCostSample = std::size_t{1} << 16;
constexpr std::uint64_t kHardlyShrinks = 95;  // percent of the input size

// Chains of earlier positions that share their first three bytes.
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

// Positions of the window kept in a binary tree ordered by the bytes that
// follow them, one tree per 3-byte hash. Inserting a position walks down its
// tree and meets every earlier position that matches it longer than all
// nearer ones: exactly the candidates the cost-driven parse weighs.
class BinaryTrees {
 public:
  explicit BinaryTrees(std::span<const std::uint8_t> data)
      : data_(data), head_(std::size_t{1} << kHashBits, kEmpty), son_(2 * kCycle, kEmpty) {}

  // Inserts `pos` and collects its candidates (increasing length). The tree
  // compares at most `nice` bytes (long runs would otherwise cost a full
  // comparison per position); the longest candidate is then extended.
  void Insert(std::size_t pos, int cut, std::size_t nice, std::vector<HashChains::Match>& out) {
    out.clear();
    const std::size_t limit = std::min({nice, kMaxMatch, data_.size() - pos});
    if (limit < kMinMatch) return;
    InsertAndCollect(pos, limit, cut, out);
    if (!out.empty() && out.back().length == limit) {
      const std::size_t full = std::min(kMaxMatch, data_.size() - pos);
      const std::uint8_t* cur = data_.data() + pos;
      const std::uint8_t* there = cur - out.back().distance;
      std::size_t len = limit;
      while (len < full && there[len] == cur[len]) ++len;
      out.back().length = len;
    }
  }

 private:
  void InsertAndCollect(std::size_t pos, std::size_t limit, int cut, std::vector<HashChains::Match>& out) {
    const std::uint8_t* cur = data_.data() + pos;
    const std::uint32_t h = ((std::uint32_t{cur[0]} << 10) ^ (std::uint32_t{cur[1]} << 5) ^ cur[2]) & kHashMask;
    std::int32_t candidate = head_[h];
    head_[h] = static_cast<std::int32_t>(pos);
    const std::size_t slot = pos % kCycle;
    std::int32_t* smaller = &son_[2 * slot];     // where the next smaller position goes
    std::int32_t* larger = &son_[2 * slot + 1];  // where the next larger position goes
    std::size_t len_smaller = 0;
    std::size_t len_larger = 0;
    std::size_t best = kMinMatch - 1;
    for (;;) {
      const auto delta = pos - static_cast<std::size_t>(candidate);
      if (candidate < 0 || delta >= kCycle || cut-- == 0) {
        *smaller = *larger = kEmpty;
        return;
      }
      std::int32_t* pair = &son_[2 * (static_cast<std::size_t>(candidate) % kCycle)];
      const std::uint8_t* there = cur - delta;
      std::size_t len = std::min(len_smaller, len_larger);
      while (len < limit && there[len] == cur[len]) ++len;
      if (len > best) {
        best = len;
        out.push_back({len, delta});
      }
      if (len == limit) {  // equal as far as we look: take over its children
        *smaller = pair[0];
        *larger = pair[1];
        return;
      }
      if (there[len] < cur[len]) {
        *smaller = candidate;
        smaller = &pair[1];
        candidate = *smaller;
        len_smaller = len;
      } else {
        *larger = candidate;
        larger = &pair[0];
        candidate = *larger;
        len_larger = len;
      }
    }
  }

  static constexpr std::int32_t kEmpty = -1;
  static constexpr std::size_t kCycle = kLh5Window;  // distances up to 8191

  std::span<const std::uint8_t> data_;
  std::vector<std::int32_t> head_;
  std::vector<std::int32_t> son_;
};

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
// dynamic programming over positions).
std::vector<Lh5Code> OptimalCodes(std::span<const std::uint8_t> data, const MatcherSettings& settings,
                                  const CostModel& model) {
  const std::size_t n = data.size();
  constexpr std::uint32_t kUnreached = UINT32_MAX;
  std::vector<std::uint32_t> price(n + 1, kUnreached);
  std::vector<Lh5Code> step(n + 1, Lh5Code{0, 0});
  price[0] = 0;
  BinaryTrees trees(data);
  std::vector<HashChains::Match> candidates;
  std::size_t decided_until = 0;  // positions inside a long match are not weighed
  for (std::size_t i = 0; i < n; ++i) {
    // Inside a long match a position is neither weighed nor kept as a candidate.
    if (i < decided_until || price[i] == kUnreached) continue;
    trees.Insert(i, settings.optimal_chain, settings.optimal_take_length, candidates);
    const std::uint32_t here = price[i];
    if (const std::uint32_t p = here + model.Literal(data[i]); p < price[i + 1]) {
      price[i + 1] = p;
      step[i + 1] = Literal(data[i]);
    }
    std::size_t shorter = kMinMatch - 1;
    for (const HashChains::Match& m : candidates) {
      const std::uint32_t base = here + model.Distance(m.distance);
      auto offer = [&](std::size_t len) {
        if (const std::uint32_t p = base + model.Length(len); p < price[i + len]) {
          price[i + len] = p;
          step[i + len] = Match(len, m.distance);
        }
      };
      const std::size_t last_each = std::min(m.length, settings.optimal_all_lengths);
      for (std::size_t len = shorter + 1; len <= last_each; ++len) offer(len);
      if (m.length > std::max(last_each, shorter)) offer(m.length);
      shorter = m.length;
    }
    if (shorter >= settings.optimal_take_length) decided_until = i + shorter;
  }
  std::vector<Lh5Code> codes;
  for (std::size_t pos = n; pos > 0;) {
    const Lh5Code code = step[pos];
    codes.push_back(code);
    pos -= code.symbol < 256 ? 1 : code.symbol - 256 + kMinMatch;
  }
  std::reverse(codes.begin(), codes.end());
  return codes;
}

}  // namespace

std::vector<Lh5Code> FindLh5Codes(std::span<const std::uint8_t> data, const MatcherSettings& settings) {
  if (settings.parse == MatcherSettings::Parse::kLazy) return LazyCodes(data, settings);
  // The first costs come from a plain lazy parse of the start of the data.
  const std::span<const std::uint8_t> start = data.first(std::min(data.size(), kCostSample));
  std::vector<Lh5Code> sample = LazyCodes(start, settings);
  const CostModel model(sample);
  // Data that hardly shrinks (pictures, archives) gains nothing from weighing.
  if (model.Estimate(sample) * 100 >= start.size() * 16 * 8 * kHardlyShrinks) {
    return start.size() == data.size() ? sample : LazyCodes(data, settings);
  }
  std::vector<Lh5Code> codes = OptimalCodes(data, settings, model);
  for (int round = 1; round < settings.optimal_rounds; ++round) codes = OptimalCodes(data, settings, CostModel(codes));
  return codes;
}

namespace {

std::vector<Lh5Code> LazyCodes(std::span<const std::uint8_t> data, const MatcherSettings& settings) {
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

}  // namespace

}  // namespace tessaline::archive
