// The building blocks of the -lh5- writer: CRC-16, length-limited Huffman
// codes and the block rules strict readers enforce.

#include <cmath>
#include <numeric>

#include <gtest/gtest.h>

#include "archive/huffman_lengths.h"
#include "archive/lh5_encoder.h"
#include "archive/lha_crc16.h"
#include "archive/lha_reader.h"
#include "archive/lha_writer.h"
#include "archive_test_support.h"

namespace tessaline::test {
namespace {

using archive::LhaCrc16;

// The empty input giving 0 shows the CRC starts from zero; the last vector and the file check
// match the hello.txt and exact8192.txt CRCs the fixture listings expect.
TEST(LhaCrc16, MatchesPublishedVectors) {
  const struct {
    std::string input;
    std::uint16_t crc;
  } cases[] = {{"", 0x0000}, {"A", 0x30C0}, {"123456789", 0xBB3D}, {"hello hello hello hello\n", 0x4E51}};
  for (const auto& c : cases) EXPECT_EQ(LhaCrc16(ToBytes(c.input)), c.crc) << c.input;
  EXPECT_EQ(LhaCrc16(ReadBytes(FixtureDir() / "inputs/exact8192.txt")), 0x566A);
}

// The second argument seeds the CRC with an earlier result: the last five bytes seeded with the
// CRC of the first four give the CRC of all nine, so data can be checksummed in pieces.
TEST(LhaCrc16, ContinuesAcrossPieces) {
  const Bytes all = ToBytes("123456789");
  const std::span<const std::uint8_t> span(all);
  EXPECT_EQ(LhaCrc16(span.subspan(4), LhaCrc16(span.first(4))), 0xBB3D);
}

// Sums 2^-len over the used symbols; exactly 1.0 means a complete prefix code with no unused code,
// e.g. lengths {1, 2, 2} give 0.5 + 0.25 + 0.25.
double KraftSum(const std::vector<std::uint8_t>& lengths) {
  double sum = 0;
  for (auto len : lengths)
    if (len != 0) sum += std::ldexp(1.0, -len);
  return sum;
}

TEST(LimitedHuffmanLengths, KeepsCodesCompleteAndWithinTheLimit) {
  // Fibonacci weights give a tree 30 levels deep without the limit.
  std::vector<std::uint32_t> fibonacci(30);
  fibonacci[0] = fibonacci[1] = 1;
  for (std::size_t i = 2; i < fibonacci.size(); ++i) fibonacci[i] = fibonacci[i - 1] + fibonacci[i - 2];
  // Beyond the deep Fibonacci case: unused symbols between used ones, the smallest two-symbol
  // table, and seven equal weights that cannot all share one length.
  const std::vector<std::vector<std::uint32_t>> cases = {fibonacci, {5, 0, 1, 0, 9}, {1, 1}, {3, 3, 3, 3, 3, 3, 3}};
  for (const auto& freq : cases) {
    const auto lengths = archive::LimitedHuffmanLengths(freq, 16);
    for (std::size_t s = 0; s < freq.size(); ++s) {
      // A symbol gets a length exactly when it occurs, so unused symbols take no code space.
      EXPECT_EQ(lengths[s] == 0, freq[s] == 0);
      EXPECT_LE(lengths[s], 16);
    }
    EXPECT_DOUBLE_EQ(KraftSum(lengths), 1.0);
  }
}

TEST(LimitedHuffmanLengths, LeavesSingleSymbolTablesToTheShortForm) {
  const std::vector<std::uint32_t> one = {0, 0, 7, 0};
  // With one used symbol no lengths are returned at all, leaving that table to the short form.
  EXPECT_EQ(archive::LimitedHuffmanLengths(one, 16), std::vector<std::uint8_t>(4, 0));
}

// Trace: symbol 5 has the only length-2 code, 00; length-3 codes start at (00 + 1) << 1 = 010 and
// go to symbols 0 to 4 in order; length 4 starts at (110 + 1) << 1 = 1110 for symbols 6 and 7.
TEST(CanonicalCodes, OrdersByLengthThenSymbol) {
  const std::vector<std::uint8_t> lengths = {3, 3, 3, 3, 3, 2, 4, 4};
  const std::vector<std::uint16_t> expected = {0b010, 0b011, 0b100, 0b101, 0b110, 0b00, 0b1110, 0b1111};
  EXPECT_EQ(archive::CanonicalCodes(lengths), expected);
}

// Our reader (lhasa underneath) gives back exactly the bytes we packed.
Bytes RoundTrip(const Bytes& data, const archive::Lh5Settings& settings = {}) {
  const Bytes archive = ArchiveOf({archive::LhaMemberBytes({"x.bin", data, 0}, settings)});
  archive::LhaArchiveReader reader(archive, "x.lzh");
  const auto member = reader.Next();
  // With no member an empty result comes back, which fails the comparison for any non-empty input.
  if (!member) return {};
  return reader.ReadData();
}

TEST(Lh5Encoder, RoundTripsDataOfEveryShape) {
  Bytes zeros_then_text(70000, 0);
  const Bytes text = PseudoText(30000, 3);
  zeros_then_text.insert(zeros_then_text.end(), text.begin(), text.end());
  const std::vector<std::pair<std::string, Bytes>> cases = {{"one byte", ToBytes("A")},
                                                            {"short run", ToBytes("AAAA")},
                                                            {"text", PseudoText(300000, 1)},
                                                            {"random", RandomBytes(40000, 2)},
                                                            {"zeros", Bytes(300000, 0)},
                                                            {"zeros then text", zeros_then_text},
                                                            {"three-byte words", [] {
                                                               // matches of three bytes, rarely of four
                                                               const Bytes words = RandomBytes(3 * 64, 5);
                                                               // Each of the 30000 picks selects one of 64 random
                                                               // three-byte words at offset pick % 64 * 3, e.g.
                                                               // pick 130 gives word 2 at offset 6.
                                                               const Bytes picks = RandomBytes(30000, 6);
                                                               Bytes b;
                                                               for (std::uint8_t pick : picks)
                                                                 b.insert(b.end(), words.begin() + pick % 64 * 3,
                                                                          words.begin() + pick % 64 * 3 + 3);
                                                               return b;
                                                             }()},
                                                            {"all byte values", [] {
                                                               // The int counter is truncated into bytes, so the
                                                               // 10240 bytes cycle 0 to 255 forty times.
                                                               Bytes b(256 * 40);
                                                               std::iota(b.begin(), b.end(), 0);
                                                               return b;
                                                             }()}};
  for (const auto& [name, data] : cases) EXPECT_EQ(RoundTrip(data), data) << name;
}

TEST(Lh5Encoder, RoundTripsWithEveryParseAndSmallBlocks) {
  const Bytes text = PseudoText(100000, 9);
  for (auto parse : {archive::MatcherSettings::Parse::kLazy, archive::MatcherSettings::Parse::kOptimal}) {
    archive::Lh5Settings settings;
    settings.matcher.parse = parse;
    // Blocks of 300 codes and chains of 4 force many block boundaries and short match searches;
    // the second run keeps these chain limits and adds two optimal rounds with large blocks.
    settings.block_codes = 300;
    settings.matcher.max_chain = 4;
    settings.matcher.optimal_chain = 2;
    EXPECT_EQ(RoundTrip(text, settings), text);
    settings.matcher.optimal_rounds = 2;
    settings.block_codes = 16384;
    EXPECT_EQ(RoundTrip(text, settings), text);
  }
}

TEST(Lh5Encoder, TheCostDrivenParseIsSmallerOnText) {
  const Bytes text = PseudoText(200000, 10);
  archive::Lh5Settings lazy;
  lazy.matcher.parse = archive::MatcherSettings::Parse::kLazy;
  const auto lazy_stream = archive::CompressLh5(text, lazy);
  // Default settings must give a strictly smaller stream than the lazy parse on the same text.
  const auto optimal_stream = archive::CompressLh5(text);
  ASSERT_TRUE(lazy_stream && optimal_stream);
  EXPECT_LT(optimal_stream->bytes.size(), lazy_stream->bytes.size());
}

TEST(Lh5Encoder, StoresWhatDoesNotShrinkOrIsTooShort) {
  // An empty optional means the member is stored instead: empty input, a single byte, and random
  // data that does not shrink.
  EXPECT_FALSE(archive::CompressLh5(Bytes{}));
  EXPECT_FALSE(archive::CompressLh5(ToBytes("A")));  // a one-code stream would be shorter than 8 bytes
  EXPECT_FALSE(archive::CompressLh5(RandomBytes(5000, 4)));
  EXPECT_TRUE(archive::CompressLh5(PseudoText(5000, 4)));
}

TEST(Lh5Encoder, NoBlockStartsInTheLastEightBytes) {
  // Zero runs end in a block of cheap matches; with small blocks the last
  // block would be a few bits long unless folded into the one before.
  for (std::size_t size : {20000U, 70000U, 131072U, 300001U}) {
    // 4000 bytes of text padded with zeros to each size, including 2^17 and an odd length, so the
    // data ends in a long zero run.
    Bytes data = PseudoText(4000, 5);
    data.resize(size, 0);
    for (std::size_t block : {64U, 1000U, 16384U}) {
      archive::Lh5Settings settings;
      settings.block_codes = block;
      const auto stream = archive::CompressLh5(data, settings);
      ASSERT_TRUE(stream);
      // From the start of the last block to the end of the stream there must be at least 64 bits,
      // the eight bytes of the test name.
      EXPECT_GE(stream->bytes.size() * 8, stream->block_start_bits.back() + 64) << size << "/" << block;
      EXPECT_EQ(RoundTrip(data, settings), data) << size << "/" << block;
    }
  }
}

TEST(Lh5Encoder, BlockPlanReportsWhereBlocksStart) {
  const Bytes data(20000, 0);  // a literal, then matches whose blocks need only single-symbol tables
  const auto codes = archive::FindLh5Codes(data);
  ASSERT_GE(codes.size(), 3U);
  // Block sizes in codes: all codes but the last in the first block, then a single code in the
  // second; the counts add up to codes.size().
  const std::size_t plan[] = {codes.size() - 1, 1};
  const archive::Lh5Stream stream = archive::EncodeLh5Blocks(codes, plan);
  ASSERT_EQ(stream.block_start_bits.size(), 2U);
  EXPECT_EQ(stream.block_start_bits[0], 0U);
  // A one-code last block is far shorter than 64 bits: exactly what the
  // packer must never emit.
  EXPECT_LT(stream.bytes.size() * 8 - stream.block_start_bits[1], 64U);
}

}  // namespace
}  // namespace tessaline::test
