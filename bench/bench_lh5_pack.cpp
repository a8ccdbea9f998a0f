// -lh5- packing of the files a submission archive holds (Japanese text,
// table files, JPEG pictures), against zlib at level 9 (the settings of
// gzip -9) on the same bytes in the same run. Counters: size_ratio = our
// bytes / gzip -9 bytes, speed_ratio = our throughput / gzip -9 throughput.
// Where the jlha command is installed, it packs the same files once (-lh5-,
// level-2 headers, a whole program start as a user waits for it):
// jlha_size_ratio = our bytes / its member bytes, jlha_speed_ratio = its
// time / our time for the same files.

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>
#include <unistd.h>
#include <zlib.h>

#include <benchmark/benchmark.h>

#include "archive/lh5_encoder.h"
#include "archive/lha_reader.h"
#include "common/cp932_codec.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

Bytes ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  // Reads the whole file as binary; a file that cannot be opened yields an empty vector, because
  // the stream iterator starts at its end. The extra parentheses around the first iterator keep
  // this from parsing as a function declaration.
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Dossier-like prose: technical phrases, particles and punctuation in CP932.
Bytes JapaneseText(std::size_t size) {
  // The phrases are written in UTF-8 and converted to CP932 in one piece below; "\r\n" among them
  // gives the text line breaks of the kind CP932 text files use.
  static const char* const kPhrases[] = {"本工法は",
                                         "従来工法と比較して",
                                         "施工性が向上し",
                                         "工期の短縮が図れる。",
                                         "コンクリート構造物の",
                                         "表面保護工として",
                                         "鋼橋の塗装塗替え工事において",
                                         "ライフサイクルコストを",
                                         "約２０％縮減できる。",
                                         "品質管理が容易であり",
                                         "騒音・振動の低減に",
                                         "効果がある。",
                                         "国土交通省の",
                                         "直轄工事での",
                                         "施工実績は",
                                         "平成２８年度から",
                                         "令和５年度までに",
                                         "１２件である。",
                                         "材料費",
                                         "労務費",
                                         "機械経費",
                                         "合計",
                                         "（ｍ２当たり）",
                                         "ソフトウェアにより",
                                         "予定数量を",
                                         "十分な能力を有する",
                                         "\r\n",
                                         "、",
                                         "。",
                                         "・",
                                         "適用条件：",
                                         "留意事項：",
                                         "特許第１２３４５６７号",
                                         "ＮＥＴＩＳ登録"};
  // A fixed seed builds the same bytes on every run, so sizes and ratios can be compared between
  // runs.
  std::mt19937 random(2024);
  // Twice the target size in UTF-8 leaves enough after conversion: a three-byte UTF-8 Japanese
  // character becomes two CP932 bytes, so 2 × size UTF-8 bytes still give more than `size` CP932
  // bytes and the resize below only cuts.
  std::string utf8;
  while (utf8.size() < size * 2) utf8 += kPhrases[random() % std::size(kPhrases)];
  std::string sj = tessaline::Utf8ToCp932(utf8).bytes;
  // Cut to exactly `size` bytes, which can end in the middle of a two-byte character.
  sj.resize(size);
  return Bytes(sj.begin(), sj.end());
}

// Kind 0 is generated text plus a text fixture, 1 is every .cds file in the table fixtures folder
// (in whatever order the directory lists them), and anything else is the single JPEG. A missing
// folder makes the directory iterator throw.
std::vector<Bytes> Corpus(int kind) {
  const fs::path shared = TESSALINE_SHARED_DIR;
  std::vector<Bytes> files;
  if (kind == 0) {
    files.push_back(JapaneseText(256 * 1024));
    files.push_back(ReadFile(shared / "fixtures/lha/inputs/text200k.txt"));
  } else if (kind == 1) {
    for (const auto& entry : fs::directory_iterator(shared / "fixtures/cds/real"))
      if (entry.path().extension() == ".cds") files.push_back(ReadFile(entry.path()));
  } else {
    files.push_back(ReadFile(shared / "fixtures/lha/inputs/photo.jpg"));
  }
  return files;
}

std::size_t Gzip9(const Bytes& data) {
  z_stream z{};
  // windowBits 15 + 16 asks zlib for a gzip header and trailer instead of the zlib wrapper, so the
  // count matches a gzip -9 file; 8 is zlib's default memory level.
  deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
  // deflateBound, taken after init, bounds the output for these settings, so the single Z_FINISH
  // call below finishes the whole stream in one pass.
  Bytes out(deflateBound(&z, data.size()));
  z.next_in = const_cast<Bytef*>(data.data());
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  // total_out counts every byte written, including the gzip header and trailer; the packed bytes
  // themselves are dropped.
  const std::size_t size = z.total_out;
  deflateEnd(&z);
  return size;
}

std::size_t Lh5(const Bytes& data) {
  const auto stream = tessaline::archive::CompressLh5(data);
  // Where CompressLh5 returns nothing, the file counts as stored at its own size, e.g. a
  // 1,000-byte file counts as 1,000.
  return stream ? stream->bytes.size() : data.size();
}

bool Installed(const char* program) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "";
  // Splits PATH on ':'; `start <= size` lets the last entry, which has no colon after it, be
  // checked. With "/a::/b" it tests "/a", skips the empty piece and tests "/b". Only existence is
  // checked, not whether the file can be run.
  for (std::size_t start = 0; start <= dirs.size();) {
    const std::size_t end = std::min(dirs.find(':', start), dirs.size());
    if (end > start && fs::exists(fs::path(dirs.substr(start, end - start)) / program)) return true;
    start = end + 1;
  }
  return false;
}

struct PeerRun {
  // Wall time of the whole command, including the shell and the program starting.
  double seconds = 0;
  std::size_t packed_bytes = 0;  // the members' packed bytes, without headers
};

// jlha packing the corpus into one archive, or nothing where it is missing or fails.
std::optional<PeerRun> JlhaPack(const std::vector<Bytes>& corpus) {
  if (!Installed("jlha")) return std::nullopt;
  // The process id keeps concurrent runs from sharing a folder.
  const fs::path dir = fs::temp_directory_path() / ("bench_lh5_jlha_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // Running inside the folder and using bare names f0, f1, … keeps the command free of paths that
  // would need quoting.
  std::string command = "cd '" + dir.string() + "' && jlha cq2o5 packed.lzh";
  for (std::size_t i = 0; i < corpus.size(); ++i) {
    const std::string name = "f" + std::to_string(i);
    std::ofstream(dir / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(corpus[i].data()), static_cast<std::streamsize>(corpus[i].size()));
    command += " " + name;
  }
  // The packer's output is discarded so that it does not mix with the benchmark report.
  command += " >/dev/null 2>&1";
  const auto t0 = std::chrono::steady_clock::now();
  const int status = std::system(command.c_str());
  const auto t1 = std::chrono::steady_clock::now();
  std::optional<PeerRun> run;
  // The run counts only when the command exits with 0 and the archive exists; otherwise the result
  // stays empty and no jlha counters are set.
  if (status == 0 && fs::exists(dir / "packed.lzh")) {
    run = PeerRun{std::chrono::duration<double>(t1 - t0).count(), 0};
    // Sums each member's compressed size as the reader reports it, so archive headers are left
    // out.
    auto reader = tessaline::archive::LhaArchiveReader::FromFile((dir / "packed.lzh").string());
    while (const auto member = reader.Next()) run->packed_bytes += member->compressed_size;
  }
  // The error_code overload keeps a failed clean-up from throwing out of the benchmark.
  std::error_code ignored;
  fs::remove_all(dir, ignored);
  return run;
}

// Each iteration packs every file with both packers, timing each call on its own; totals add up
// over all iterations.
void BM_Lh5AgainstGzip9(benchmark::State& state) {
  const std::vector<Bytes> corpus = Corpus(static_cast<int>(state.range(0)));
  double ours_seconds = 0;
  double gzip_seconds = 0;
  std::size_t ours_bytes = 0;
  std::size_t gzip_bytes = 0;
  std::size_t input_bytes = 0;
  for (auto _ : state) {
    for (const Bytes& file : corpus) {
      const auto t0 = std::chrono::steady_clock::now();
      const std::size_t ours = Lh5(file);
      const auto t1 = std::chrono::steady_clock::now();
      const std::size_t gzip = Gzip9(file);
      const auto t2 = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(ours);
      ours_seconds += std::chrono::duration<double>(t1 - t0).count();
      gzip_seconds += std::chrono::duration<double>(t2 - t1).count();
      ours_bytes += ours;
      gzip_bytes += gzip;
      input_bytes += file.size();
    }
  }
  // Totals are divided by the iteration count to give one pass over the corpus; the ratios below
  // use totals, which equal ratios of the averages.
  state.counters["input_bytes"] = static_cast<double>(input_bytes) / static_cast<double>(state.iterations());
  state.counters["lh5_bytes"] = static_cast<double>(ours_bytes) / static_cast<double>(state.iterations());
  state.counters["gzip9_bytes"] = static_cast<double>(gzip_bytes) / static_cast<double>(state.iterations());
  // E.g. 300 KB packed against 270 KB from gzip gives 300 / 270 ≈ 1.11, so above 1 means we pack
  // larger.
  state.counters["size_ratio"] = static_cast<double>(ours_bytes) / static_cast<double>(gzip_bytes);
  // Both packers read the same bytes, so gzip time / our time is our throughput / gzip throughput:
  // gzip 2 s and ours 4 s give 0.5.
  state.counters["speed_ratio"] = gzip_seconds / ours_seconds;
  // The peer packs once, after the timed loop, so its start-up cost is not repeated per iteration.
  if (const std::optional<PeerRun> jlha = JlhaPack(corpus)) {
    const double iterations = static_cast<double>(state.iterations());
    state.counters["jlha_bytes"] = static_cast<double>(jlha->packed_bytes);
    // Our bytes for one pass against the peer's single run.
    state.counters["jlha_size_ratio"] = static_cast<double>(ours_bytes) / iterations / static_cast<double>(jlha->packed_bytes);
    // The peer's time over one of our passes: 0.5 s against 0.1 s gives 5, meaning we are five
    // times faster.
    state.counters["jlha_speed_ratio"] = jlha->seconds / (ours_seconds / iterations);
  }
}
// The argument selects the Corpus kind: 0 text, 1 tables, 2 JPEG.
BENCHMARK(BM_Lh5AgainstGzip9)->Arg(0)->ArgName("text")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lh5AgainstGzip9)->Arg(1)->ArgName("tables")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lh5AgainstGzip9)->Arg(2)->ArgName("jpeg")->Unit(benchmark::kMillisecond);

}  // namespace
