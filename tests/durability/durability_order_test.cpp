// The durability order of every writing operation, checked on what the
// operation's process really does: each runs as a child process under
// strace, and the write-order checker reads the trace (see trace_checker.h
// for the rules). The command line `tessaline` runs export, import and the
// preview; the durability driver runs the data-entry program's own writes
// without its window; the window driver types into the window until the
// recovery file is written, and ends it by SIGTERM (the last write).
//
// Not watched, on purpose: Temp/ holds working copies only (the staging of
// an import and of an export, the version upgrade's steps on the staged
// files); every start deletes it, so a crash there loses nothing.
//
// Not seen by the checker: the window's own code above the data module (its
// 保存 button and record dialogs end in TDM1::WriteChangedTables and
// TDM1::SaveTable, which the driver calls); writes through memory-mapped
// files (none of our writes uses them).
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>

#include <gtest/gtest.h>

#include "common/atomic_file.h"
#include "common/platform.h"
#include "dossier/recovery_file.h"
#include "dossier/testing/older_versions.h"
#include "preview/page_generator.h"
#include "store/schemas.h"
#include "tests/archive/archive_test_support.h"
#include "tests/durability/trace_checker.h"
#include "tests/exchange/exchange_fixture.h"

namespace tessaline::test {
namespace {

// strace as found on the PATH; empty when it is not installed.
fs::path Strace() {
  const char* path = std::getenv("PATH");
  std::string_view rest = path == nullptr ? "/usr/bin:/bin" : path;
  while (!rest.empty()) {
    const std::size_t colon = std::min(rest.find(':'), rest.size());
    const fs::path candidate = fs::path(std::string(rest.substr(0, colon))) / "strace";
    if (platform::IsProgramFile(candidate)) return candidate;
    rest.remove_prefix(std::min(colon + 1, rest.size()));
  }
  return {};
}

// In a sanitizer build: the leak checker cannot run under ptrace, so the
// traced programs go without it (their own tests check them for leaks).
std::string TracedAsanOptions() {
  const char* options = std::getenv("ASAN_OPTIONS");
  return (options == nullptr || *options == '\0' ? std::string() : std::string(options) + ":") + "detect_leaks=0";
}

// A program folder with a store (one full dossier with pictures), the
// shipped preview templates, its data module closed, and a scratch folder
// for what an operation takes or gives outside it.
struct Setting {
  Setting() {
    for (const char* name : {"Template.htm", "Template1.htm", "Template2.htm", "Template3.htm", "Template4.htm"})
      fs::copy_file(fs::path(TESSALINE_DIST_DIR) / name, root() / name);
    folder.dm().CloseTables();
  }
  fs::path root() const { return folder.folder().Root(); }
  std::vector<std::string> Cli(std::vector<std::string> arguments) const {
    arguments.insert(arguments.begin(), {TESSALINE_PROGRAM, "--home", root().string()});
    return arguments;
  }
  std::vector<std::string> Driver(const char* operation) const { return {DURABILITY_DRIVER, operation, root().string()}; }
  std::vector<std::string> WindowDriver() const { return {DURABILITY_WINDOW_DRIVER, root().string()}; }

  ExchangeFolder folder{3, 2};
  ScratchFolder scratch;
  std::vector<fs::path> alsoWatched;  // single files of an operation, outside the watched folders
  // Files the trace must show renamed into place, each as often as it is named here.
  std::vector<fs::path> mustRename;
};

struct Operation {
  const char* name;
  // Prepares the setting (untraced) and gives the command line to trace.
  std::function<std::vector<std::string>(Setting&)> prepare;
};

const std::vector<Operation>& Operations() {
  static const std::vector<Operation> operations = {
      {"保存 of a dossier", [](Setting& s) { return s.Driver("save"); }},
      {"a record dialog's immediate write", [](Setting& s) { return s.Driver("record"); }},
      {"picture copy",
       [](Setting& s) {
         store::WriteFileAtomically(s.root() / "chosen.jpg", "\xFF\xD8\xFF\xE0 picture");
         return s.Driver("picture-copy");
       }},
      {"picture set-aside",
       [](Setting& s) {
         store::WriteFileAtomically(s.folder.folder().Images() / "XXK-000001S.jpg", "\xFF\xD8\xFF\xE0 picture");
         return s.Driver("picture-aside");
       }},
      {"the backup refresh at a start", [](Setting& s) { return s.Driver("start"); }},
      {"pending-file install",
       [](Setting& s) {
         store::testing::WriteTable(s.folder.folder().Store() / "_NT_TBL_COMPANY.cds", "NT_TBL_COMPANY", {},
                                    {store::FieldDef::String("SALES_NOTE", 64)});
         return s.Driver("start");
       }},
      {"restore from the backup",
       [](Setting& s) {
         store::WriteFileAtomically(s.folder.folder().Store() / "NT_TBL_MAIN.cds", "not a table");
         return s.Driver("restore");
       }},
      {"export", [](Setting& s) { return s.Cli({"export", "XXK-000002", (s.scratch / "out.lzh").string()}); }},
      {"import",
       [](Setting& s) {
         const fs::path archive = s.scratch / "in.lzh";
         const platform::ProgramRun exported =
             platform::RunProgram(TESSALINE_PROGRAM, {"--home", s.root().string(), "export", "XXK-000002", archive.string()}, {});
         if (exported.exitStatus != 0) throw std::runtime_error("the export for the import failed: " + exported.errorOutput);
         return s.Cli({"import", archive.string()});
       }},
      {"version migration (an import of older data)",
       [](Setting& s) {
         const fs::path files = s.scratch / "older";
         fs::create_directories(files);
         store::testing::WriteDossierFiles(files, store::testing::OlderLayoutOf("7000"), "XXK-000012", store::Value(7000.0));
         const fs::path archive = s.scratch / "older.lzh";
         PackFolder(files, archive);
         return s.Cli({"import", archive.string()});
       }},
      {"the window's preview page",
       [](Setting& s) {
         s.alsoWatched.push_back(preview::PreviewPageFile(s.folder.folder()));
         return s.Driver("preview-page");
       }},
      {"the recovery file: a write while typing, the last one at SIGTERM",
       [](Setting& s) {
         std::ofstream(s.root() / "HELP.TXT", std::ios::binary) << "help";
         const fs::path file = store::RecoveryFilePath(s.folder.folder().Store(), "", true);
         s.mustRename = {file, file};
         return s.WindowDriver();
       }},
      {"preview page (command line)", [](Setting& s) { return s.Cli({"preview", "XXK-000002", "--html", (s.scratch / "p.htm").string()}); }},
      {"preview PDF (command line)",
       [](Setting& s) { return s.Cli({"preview", "XXK-000002", "--tab", "3", "--pdf", (s.scratch / "p.pdf").string()}); }},
  };
  return operations;
}

TEST(DurabilityOrder, EveryWritingOperationFlushesBeforeItRenamesAndNeverWritesInPlace) {
  const fs::path strace = Strace();
  ASSERT_FALSE(strace.empty()) << "strace is not installed (scripts/install-deps.sh installs it)";
  ScratchFolder probe;
  const platform::ProgramRun canTrace = platform::RunProgram(strace, {"-o", (probe / "t").string(), "/bin/true"}, {});
  if (canTrace.exitStatus != 0)
    GTEST_SKIP() << "strace cannot trace in this container (ptrace denied?), so the durability order was not checked: "
                 << canTrace.errorOutput;

  for (const Operation& operation : Operations()) {
    SCOPED_TRACE(operation.name);
    Setting setting;
    const std::vector<std::string> command = operation.prepare(setting);
    const fs::path traceFile = setting.scratch / "trace.txt";
    std::vector<std::string> arguments = TraceOptions(traceFile);
    arguments.push_back("--");
    arguments.insert(arguments.end(), command.begin(), command.end());
    const platform::ProgramRun run =
        platform::RunProgram(strace, arguments, {{"QT_QPA_PLATFORM", "offscreen"}, {"ASAN_OPTIONS", TracedAsanOptions()}});
    ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;

    const ProgramFolder& folder = setting.folder.folder();
    WatchedFolders watched{{folder.Store(), folder.Images(), folder.Templates()}, {setting.scratch.path()}};
    watched.destinations.insert(watched.destinations.end(), setting.alsoWatched.begin(), setting.alsoWatched.end());
    const WriteOrder order = CheckWriteOrder(store::ReadWholeFile(traceFile), watched, fs::current_path());
    std::string breaches;
    for (const std::string& breach : order.breaches) breaches += breach + "\n";
    EXPECT_EQ(breaches, "");
    // The trace shows the operation's writes: it is not an empty run.
    EXPECT_FALSE(order.renamedInto.empty()) << "the trace shows no file renamed into place";
    for (const fs::path& file : std::set<fs::path>(setting.mustRename.begin(), setting.mustRename.end()))
      EXPECT_GE(std::count(order.renamedInto.begin(), order.renamedInto.end(), file),
                std::count(setting.mustRename.begin(), setting.mustRename.end(), file))
          << file << " not renamed into place as often as the operation writes it";
  }
}

}  // namespace
}  // namespace tessaline::test
