// Crash safety of the export's archive, shown on a real writer process: the
// test starts itself as a writer that exports two dossiers in turn to the
// same archive name through the export action.
//  - Killed by SIGKILL at random moments, the writer must leave under that
//    name the previous archive or the new one, each complete (it lists and
//    extracts with our reader), and nothing else that passes for an archive.
//  - Under a lowered file-size limit (the stand-in for a full disk) the
//    export must fail with a message naming the file that did not fit
//    (never a hidden temporary one) and leave the old archive as it was.
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <sys/wait.h>
#include <vector>

#include <gtest/gtest.h>

#include "archive/lha_reader.h"
#include "cds/value.h"
#include "common/atomic_file.h"
#include "exchange/export_dossier.h"
#include "tests/archive/archive_test_support.h"
#include "tests/exchange/exchange_fixture.h"
#include "tests/support/writer_process.h"

namespace tessaline::test {
namespace {

constexpr char kWriterFlag[] = "--export-writer";
constexpr char kFullDiskFlag[] = "--export-full-disk";
// A generated dossier and the full one (with pictures), exported in turn.
const char* const kDossiers[2] = {"XXK-000003", "XXK-000012"};
constexpr int kStoreDossiers = 12;
constexpr int kFullDossier = 12;

using Members = std::map<std::string, std::string>;  // stored name → data

// The members of an LHA archive, each read and checked (size and CRC);
// throws archive::ArchiveError when the archive is damaged or cut short.
Members ReadArchive(const fs::path& archive) {
  Members members;
  archive::LhaArchiveReader reader = archive::LhaArchiveReader::FromFile(archive.string());
  while (const std::optional<archive::LhaMember> member = reader.Next()) {
    const std::vector<std::uint8_t> data = reader.ReadData();
    members[member->stored_path] = std::string(data.begin(), data.end());
  }
  return members;
}

std::optional<Members> TryReadArchive(const fs::path& archive, std::string& error) {
  try {
    return ReadArchive(archive);
  } catch (const std::exception& e) {
    error = e.what();
    return std::nullopt;
  }
}

bool Select(store::TDM1& dm, const char* regNo) { return dm.main().locate({"REG_NO"}, {store::Value(regNo)}); }

exchange::ExportResult Export(store::TDM1& dm, ScriptedMessages& messages, ScriptedFileDialogs& dialogs,
                              const fs::path& target) {
  dialogs.ChooseSave(target);
  exchange::ExportServices services{messages, dialogs, [] { return false; }};
  return exchange::ExportCurrentDossier(dm, services);
}

// The writer: exports the second dossier, then the first, and so on, to
// `target` until it is killed.
int RunExportWriter(const fs::path& root, const fs::path& target) {
  ScriptedMessages messages;
  ScriptedFileDialogs dialogs;
  store::TDM1 dm{ProgramFolder(root), messages};
  if (dm.DataModuleCreate() != store::StartResult::kOpened) return 2;
  for (int round = 0;; ++round) {
    if (!Select(dm, kDossiers[(round + 1) % 2])) return 3;
    if (!SayToKiller('w')) return 5;
    if (Export(dm, messages, dialogs, target) != exchange::ExportResult::kExported) return 4;
    if (!SayToKiller('d')) return 5;
  }
}

// The full-disk writer: exports the second dossier to `target` with the
// file-size limit lowered to `limit` bytes; prints "exported" or "failed"
// and then the text of each message shown, one a line.
int RunFullDiskExport(const fs::path& root, const fs::path& target, rlim_t limit) {
  ScriptedMessages messages;
  ScriptedFileDialogs dialogs;
  store::TDM1 dm{ProgramFolder(root), messages};
  if (dm.DataModuleCreate() != store::StartResult::kOpened) return 2;
  if (!Select(dm, kDossiers[1])) return 3;
  if (!LowerFileSizeLimit(limit)) return 4;
  const exchange::ExportResult result = Export(dm, messages, dialogs, target);
  std::printf("%s\n", result == exchange::ExportResult::kExported ? "exported"
                      : result == exchange::ExportResult::kFailed ? "failed"
                                                                  : "other");
  for (const Message& shown : messages.Shown())
    std::printf("%s %s\n", shown.icon == MessageIcon::Error ? "error:" : "notice:", shown.text.c_str());
  std::fflush(stdout);
  std::_Exit(0);  // nothing else may write after the limit
}

// A program folder with generated dossiers, the archives each dossier
// exports to, and the target holding the first dossier's archive.
class ExportCrashSafety : public ::testing::Test {
 protected:
  ExportCrashSafety() {
    fs::create_directories(out_);
    for (int which : {0, 1}) {
      const fs::path file = scratch_ / ("expected" + std::to_string(which) + ".lzh");
      Select(folder_.dm(), kDossiers[which]);
      EXPECT_EQ(Export(folder_.dm(), folder_.messages(), folder_.dialogs(), file), exchange::ExportResult::kExported);
      archives_[which] = store::ReadWholeFile(file);
      expected_[which] = ReadArchive(file);
    }
    EXPECT_NE(expected_[0], expected_[1]);
    EXPECT_EQ(expected_[1].count("XXK-000012A.jpg"), 1U) << "the full dossier's pictures go along";
    store::WriteFileAtomically(target_, archives_[0]);
  }

  // The content under `archive`: 0 or 1 for a dossier's complete archive,
  // -1 for anything else (with the reason in `error`).
  int ContentOf(const fs::path& archive, std::string& error) const {
    const std::optional<Members> members = TryReadArchive(archive, error);
    if (!members) return -1;
    for (int which : {0, 1})
      if (*members == expected_[which]) return which;
    error = "the members are neither dossier's";
    return -1;
  }

  // Every file of the target's folder except the target.
  std::vector<fs::path> OtherFiles() const {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(out_))
      if (entry.path() != target_) files.push_back(entry.path());
    return files;
  }

  ExchangeFolder folder_{kStoreDossiers, kFullDossier};
  ScratchFolder scratch_;
  fs::path out_ = scratch_ / "out";
  fs::path target_ = out_ / "提出書類.lzh";  // named as users name their archives
  std::string archives_[2];                   // each dossier's archive as exported
  Members expected_[2];
};

TEST_F(ExportCrashSafety, KilledExportLeavesTheOldOrTheNewArchiveWhole) {
  constexpr int kKills = 100;
  const unsigned seed = std::random_device{}();
  std::mt19937 rng(seed);
  SCOPED_TRACE("random seed " + std::to_string(seed));
  int seen[2] = {0, 0};
  int leftovers = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    const KilledWriter killed =
        KillWriterDuringItsWrites({kWriterFlag, folder_.folder().Root().string(), target_.string()}, rng);
    ASSERT_TRUE(killed.reachedSecondRound) << "the writer ended before its second round, status " << killed.status;
    ASSERT_TRUE(WIFSIGNALED(killed.status)) << "the writer stopped by itself with " << WEXITSTATUS(killed.status);

    std::string error;
    const int which = ContentOf(target_, error);
    ASSERT_NE(which, -1) << "the archive is broken: " << error;
    ++seen[which];
    // What an interrupted export leaves is hidden, and whatever of it is
    // named as an archive is a complete one.
    for (const fs::path& other : OtherFiles()) {
      ++leftovers;
      const std::string name = other.filename().string();
      EXPECT_TRUE(name.starts_with("." + target_.stem().string() + ".")) << name;
      if (other.extension() == ".lzh") {
        EXPECT_NE(ContentOf(other, error), -1) << name << ": " << error;
      }
    }
  }
  RecordProperty("kills_leaving_the_new_archive", seen[0]);
  RecordProperty("kills_leaving_the_old_archive", seen[1]);
  RecordProperty("hidden_leftovers_seen", leftovers);
  // The kills met the writer before and after its archive took the name.
  EXPECT_GT(seen[0], 0) << "no kill left the new archive";
  EXPECT_GT(seen[1], 0) << "no kill left the old archive";

  // The next export takes the place of whatever a kill left, also of what
  // a kill during the archive's own writing leaves (a window too short for
  // the random kills to meet often): the archive under its hidden name and
  // its unfinished writing.
  const fs::path hidden = out_ / ("." + target_.stem().string() + ".partial.lzh");
  store::WriteFileAtomically(hidden, archives_[0]);
  store::WriteFileAtomically(fs::path(hidden) += ".writing", archives_[0].substr(0, archives_[0].size() / 2));
  ASSERT_TRUE(Select(folder_.dm(), kDossiers[1]));
  ASSERT_EQ(Export(folder_.dm(), folder_.messages(), folder_.dialogs(), target_), exchange::ExportResult::kExported);
  EXPECT_EQ(ReadArchive(target_), expected_[1]);
  EXPECT_EQ(OtherFiles(), std::vector<fs::path>{});
}

TEST_F(ExportCrashSafety, FullDiskFailsWithAMessageAndKeepsTheOldArchive) {
  const std::size_t size = archives_[1].size();
  const std::string stagingFailure = folder_.folder().Temp().string() + "/NT_TBL_DETAIL.Cds: cannot write: File too large";
  const std::string archiveFailure = "書庫ファイル \"" + target_.string() + "\" を書き込めません。";
  struct Case {
    const char* what;
    std::size_t limit;
    std::string message;  // empty: exported
  };
  for (const Case& c : {Case{"no room for the staged tables", 0, stagingFailure},
                        Case{"no room for the archive's last byte", size - 1, archiveFailure},
                        Case{"room for the archive", size, ""}}) {
    SCOPED_TRACE(c.what);
    store::WriteFileAtomically(target_, archives_[0]);
    const FinishedWriter run =
        RunWriter({kFullDiskFlag, folder_.folder().Root().string(), target_.string(), std::to_string(c.limit)});
    ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << "writer status " << run.status;
    if (c.message.empty()) {
      EXPECT_TRUE(run.output.starts_with("exported\n")) << run.output;
      EXPECT_EQ(ReadArchive(target_), expected_[1]);
    } else {
      EXPECT_EQ(run.output, "failed\nerror: " + c.message + "\n");
      EXPECT_EQ(store::ReadWholeFile(target_), archives_[0]) << "the old archive was touched";
    }
    EXPECT_EQ(OtherFiles(), std::vector<fs::path>{});
    EXPECT_TRUE(FilesIn(folder_.folder().Temp()).empty()) << "the staging folder is emptied";
  }
}

}  // namespace
}  // namespace tessaline::test

int main(int argc, char** argv) {
  namespace t = tessaline::test;
  t::UseMemoryForScratchFolders();
  if (argc == 4 && std::string_view(argv[1]) == t::kWriterFlag) return t::RunExportWriter(argv[2], argv[3]);
  if (argc == 5 && std::string_view(argv[1]) == t::kFullDiskFlag)
    return t::RunFullDiskExport(argv[2], argv[3], static_cast<rlim_t>(std::stoull(argv[4])));
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
