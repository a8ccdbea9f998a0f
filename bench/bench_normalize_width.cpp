// NormalizeWidth runs on every exit from an edited control. Its throughput is
// reported as a ratio to a memcpy of the same bytes, timed in the same run.
#include <chrono>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "common/text_width.h"

namespace {

// 2000 bytes mixing ASCII, full-width letters and digits, kanji, kana and
// half-width katakana with sound marks.
std::string MixedText() {
  const std::vector<std::string> pieces = {
      "abc 123 ",
      "\x82\x60\x82\x61\x82\x4F",      // ＡＢ０
      "\x8A\xBF\x8E\x9A",              // 漢字
      "\x82\xA0\x82\xA2",              // あい
      "\xB6\xDE\xCA\xDF\xC3\xBD\xC4",  // ｶﾞﾊﾟﾃｽﾄ
      "\x81\x40\x81\x69\x81\x6A",      // 　（）
  };
  std::mt19937 rng(7);
  std::string text;
  for (;;) {
    const std::string& piece = pieces[rng() % pieces.size()];
    if (text.size() + piece.size() > 2000) break;
    text += piece;
  }
  text.append(2000 - text.size(), 'x');
  return text;
}

// Bytes per second of memcpy over `text`, measured over about 20 ms.
double MemcpyBytesPerSecond(const std::string& text) {
  std::string out(text.size(), '\0');
  const auto start = std::chrono::steady_clock::now();
  std::int64_t rounds = 0;
  std::chrono::duration<double> elapsed{};
  do {
    for (int i = 0; i < 1000; ++i, ++rounds) {
      std::memcpy(out.data(), text.data(), text.size());
      benchmark::DoNotOptimize(out.data());
      benchmark::ClobberMemory();
    }
    elapsed = std::chrono::steady_clock::now() - start;
  } while (elapsed.count() < 0.02);
  return static_cast<double>(rounds) * static_cast<double>(text.size()) / elapsed.count();
}

void BM_NormalizeWidth(benchmark::State& state) {
  const std::string text = MixedText();
  const double memcpyRate = MemcpyBytesPerSecond(text);
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) benchmark::DoNotOptimize(tessaline::NormalizeWidth(text));
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  const double bytes = static_cast<double>(state.iterations()) * static_cast<double>(text.size());
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
  state.counters["memcpy_MBps"] = memcpyRate / 1e6;
  state.counters["ratio_to_memcpy"] = bytes / elapsed.count() / memcpyRate;
}
BENCHMARK(BM_NormalizeWidth);

}  // namespace
