// Reading and writing a 10,000-row table of the NT_TBL_DETAIL layout, as
// throughput and as a ratio to copying the same bytes in the same run.
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "cds/cds_file.h"
#include "common/atomic_file.h"
#include "dossier/testing/store_generator.h"

namespace {

using namespace tessaline::store;

// Builds a 10,000-row NT_TBL_DETAIL packet once per process from a generator seeded with 5, so
// every run measures the same rows; DetailBytes is its encoding. Each benchmark first measures a
// reference rate for plainly copying or writing those bytes. It then times its own loop with
// steady_clock and passes both figures to Report for the throughput and ratio counters.
const CdsPacket& DetailPacket() {
  static const CdsPacket packet = [] {
    CdsPacket p;
    const TableSchema& schema = SchemaOf("NT_TBL_DETAIL");
    p.fields = schema.fields;
    std::mt19937 rng(5);
    for (int i = 1; i <= 10000; ++i) p.rows.push_back(CdsRow{0, {}, testing::GenerateRow(schema, i, 1, rng)});
    return p;
  }();
  return packet;
}

const std::string& DetailBytes() {
  // Throughput is counted in these encoded bytes by every benchmark, including encode, whose input
  // is the packet.
  static const std::string bytes = EncodeCdsPacket(DetailPacket());
  return bytes;
}

double MemcpyBytesPerSecond(const std::string& bytes) {
  std::string out(bytes.size(), '\0');
  const auto start = std::chrono::steady_clock::now();
  std::int64_t rounds = 0;
  std::chrono::duration<double> elapsed{};
  // Repeats for at least 0.05 s, so a rate is taken over many rounds: 200 rounds of 1,000,000
  // bytes in 0.05 s give 4e9 bytes per second.
  do {
    std::memcpy(out.data(), bytes.data(), bytes.size());
    // DoNotOptimize and ClobberMemory keep the compiler from dropping the copy as having no
    // effect.
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
    ++rounds;
    elapsed = std::chrono::steady_clock::now() - start;
  } while (elapsed.count() < 0.05);
  return static_cast<double>(rounds) * static_cast<double>(bytes.size()) / elapsed.count();
}

void Report(benchmark::State& state, double seconds, double referenceBytesPerSecond, const char* reference) {
  // For example, 20 iterations of 2,000,000 bytes in 0.5 s give MBps 80, and against a memcpy rate
  // of 8,000 MB/s the ratio is 0.01.
  const double bytes = static_cast<double>(state.iterations()) * static_cast<double>(DetailBytes().size());
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
  state.counters["MBps"] = bytes / seconds / 1e6;
  state.counters[std::string(reference) + "_MBps"] = referenceBytesPerSecond / 1e6;
  state.counters[std::string("ratio_to_") + reference] = bytes / seconds / referenceBytesPerSecond;
  state.counters["file_MB"] = static_cast<double>(DetailBytes().size()) / 1e6;
}

void BM_CdsDecode(benchmark::State& state) {
  const std::string& bytes = DetailBytes();
  const double reference = MemcpyBytesPerSecond(bytes);
  // The reference is measured before this clock starts, so its rounds stay out of the span, which
  // covers the whole state loop.
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) benchmark::DoNotOptimize(DecodeCdsPacket(bytes));
  Report(state, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), reference, "memcpy");
}
BENCHMARK(BM_CdsDecode)->Unit(benchmark::kMillisecond);

void BM_CdsEncode(benchmark::State& state) {
  const CdsPacket& packet = DetailPacket();
  // Encoding is compared with copying its output, the encoded bytes.
  const double reference = MemcpyBytesPerSecond(DetailBytes());
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) benchmark::DoNotOptimize(EncodeCdsPacket(packet));
  Report(state, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), reference, "memcpy");
}
BENCHMARK(BM_CdsEncode)->Unit(benchmark::kMillisecond);

// Whole files: reading a table file against copying it (both from the page
// cache), writing one crash-safely against writing and flushing its bytes.
std::filesystem::path BenchFolder() {
  static const std::filesystem::path folder = [] {
    // The process id gives each running process its own folder; the table file is written there
    // only once.
    auto path = std::filesystem::temp_directory_path() / ("tessaline-bench-cds-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
    WriteFileAtomically(path / "NT_TBL_DETAIL.cds", DetailBytes());
    return path;
  }();
  return folder;
}

double FileCopyBytesPerSecond(const std::filesystem::path& from, const std::filesystem::path& to) {
  const auto start = std::chrono::steady_clock::now();
  std::int64_t rounds = 0;
  std::chrono::duration<double> elapsed{};
  do {
    // overwrite_existing lets each round replace the copy left by the round before.
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
    ++rounds;
    elapsed = std::chrono::steady_clock::now() - start;
  } while (elapsed.count() < 0.05);
  // The encoded size is also the file's size, since BenchFolder wrote exactly those bytes.
  return static_cast<double>(rounds) * static_cast<double>(DetailBytes().size()) / elapsed.count();
}

void BM_CdsReadFile(benchmark::State& state) {
  const auto folder = BenchFolder();
  const double reference = FileCopyBytesPerSecond(folder / "NT_TBL_DETAIL.cds", folder / "copy.cds");
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) benchmark::DoNotOptimize(ReadCdsFile(folder / "NT_TBL_DETAIL.cds"));
  Report(state, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), reference,
         "file_copy");
}
BENCHMARK(BM_CdsReadFile)->Unit(benchmark::kMillisecond);

void BM_CdsWriteFile(benchmark::State& state) {
  const auto folder = BenchFolder();
  // The reference writes the same bytes with the same flush and rename.
  const auto start0 = std::chrono::steady_clock::now();
  std::int64_t rounds = 0;
  std::chrono::duration<double> elapsed{};
  do {
    WriteFileAtomically(folder / "plain.cds", DetailBytes());
    ++rounds;
    elapsed = std::chrono::steady_clock::now() - start0;
  } while (elapsed.count() < 0.05);
  const double reference = static_cast<double>(rounds) * static_cast<double>(DetailBytes().size()) / elapsed.count();
  const auto start = std::chrono::steady_clock::now();
  // WriteCdsFile starts from the packet, so its time includes encoding, while the reference writes
  // bytes that are already encoded.
  for (auto _ : state) WriteCdsFile(folder / "written.cds", DetailPacket());
  Report(state, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), reference,
         "flushed_write");
}
BENCHMARK(BM_CdsWriteFile)->Unit(benchmark::kMillisecond);

}  // namespace
