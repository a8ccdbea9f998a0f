/*
 * Encodes matcher codes as an -lh5- bit stream written high bit first. Each block counts its
 * symbol frequencies and derives limited Huffman lengths. It then writes the T table (for tokens
 * of the C lengths), the C table, the P table and finally the codes. CompressLh5 plans equal
 * blocks and re-encodes while the last block starts too close to the end. It returns nothing when
 * the result is still unsafe or not smaller than the input.
 */
#include "archive/lh5_encoder.h"

#include <algorithm>
#include <bit>

#include "archive/huffman_lengths.h"

namespace tessaline::archive {
namespace {

constexpr std::size_t kNc = 510;  // literal and length symbols
constexpr std::size_t kNt = 19;   // code-length symbols
constexpr std::size_t kNp = 14;   // distance classes of an 8 KiB window
constexpr int kTBits = 5;
constexpr int kCBits = 9;
constexpr int kPBits = 4;
constexpr int kMaxCodeLength = 16;
constexpr std::size_t kMaxBlockCodes = 65535;
constexpr std::size_t kMinTailBits = 64;

class BitWriter {
 public:
  void Put(std::uint32_t value, int count) {
    if (count == 0) return;
    // Bits already written out are shifted off the top of the 64-bit register, and only the
    // pending low bits matter.
    acc_ = (acc_ << count) | (value & ((std::uint64_t{1} << count) - 1));
    pending_ += count;
    bits_ += static_cast<std::size_t>(count);
    while (pending_ >= 8) {
      pending_ -= 8;
      bytes_.push_back(static_cast<std::uint8_t>(acc_ >> pending_));
    }
  }
  std::size_t bits() const { return bits_; }
  std::vector<std::uint8_t> Finish() {
    // The final partial byte is padded with zero bits on the right.
    if (pending_ > 0) bytes_.push_back(static_cast<std::uint8_t>(acc_ << (8 - pending_)));
    pending_ = 0;
    return std::move(bytes_);
  }

 private:
  std::vector<std::uint8_t> bytes_;
  std::uint64_t acc_ = 0;
  int pending_ = 0;
  std::size_t bits_ = 0;
};

// Position class: 0 for p=0, otherwise the bit width of p. For example, p=5 (101) is class 3.
unsigned DistanceClass(unsigned p) { return p == 0 ? 0 : static_cast<unsigned>(std::bit_width(p)); }

std::size_t UsedCount(std::span<const std::uint32_t> freq) {
  return static_cast<std::size_t>(std::count_if(freq.begin(), freq.end(), [](std::uint32_t f) { return f != 0; }));
}
std::size_t FirstUsed(std::span<const std::uint32_t> freq) {
  return static_cast<std::size_t>(std::find_if(freq.begin(), freq.end(), [](std::uint32_t f) { return f != 0; }) -
                                  freq.begin());
}
// Trailing zero lengths are not written, so the stored count stops at the last nonzero length.
std::size_t TableCount(std::span<const std::uint8_t> lengths) {
  std::size_t n = lengths.size();
  while (n > 0 && lengths[n - 1] == 0) --n;
  return n;
}

// A length in the 3-bit form with its unary extension for lengths of 7 and more.
void PutLength(BitWriter& out, unsigned length) {
  // Lengths 0 to 6 take three bits; 9 is written as 111, then 1, 1, then a closing 0.
  if (length <= 6) {
    out.Put(length, 3);
    return;
  }
  out.Put(7, 3);
  for (unsigned i = 7; i < length; ++i) out.Put(1, 1);
  out.Put(0, 1);
}

// One code-length symbol of the C table and its extra bits.
struct TToken {
  std::uint8_t symbol;
  std::uint16_t extra;
};

// A nonzero length L becomes token L+2. A zero run of 1 or 2 becomes plain zeros, and 3 to 18
// becomes symbol 1 with run−3 in 4 bits. A run of 19 becomes a zero plus symbol 1 with 15. A run
// of 20 or more becomes symbol 2 with run−20 in 9 bits.
std::vector<TToken> CLengthTokens(std::span<const std::uint8_t> c_lengths, std::size_t n) {
  std::vector<TToken> tokens;
  for (std::size_t i = 0; i < n;) {
    if (c_lengths[i] != 0) {
      tokens.push_back({static_cast<std::uint8_t>(c_lengths[i] + 2), 0});
      ++i;
      continue;
    }
    std::size_t run = 0;
    while (i + run < n && c_lengths[i + run] == 0) ++run;
    i += run;
    if (run <= 2) {
      for (std::size_t k = 0; k < run; ++k) tokens.push_back({0, 0});
    } else if (run <= 18) {
      tokens.push_back({1, static_cast<std::uint16_t>(run - 3)});
    } else if (run == 19) {
      tokens.push_back({0, 0});
      tokens.push_back({1, 15});
    } else {
      tokens.push_back({2, static_cast<std::uint16_t>(run - 20)});
    }
  }
  return tokens;
}

void WriteTTable(BitWriter& out, std::span<const std::uint8_t> t_lengths) {
  const std::size_t n = TableCount(t_lengths);
  out.Put(static_cast<std::uint32_t>(n), kTBits);
  for (std::size_t i = 0; i < n; ++i) {
    PutLength(out, t_lengths[i]);
    // After the third T length, a 2-bit count (0 to 3) of the zero lengths that follow is written
    // and those entries are skipped. The skip stops at n.
    if (i == 2) {
      std::size_t skip = 0;
      while (skip < 3 && 3 + skip < n && t_lengths[3 + skip] == 0) ++skip;
      out.Put(static_cast<std::uint32_t>(skip), 2);
      i += skip;
    }
  }
}

void WriteBlock(BitWriter& out, std::span<const Lh5Code> codes) {
  std::vector<std::uint32_t> c_freq(kNc, 0);
  std::vector<std::uint32_t> p_freq(kNp, 0);
  for (const Lh5Code& code : codes) {
    ++c_freq[code.symbol];
    if (code.symbol >= 256) ++p_freq[DistanceClass(code.distance - 1U)];
  }
  // The block header holds the code count in 16 bits, hence the 65535 cap.
  out.Put(static_cast<std::uint32_t>(codes.size()), 16);

  const std::vector<std::uint8_t> c_lengths = LimitedHuffmanLengths(c_freq, kMaxCodeLength);
  // Short form for a single C symbol: a zero T count, a filler, a zero C count, then the symbol.
  // All C lengths stay 0, so each code of the block is then written with zero bits.
  if (UsedCount(c_freq) == 1) {
    out.Put(0, kTBits);
    out.Put(0, kTBits);
    out.Put(0, kCBits);
    out.Put(static_cast<std::uint32_t>(FirstUsed(c_freq)), kCBits);
  } else {
    const std::size_t c_count = TableCount(c_lengths);
    const std::vector<TToken> tokens = CLengthTokens(c_lengths, c_count);
    std::vector<std::uint32_t> t_freq(kNt, 0);
    for (const TToken& t : tokens) ++t_freq[t.symbol];
    const std::vector<std::uint8_t> t_lengths = LimitedHuffmanLengths(t_freq, kMaxCodeLength);
    const std::vector<std::uint16_t> t_codes = CanonicalCodes(t_lengths);
    // A single used T symbol likewise takes the short form; its length is 0, so only the extra
    // bits of the tokens are written.
    if (UsedCount(t_freq) == 1) {
      out.Put(0, kTBits);
      out.Put(static_cast<std::uint32_t>(FirstUsed(t_freq)), kTBits);
    } else {
      WriteTTable(out, t_lengths);
    }
    out.Put(static_cast<std::uint32_t>(c_count), kCBits);
    for (const TToken& t : tokens) {
      out.Put(t_codes[t.symbol], t_lengths[t.symbol]);
      if (t.symbol == 1) out.Put(t.extra, 4);
      if (t.symbol == 2) out.Put(t.extra, 9);
    }
  }

  const std::vector<std::uint8_t> p_lengths = LimitedHuffmanLengths(p_freq, kMaxCodeLength);
  const std::size_t p_used = UsedCount(p_freq);
  // A block of literals only uses no P class, and the short form then names class 0.
  if (p_used <= 1) {
    out.Put(0, kPBits);
    out.Put(p_used == 0 ? 0 : static_cast<std::uint32_t>(FirstUsed(p_freq)), kPBits);
  } else {
    const std::size_t p_count = TableCount(p_lengths);
    out.Put(static_cast<std::uint32_t>(p_count), kPBits);
    for (std::size_t i = 0; i < p_count; ++i) PutLength(out, p_lengths[i]);
  }

  const std::vector<std::uint16_t> c_codes = CanonicalCodes(c_lengths);
  const std::vector<std::uint16_t> p_codes = CanonicalCodes(p_lengths);
  for (const Lh5Code& code : codes) {
    out.Put(c_codes[code.symbol], c_lengths[code.symbol]);
    if (code.symbol < 256) continue;
    const unsigned p = code.distance - 1U;
    const unsigned cls = DistanceClass(p);
    out.Put(p_codes[cls], p_lengths[cls]);
    // The extra bits are the cls−1 bits of p below its top bit. For example, distance 6 gives p 5,
    // class 3 and the extra bits 01.
    if (cls >= 2) out.Put(p, static_cast<int>(cls - 1));
  }
}

// For example, 40000 codes at 16384 per block give the plan 16384, 16384, 7232.
std::vector<std::size_t> EvenPlan(std::size_t total, std::size_t per_block) {
  std::vector<std::size_t> plan;
  for (std::size_t done = 0; done < total; done += per_block) plan.push_back(std::min(per_block, total - done));
  return plan;
}

// Safe when at least 64 bits, padding included, follow the start of the last block. The check
// needs at least one block.
bool TailIsSafe(const Lh5Stream& stream) {
  return stream.bytes.size() * 8 >= stream.block_start_bits.back() + kMinTailBits;
}

}  // namespace

Lh5Stream EncodeLh5Blocks(std::span<const Lh5Code> codes, std::span<const std::size_t> block_counts) {
  BitWriter out;
  Lh5Stream stream;
  std::size_t next = 0;
  for (std::size_t count : block_counts) {
    // Each start offset is recorded before its block is written, which lets TailIsSafe measure
    // from the last one.
    stream.block_start_bits.push_back(out.bits());
    WriteBlock(out, codes.subspan(next, count));
    next += count;
  }
  stream.bytes = out.Finish();
  return stream;
}

std::optional<Lh5Stream> CompressLh5(std::span<const std::uint8_t> data, const Lh5Settings& settings) {
  if (data.empty()) return std::nullopt;
  const std::vector<Lh5Code> codes = FindLh5Codes(data, settings.matcher);
  const std::size_t per_block = std::clamp<std::size_t>(settings.block_codes, 1, kMaxBlockCodes);
  std::vector<std::size_t> plan = EvenPlan(codes.size(), per_block);
  Lh5Stream stream = EncodeLh5Blocks(codes, plan);
  // For example, the plan 16384, 16384, 10 first becomes 16384, 16394, then one block of 32778.
  // The plan 65535, 10 cannot be joined and is split into 32772 and 32773.
  while (!TailIsSafe(stream) && plan.size() >= 2) {
    // Fold the short last block into the one before it, or share the two
    // blocks' codes out evenly when one block cannot hold them all.
    const std::size_t joined = plan[plan.size() - 2] + plan.back();
    plan.pop_back();
    plan.pop_back();
    const bool fits = joined <= kMaxBlockCodes;
    if (fits) {
      plan.push_back(joined);
    } else {
      plan.push_back(joined / 2);
      plan.push_back(joined - joined / 2);
    }
    stream = EncodeLh5Blocks(codes, plan);
    // An even split ends the loop, and the final check below decides whether the result is kept.
    if (!fits) break;
  }
  // Streams that stay short at their tail (tiny inputs, or long runs whose
  // codes take no bits) are stored instead: every reader accepts -lh0-.
  if (!TailIsSafe(stream) || stream.bytes.size() >= data.size()) return std::nullopt;
  return stream;
}

}  // namespace tessaline::archive
