// Export and import of a full dossier with seven 180 KB pictures in a store
// of 5,000 dossiers, each against a plain copy of the same bytes made in the
// same run. Counters: copy_ms = the plain copy, copy_ratio = our time / the
// copy's time. Export copies the dossier's table rows and pictures into one
// archive; the plain copy copies the archive's member files. Import writes
// the store's thirteen table files whole with the new dossier appended; its
// plain copy copies those table files and the pictures.
#include <chrono>
#include <filesystem>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "archive/lha_extract.h"
#include "dossier/testing/full_dossier.h"
#include "dossier/testing/older_versions.h"
#include "dossier/testing/store_generator.h"
#include "exchange/exchange_tables.h"
#include "exchange/export_dossier.h"
#include "exchange/import_dossier.h"
#include "store/data_module.h"
#include "store/store_files.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace tessaline;

constexpr int kDossiers = 5000;
constexpr int kFullDossier = 2500;
constexpr std::size_t kPictureBytes = 180 * 1024;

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

}  // namespace
