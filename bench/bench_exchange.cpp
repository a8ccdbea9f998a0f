// Export and import of a full dossier with seven 180 KB pictures in a store
// of 5,000 dossiers, each against a plain copy of the same bytes made in the
// same run. Counters: copy_ms = the plain copy, copy_ratio = our time / the
// copy's time. Export copies the dossier's table rows and pictures into one
// archive; the plain copy copies the archive's member files. Import writes
// the store's thirteen table files whole with the new dossier appended; its
// plain copy copies those table files and the pictures.
//
// Verify checks a season's pile of submission archives, 64 archives of a full
// dossier with seven 180 KB JPEG pictures, side by side on the machine's
// cores, against plain extraction of the same archives on the same cores in
// the same run (the least any check must do). Counters: archives_per_s =
// verify's rate, extract_per_s = plain extraction's rate, extract_ratio =
// verify's rate / extraction's rate.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "archive/lha_extract.h"
#include "common/atomic_file.h"
#include "dossier/testing/full_dossier.h"
#include "dossier/testing/older_versions.h"
#include "dossier/testing/store_generator.h"
#include "exchange/archive_verification.h"
#include "exchange/exchange_tables.h"
#include "exchange/export_dossier.h"
#include "exchange/import_dossier.h"
#include "store/data_module.h"
#include "store/parallel_work.h"
#include "store/store_files.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace tessaline;

constexpr int kDossiers = 5000;
constexpr int kFullDossier = 2500;
constexpr std::size_t kPictureBytes = 180 * 1024;
constexpr int kArchives = 64;
constexpr int kVerifiedDossier = 3;

class Quiet : public MessageService {
 public:
  MessageButton Show(const Message& message) override {
    if (message.icon == MessageIcon::Error) throw std::runtime_error(message.text);
    return kOk;
  }
};

// A program folder with the store, the templates and the full dossier's pictures.
fs::path MakeProgramFolder(const std::string& name) {
  const fs::path root = fs::temp_directory_path() / ("tessaline-bench-exchange-" + name + std::to_string(::getpid()));
  fs::remove_all(root);
  const ProgramFolder folder(root);
  store::testing::WriteStore(folder.Store(), kDossiers);
  store::testing::WriteTemplates(folder.Templates());
  fs::create_directories(folder.Temp());
  store::testing::WriteFullDossier(folder, kFullDossier, kPictureBytes);
  return root;
}

double Seconds(Clock::time_point from, Clock::time_point to) { return std::chrono::duration<double>(to - from).count(); }

// Copies every file of `from` (not sub-folders) into `to`, replacing.
void PlainCopy(const std::vector<fs::path>& files, const fs::path& to) {
  fs::create_directories(to);
  for (const fs::path& file : files) fs::copy_file(file, to / file.filename(), fs::copy_options::overwrite_existing);
}

struct Session {
  explicit Session(const fs::path& root) : folder(root), dm(folder, messages) {
    if (dm.DataModuleCreate() != store::StartResult::kOpened) throw std::runtime_error(dm.failureDetail());
  }
  ProgramFolder folder;
  Quiet messages;
  store::TDM1 dm;
};

void Report(benchmark::State& state, double ours, double copy) {
  state.counters["ms"] = 1000.0 * ours / static_cast<double>(state.iterations());
  state.counters["copy_ms"] = 1000.0 * copy / static_cast<double>(state.iterations());
  state.counters["copy_ratio"] = ours / copy;
}

void BM_ExportFullDossier(benchmark::State& state) {
  const fs::path root = MakeProgramFolder("export");
  Session session(root);
  const std::string regNo = store::testing::RegNoOf(kFullDossier);
  session.dm.main().locate({"REG_NO"}, {store::Value(regNo)});
  exchange::StampForExport(session.dm);
  const fs::path out = root / "out";
  fs::create_directories(out);
  // The plain copy's input: the archive's member files.
  exchange::WriteSubmissionArchive(session.dm, regNo, out / "dossier.lzh");
  archive::ExtractLhaArchive(out / "dossier.lzh", out / "members", {});
  std::vector<fs::path> members = store::ListFolder(out / "members", {.includeFolders = false});
  double ours = 0;
  double copy = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    exchange::WriteSubmissionArchive(session.dm, regNo, out / "dossier.lzh");
    const auto t1 = Clock::now();
    PlainCopy(members, out / "copy");
    const auto t2 = Clock::now();
    ours += Seconds(t0, t1);
    copy += Seconds(t1, t2);
  }
  Report(state, ours, copy);
  state.counters["archive_bytes"] = static_cast<double>(fs::file_size(out / "dossier.lzh"));
  fs::remove_all(root);
}
BENCHMARK(BM_ExportFullDossier)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ImportFullDossier(benchmark::State& state) {
  const fs::path source = MakeProgramFolder("source");
  const fs::path archive = source / "dossier.lzh";
  {
    Session session(source);
    const std::string regNo = store::testing::RegNoOf(kFullDossier);
    session.dm.main().locate({"REG_NO"}, {store::Value(regNo)});
    exchange::WriteSubmissionArchive(session.dm, regNo, archive);
  }
  const fs::path root = MakeProgramFolder("import");
  Session session(root);
  // The plain copy: the store's table files and the pictures, the bytes an import writes.
  std::vector<fs::path> written;
  for (const exchange::ExchangeTable& table : exchange::ExchangeTables())
    written.push_back(store::FindExistingFile(session.folder.Store(), table.name + ".cds"));
  for (const fs::path& picture : store::ListFolder(session.folder.Images(), {.includeFolders = false}))
    written.push_back(picture);
  double ours = 0;
  double copy = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    const exchange::ImportOutcome outcome = exchange::ImportArchive(session.dm, archive, session.messages);
    const auto t1 = Clock::now();
    PlainCopy(written, root / "copy");
    const auto t2 = Clock::now();
    if (outcome.result != exchange::ImportResult::kImported) state.SkipWithError("import failed");
    ours += Seconds(t0, t1);
    copy += Seconds(t1, t2);
  }
  Report(state, ours, copy);
  fs::remove_all(root);
  fs::remove_all(source);
}
BENCHMARK(BM_ImportFullDossier)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_VerifyArchives(benchmark::State& state) {
  const fs::path root = fs::temp_directory_path() / ("tessaline-bench-verify-" + std::to_string(::getpid()));
  fs::remove_all(root);
  const ProgramFolder folder(root);
  store::testing::WriteStore(folder.Store(), 5);
  store::testing::WriteTemplates(folder.Templates());
  store::testing::WriteFullDossier(folder, kVerifiedDossier, kPictureBytes);
  // Real pictures, as submitted ones are: a JPEG (the generated bytes only
  // have a picture's name), filled up to the size with the generated bytes.
  const std::string photo = store::ReadWholeFile(fs::path(TESSALINE_SHARED_DIR) / "fixtures/lha/inputs/photo.jpg");
  for (const auto& entry : fs::directory_iterator(folder.Images())) {
    const std::string generated = store::ReadWholeFile(entry.path());
    store::WriteFileAtomically(entry.path(), photo + generated.substr(std::min(photo.size(), generated.size())));
  }
  std::vector<fs::path> archives;
  {
    Quiet messages;
    store::TDM1 dm(folder, messages);
    if (!dm.OpenForReading()) throw std::runtime_error(dm.failureDetail());
    const fs::path first = root / "archives" / "0.lzh";
    fs::create_directories(first.parent_path());
    exchange::WriteSubmissionArchive(dm, store::testing::RegNoOf(kVerifiedDossier), first);
    for (int i = 0; i < kArchives; ++i) {
      archives.push_back(root / "archives" / (std::to_string(i) + ".lzh"));
      if (i > 0) fs::copy_file(first, archives.back());
    }
  }
  std::vector<std::size_t> order(archives.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  const fs::path work = root / "work";
  fs::create_directories(work);

  double verify = 0;
  double extract = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    const std::vector<exchange::ArchiveVerification> checked = exchange::VerifyArchives(folder, archives, work);
    const auto t1 = Clock::now();
    std::atomic<int> failed{0};
    store::RunInParallel(order, [&](std::size_t i) {
      try {
        const fs::path target = work / ("plain-" + std::to_string(i));
        archive::ExtractLhaArchive(archives[i], target);
        fs::remove_all(target);
      } catch (const std::exception&) {
        ++failed;
      }
    });
    const auto t2 = Clock::now();
    for (const exchange::ArchiveVerification& one : checked)
      if (one.verdict == exchange::Verdict::kNotSubmission || one.verdict == exchange::Verdict::kFailed)
        state.SkipWithError("an archive was not checked");
    if (failed > 0) state.SkipWithError("plain extraction failed");
    verify += Seconds(t0, t1);
    extract += Seconds(t1, t2);
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["archives_per_s"] = kArchives * runs / verify;
  state.counters["extract_per_s"] = kArchives * runs / extract;
  state.counters["extract_ratio"] = extract / verify;
  fs::remove_all(root);
}
// Several rounds, verify and extraction taking turns, so that a passing load
// on the machine falls on both alike.
BENCHMARK(BM_VerifyArchives)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
