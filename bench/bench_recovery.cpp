// The recovery file of a full dossier (seven pictures, 50 cost lines, 40
// contacts) in a store of 5,000 dossiers, against writing the same bytes
// plainly in the same run. Counters: snapshot_ms = taking the rows on the
// user's thread (what a keystroke may wait on), write_ms = encoding and the
// crash-safe write on the writer's thread, plain_ms = the same bytes
// written to a file plainly, plain_ratio = write_ms / plain_ms,
// flushed_ms and flushed_ratio = the same against a plain write flushed to
// the disk (the durability the recovery file needs), bytes = its size.
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "dossier/dossier_rows.h"
#include "dossier/recovery_file.h"
#include "dossier/testing/full_dossier.h"
#include "dossier/testing/store_generator.h"
#include "store/data_module.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace tessaline;

constexpr int kDossiers = 5000;
constexpr int kFullDossier = 2500;
constexpr int kContacts = 40;
constexpr int kCostLines = 50;

class Quiet : public MessageService {
 public:
  MessageButton Show(const Message&) override { return kOk; }
};

double Ms(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// Rows of `table` repeated until there are `count`.
void GrowTo(store::DossierRows& rows, const std::string& table, int count) {
  for (store::DossierTableRows& t : rows) {
    if (t.table != table || t.rows.empty()) continue;
    const std::size_t first = t.rows.size();
    for (std::size_t i = first; i < static_cast<std::size_t>(count); ++i) t.rows.push_back(t.rows[i % first]);
  }
}

void WritePlainly(const fs::path& file, const std::string& bytes, bool flush) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
    throw std::runtime_error("plain write failed");
  if (flush) ::fsync(fd);
  ::close(fd);
}

void BM_RecoveryFileOfAFullDossier(benchmark::State& state) {
  const fs::path root = fs::temp_directory_path() / ("tessaline-bench-recovery-" + std::to_string(::getpid()));
  fs::remove_all(root);
  const ProgramFolder folder(root);
  store::testing::WriteStore(folder.Store(), kDossiers);
  store::testing::WriteFullDossier(folder, kFullDossier);
  Quiet messages;
  store::TDM1 dm(folder, messages);
  if (dm.DataModuleCreate() != store::StartResult::kOpened) throw std::runtime_error(dm.failureDetail());
  const std::string regNo = store::testing::RegNoOf(kFullDossier);
  store::DossierRows full = store::StoredDossierRows(dm, regNo);
  GrowTo(full, "NT_TBL_COMPANY", kContacts);
  GrowTo(full, "NT_TBL_COMPARE_DETAIL", kCostLines);
  store::ReplaceDossierRows(dm, regNo, full);
  dm.main().locate({"REG_NO"}, {store::Value(regNo)});

  const fs::path file = store::RecoveryFilePath(folder.Store(), regNo, false);
  const fs::path plain = folder.Store() / "plain.bin";
  double snapshot = 0, write = 0, plainWrite = 0, flushedWrite = 0;
  std::size_t bytes = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    store::RecoveryState recovered;
    recovered.regNo = regNo;
    recovered.rows = store::OpenDossierRows(dm);
    const auto t1 = Clock::now();
    store::WriteRecoveryFile(file, recovered);
    const auto t2 = Clock::now();
    const std::string encoded = store::EncodeRecoveryState(recovered);
    const auto t3 = Clock::now();
    WritePlainly(plain, encoded, false);
    const auto t4 = Clock::now();
    WritePlainly(plain, encoded, true);
    const auto t5 = Clock::now();
    snapshot += Ms(t0, t1);
    write += Ms(t1, t2);
    plainWrite += Ms(t3, t4);
    flushedWrite += Ms(t4, t5);
    bytes = encoded.size();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["snapshot_ms"] = snapshot / n;
  state.counters["write_ms"] = write / n;
  state.counters["plain_ms"] = plainWrite / n;
  state.counters["plain_ratio"] = write / plainWrite;
  state.counters["flushed_ms"] = flushedWrite / n;
  state.counters["flushed_ratio"] = write / flushedWrite;
  state.counters["bytes"] = static_cast<double>(bytes);
  fs::remove_all(root);
}
BENCHMARK(BM_RecoveryFileOfAFullDossier)->Unit(benchmark::kMillisecond)->Iterations(20);  // one run: the store is made inside

}  // namespace
