// Resident memory of an open store: a fresh process opens every dossier
// table of a generated 5,000-dossier store, another one those of an empty
// store, and each reports its resident set. The figure that counts is the
// difference, as a ratio to the bytes of the store's table files. The same
// is measured of the whole program: Veltrosa started on a program folder
// holding either store, its resident set taken once the list is shown,
// every table read and every dossier's problems counted.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "dossier/testing/store_generator.h"
#include "store/schemas.h"
#include "store/table.h"

namespace {

using namespace tessaline::store;
namespace fs = std::filesystem;

constexpr const char* kOpenStore = "--open-store";

// A line of /proc/self/status such as "VmRSS:  1234 kB", in kB.
long StatusKb(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(key, 0) == 0) return std::stol(line.substr(std::strlen(key)));
  return -1;
}

// The child: opens the tables, then prints "<resident kB> <peak kB>".
int OpenStoreAndReport(const fs::path& folder) {
  std::vector<std::shared_ptr<Table>> tables;
  for (const TableSchema& schema : DossierTableSchemas())
    tables.push_back(Table::Open(schema.name, folder / (schema.name + ".cds")));
  std::printf("%ld %ld\n", StatusKb("VmRSS:"), StatusKb("VmHWM:"));
  return 0;
}

struct Resident {
  double kb = 0;
  double peakKb = 0;
};

// Runs `program` with `arguments` (the program's name first), what it
// writes to `stream` (standard output or error) read; `environment` set in
// the child. Throws unless it exits with 0.
std::string RunChild(const char* program, const std::vector<std::string>& arguments, int stream,
                     const std::vector<std::pair<std::string, std::string>>& environment = {}) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) throw std::runtime_error("pipe failed");
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    ::dup2(pipeFds[1], stream);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    for (const auto& [name, value] : environment) ::setenv(name.c_str(), value.c_str(), 1);
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ::execv(program, argv.data());
    ::_exit(127);
  }
  ::close(pipeFds[1]);
  std::string answer;
  char buffer[256];
  ssize_t got = 0;
  while ((got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0) answer.append(buffer, static_cast<std::size_t>(got));
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error(std::string(program) + " failed: " + answer);
  return answer;
}

// Runs this program again as the child above and reads its answer.
Resident MeasureInChild(const fs::path& folder) {
  const std::string answer = RunChild("/proc/self/exe", {"bench_store_memory", kOpenStore, folder.string()}, STDOUT_FILENO);
  Resident resident;
  if (std::sscanf(answer.c_str(), "%lf %lf", &resident.kb, &resident.peakKb) != 2)
    throw std::runtime_error("the store could not be opened in a child process: " + answer);
  return resident;
}

// A program folder as the build assembles it, without the programs, its
// table files replaced by those in `store`.
fs::path MakeProgramFolder(const fs::path& folder, const fs::path& store) {
  fs::create_directories(folder);
  for (const auto& entry : fs::directory_iterator(TESSALINE_DIST_DIR))
    if (!entry.is_regular_file() || (entry.status().permissions() & fs::perms::owner_exec) == fs::perms::none)
      fs::copy(entry.path(), folder / entry.path().filename(), fs::copy_options::recursive);
  for (const auto& entry : fs::directory_iterator(store))
    fs::copy_file(entry.path(), folder / "FLATT_FILES" / entry.path().filename(), fs::copy_options::overwrite_existing);
  return folder;
}

// Veltrosa's resident set in kB once it has settled on `folder`.
double ProgramResidentKb(const fs::path& folder) {
  const std::string program = (fs::path(TESSALINE_DIST_DIR) / "Veltrosa").string();
  const std::string answer = RunChild(program.c_str(), {"Veltrosa"}, STDERR_FILENO,
                                      {{"TESSALINE_HOME", folder.string()},
                                       {"TESSALINE_QUIT_WHEN_SETTLED", "1"},
                                       {"QT_QPA_PLATFORM", "offscreen"},
                                       {"XDG_CONFIG_HOME", (folder / "settings").string()}});
  const std::size_t at = answer.find("settled, resident ");
  double kb = 0;
  if (at == std::string::npos || std::sscanf(answer.c_str() + at, "settled, resident %lf kB", &kb) != 1)
    throw std::runtime_error("Veltrosa did not tell its resident set: " + answer);
  return kb;
}

double FolderBytes(const fs::path& folder) {
  double bytes = 0;
  for (const auto& entry : fs::directory_iterator(folder)) bytes += static_cast<double>(entry.file_size());
  return bytes;
}

void BM_StoreResidentMemory(benchmark::State& state) {
  const int dossiers = static_cast<int>(state.range(0));
  const fs::path base = fs::temp_directory_path() / ("tessaline-bench-memory-" + std::to_string(::getpid()));
  testing::WriteStore(base / "empty", 0);
  testing::WriteStore(base / "full", dossiers);
  Resident empty, full;
  for (auto _ : state) {
    empty = MeasureInChild(base / "empty");
    full = MeasureInChild(base / "full");
  }
  const double storeMb = FolderBytes(base / "full") / 1e6;
  const double beyondMb = (full.kb - empty.kb) * 1024 / 1e6;
  state.counters["empty_MB"] = empty.kb * 1024 / 1e6;
  state.counters["store_files_MB"] = storeMb;
  state.counters["beyond_empty_MB"] = beyondMb;
  state.counters["ratio_to_store_bytes"] = beyondMb / storeMb;
  state.counters["peak_beyond_empty_MB"] = (full.peakKb - empty.peakKb) * 1024 / 1e6;
  fs::remove_all(base);
}
BENCHMARK(BM_StoreResidentMemory)->Arg(5000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ProgramResidentMemory(benchmark::State& state) {
  const int dossiers = static_cast<int>(state.range(0));
  const fs::path base = fs::temp_directory_path() / ("tessaline-bench-program-" + std::to_string(::getpid()));
  testing::WriteStore(base / "empty-store", 0);
  testing::WriteStore(base / "full-store", dossiers);
  const fs::path empty = MakeProgramFolder(base / "empty", base / "empty-store");
  const fs::path full = MakeProgramFolder(base / "full", base / "full-store");
  double emptyKb = 0, fullKb = 0;
  for (auto _ : state) {
    emptyKb = ProgramResidentKb(empty);
    fullKb = ProgramResidentKb(full);
  }
  const double storeMb = FolderBytes(base / "full-store") / 1e6;
  const double beyondMb = (fullKb - emptyKb) * 1024 / 1e6;
  state.counters["empty_MB"] = emptyKb * 1024 / 1e6;
  state.counters["store_files_MB"] = storeMb;
  state.counters["beyond_empty_MB"] = beyondMb;
  state.counters["ratio_to_store_bytes"] = beyondMb / storeMb;
  fs::remove_all(base);
}
BENCHMARK(BM_ProgramResidentMemory)->Arg(5000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], kOpenStore) == 0) return OpenStoreAndReport(argv[2]);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
