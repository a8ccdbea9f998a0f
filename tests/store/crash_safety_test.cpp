// Crash safety of the store's writes, shown on a real writer process rather
// than assumed: the test starts itself as a writer that saves the store (the
// data module and its table writes) and copies a picture over and over,
// switching between two generated contents.
//  - Killed by SIGKILL at random moments, the writer must leave a store that
//    the data module opens without the restore question, with every table
//    file holding one whole content, its previous or its new one.
//  - Killed while a start refreshes the backup, it must leave every backup
//    file whole; killed while a start restores the store from the backup,
//    the next start must find either the restored store (every table the
//    backup's) or a damaged one, and ask, with the backup intact.
//  - Under a lowered file-size limit (the stand-in for a full disk) every
//    write that does not fit must be reported, naming its file and the
//    reason, and leave the old file as it was.
#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <string>
#include <sys/wait.h>
#include <vector>

#include <gtest/gtest.h>

#include "common/atomic_file.h"
#include "dossier/picture_copies.h"
#include "dossier/testing/store_generator.h"
#include "store/data_module.h"
#include "tests/store/data_module_support.h"
#include "tests/support/scripted_messages.h"
#include "tests/support/writer_process.h"

namespace tessaline::store::testing {
namespace {

namespace fs = std::filesystem;

constexpr int kDossiers = 40;
constexpr char kWriterFlag[] = "--crash-safety-writer";
constexpr char kFullDiskFlag[] = "--crash-safety-full-disk";
constexpr char kRefreshFlag[] = "--crash-safety-backup-refresher";
constexpr char kRestoreFlag[] = "--crash-safety-restorer";
constexpr char kPictureName[] = "XXK-000001S.jpg";

// The two contents the writer switches between, generated like real stores.
std::map<std::string, CdsPacket> Content(int which) { return GenerateStore(kDossiers, 100 + which); }

// Two pictures of different sizes, both within the copy's limits.
std::string PictureBytes(int which) {
  std::string bytes = "\xFF\xD8\xFF\xE0";
  std::mt19937 rng(which + 7);
  bytes.resize(which == 0 ? 20000 : 60000);
  for (std::size_t i = 4; i < bytes.size(); ++i) bytes[i] = static_cast<char>(rng());
  return bytes;
}
fs::path PictureSource(const fs::path& root, int which) { return root / ("source" + std::to_string(which) + ".jpg"); }

// Replaces every dossier table's rows by `content`'s, through the data module's tables.
void PutRows(TDM1& data, const std::map<std::string, CdsPacket>& content) {
  for (const auto& [name, packet] : content) {
    Table& table = data.table(name);
    table.removeAllRows();
    for (const CdsRow& row : packet.rows) table.appendRow(row.values);
  }
}

// The writer: saves the two contents in turn and copies the two pictures in
// turn until it is killed. Around each round's writes it says 'w' (writing
// starts) and 'd' (done) on its output, so the killer can aim at the writes.
int RunWriter(const fs::path& root) {
  test::ScriptedMessages messages;
  TDM1 data(ProgramFolder(root), messages);
  if (data.DataModuleCreate() != StartResult::kOpened) return 2;
  const std::map<std::string, CdsPacket> contents[2] = {Content(0), Content(1)};
  for (int round = 0;; ++round) {
    PutRows(data, contents[round % 2]);
    if (!test::SayToKiller('w')) return 5;
    if (!data.WriteChangedTables()) return 3;
    if (!CopyPicture(PictureSource(root, round % 2), ProgramFolder(root).Images() / kPictureName)) return 4;
    if (!test::SayToKiller('d')) return 5;
  }
}

// The store's tables of content `which`, as the test put them beside the
// program folder, each written over its table file (all but `skip`).
void PutStoreContent(const fs::path& root, int which, const std::string& skip = {}) {
  for (const auto& entry : fs::directory_iterator(root / ("content" + std::to_string(which))))
    if (entry.path().filename() != skip)
      WriteFileAtomically(ProgramFolder(root).Store() / entry.path().filename(), ReadWholeFile(entry.path()));
}

// The backup refresher: puts the two contents into the store in turn, each
// followed by a start, whose last step copies the store into the backup.
int RunBackupRefresher(const fs::path& root) {
  for (int round = 0;; ++round) {
    PutStoreContent(root, round % 2);
    if (!test::SayToKiller('w')) return 5;
    test::ScriptedMessages messages;
    TDM1 data(ProgramFolder(root), messages);
    if (data.DataModuleCreate() != StartResult::kOpened) return 2;
    if (!test::SayToKiller('d')) return 5;
  }
}

// The restorer: damages the store (its main table first, then every other
// table holds content 1 while the backup holds content 0) and starts,
// answering the restore question with yes.
int RunRestorer(const fs::path& root) {
  for (;;) {
    WriteFileAtomically(ProgramFolder(root).Store() / "NT_TBL_MAIN.cds", "not a table");
    PutStoreContent(root, 1, "NT_TBL_MAIN.cds");
    if (!test::SayToKiller('w')) return 5;
    test::ScriptedMessages messages;
    messages.Answer(kYes);
    TDM1 data(ProgramFolder(root), messages);
    if (data.DataModuleCreate() != StartResult::kRestored) return 2;
    if (!test::SayToKiller('d')) return 5;
  }
}

// The full-disk writer: opens the store, lowers the file-size limit to
// `limit` bytes, saves content 1 and copies picture 1, and prints each
// reported failure on a line of its own ("picture" for the copy).
int RunFullDisk(const fs::path& root, rlim_t limit) {
  test::ScriptedMessages messages;
  TDM1 data(ProgramFolder(root), messages);
  if (data.DataModuleCreate() != StartResult::kOpened) return 2;
  PutRows(data, Content(1));
  if (!test::LowerFileSizeLimit(limit)) return 3;
  const bool written = data.WriteChangedTables();
  const std::vector<std::string> failures = data.TakeWriteFailures();
  if (written != failures.empty()) return 4;  // a failure not reported, or a report without failure
  for (const std::string& failure : failures) std::printf("%s\n", failure.c_str());
  if (!CopyPicture(PictureSource(root, 1), ProgramFolder(root).Images() / kPictureName)) std::printf("picture\n");
  std::fflush(stdout);
  std::_Exit(0);  // nothing else may write after the limit
}

// A program folder with generated tables and the two picture sources.
class CrashSafety : public ::testing::Test {
 protected:
  CrashSafety() : root_(disk_.folder().Root()) {
    fs::create_directories(disk_.folder().Images());
    for (int which : {0, 1}) WriteFileAtomically(PictureSource(root_, which), PictureBytes(which));
    WriteFileAtomically(disk_.folder().Images() / kPictureName, PictureBytes(0));
    for (const auto& [name, packet] : Content(0)) initial_[name] = ReadWholeFile(TableFile(name));
  }

  fs::path TableFile(const std::string& name) const { return disk_.folder().Store() / (name + ".cds"); }

  // Starts the writer `flag` on the program folder and kills it during its
  // second round of writes.
  void KillWriter(const char* flag, std::mt19937& rng) const {
    const test::KilledWriter killed = test::KillWriterDuringItsWrites({flag, root_.string()}, rng);
    ASSERT_TRUE(killed.reachedSecondRound) << "the writer ended before its second round, status " << killed.status;
    ASSERT_TRUE(WIFSIGNALED(killed.status)) << "the writer stopped by itself with " << WEXITSTATUS(killed.status);
  }

  // Each dossier table's file as the data module writes it for content `which`,
  // made by the same writes on a copy of the store.
  std::map<std::string, std::string> Written(int which) const {
    ProgramFolderOnDisk scratch(0);
    fs::copy(disk_.folder().Store(), scratch.folder().Store(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    test::ScriptedMessages messages;
    TDM1 data(scratch.folder(), messages);
    EXPECT_EQ(data.DataModuleCreate(), StartResult::kOpened);
    PutRows(data, Content(which));
    std::map<std::string, std::string> files;
    for (const auto& [name, packet] : initial_) files[name] = data.table(name).encode();
    return files;
  }

  // Content `which` as the data module writes it, put beside the program
  // folder for the writers to take.
  void PutContentBeside(int which, const std::map<std::string, std::string>& files) const {
    const fs::path folder = root_ / ("content" + std::to_string(which));
    fs::create_directories(folder);
    for (const auto& [name, bytes] : files) WriteFileAtomically(folder / (name + ".cds"), bytes);
  }

  // Files that a write left beside the tables, the backup or the pictures.
  std::vector<std::string> LeftoverTemporaryFiles() const {
    std::vector<std::string> found;
    for (const fs::path& folder : {disk_.folder().Store(), disk_.folder().Store() / "CdsBK", disk_.folder().Images()})
      for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().find(".tmp-") != std::string::npos)
          found.push_back(entry.path().filename().string());
    return found;
  }

  ProgramFolderOnDisk disk_{kDossiers};
  fs::path root_;
  std::map<std::string, std::string> initial_;  // table → file bytes before any write
};

TEST_F(CrashSafety, KilledWriterLeavesWholeTablesAndPictures) {
  constexpr int kKills = 100;
  const std::map<std::string, std::string> written[2] = {Written(0), Written(1)};
  const std::string pictures[2] = {PictureBytes(0), PictureBytes(1)};
  const unsigned seed = std::random_device{}();
  std::mt19937 rng(seed);
  SCOPED_TRACE("random seed " + std::to_string(seed));
  std::set<std::string> contents_seen;
  for (int kill = 0; kill < kKills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    ASSERT_NO_FATAL_FAILURE(KillWriter(kWriterFlag, rng));

    // No answer is scripted: the restore question would throw.
    test::ScriptedMessages messages;
    TDM1 data(disk_.folder(), messages);
    StartResult opened = StartResult::kRestoreFailed;
    ASSERT_NO_THROW(opened = data.DataModuleCreate()) << "the store needs its backup: " << data.failureDetail();
    ASSERT_EQ(opened, StartResult::kOpened) << data.failureDetail();
    EXPECT_TRUE(messages.Shown().empty()) << messages.Shown().front().text;
    for (const auto& [name, before] : initial_) {
      const std::string now = ReadWholeFile(TableFile(name));
      const int which = now == written[0].at(name) ? 0 : now == written[1].at(name) ? 1 : now == before ? 2 : -1;
      ASSERT_NE(which, -1) << name << " holds neither its previous nor its new rows";
      contents_seen.insert(name + std::to_string(which));
    }
    const std::string picture = ReadWholeFile(disk_.folder().Images() / kPictureName);
    ASSERT_TRUE(picture == pictures[0] || picture == pictures[1]) << "the picture copy is broken";
  }
  // The kills met the writer in both halves of its work: some table was
  // found holding each content.
  for (const char* which : {"0", "1"})
    EXPECT_TRUE(std::any_of(contents_seen.begin(), contents_seen.end(),
                            [&](const std::string& seen) { return seen.ends_with(which); }))
        << "no kill left content " << which;
  EXPECT_EQ(LeftoverTemporaryFiles(), std::vector<std::string>{});
}

TEST_F(CrashSafety, KilledBackupRefreshLeavesEveryBackupFileWhole) {
  constexpr int kKills = 50;
  const std::map<std::string, std::string> written[2] = {Written(0), Written(1)};
  for (int which : {0, 1}) PutContentBeside(which, written[which]);
  const unsigned seed = std::random_device{}();
  std::mt19937 rng(seed);
  SCOPED_TRACE("random seed " + std::to_string(seed));
  for (int kill = 0; kill < kKills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    ASSERT_NO_FATAL_FAILURE(KillWriter(kRefreshFlag, rng));
    // A whole first refresh was done before the kill: every file is there.
    for (const auto& [name, before] : initial_) {
      const std::string saved = ReadWholeFile(disk_.folder().Store() / "CdsBK" / (name + ".cds"));
      ASSERT_TRUE(saved == written[0].at(name) || saved == written[1].at(name) || saved == before)
          << "the backup of " << name << " is torn";
    }
    test::ScriptedMessages messages;
    TDM1 data(disk_.folder(), messages);
    StartResult opened = StartResult::kRestoreFailed;
    ASSERT_NO_THROW(opened = data.DataModuleCreate()) << "the store needs its backup: " << data.failureDetail();
    ASSERT_EQ(opened, StartResult::kOpened) << data.failureDetail();
  }
  EXPECT_EQ(LeftoverTemporaryFiles(), std::vector<std::string>{});
}

TEST_F(CrashSafety, KilledRestoreLeavesTheRestoredStoreOrTheQuestionWithAnIntactBackup) {
  constexpr int kKills = 50;
  const std::map<std::string, std::string> written[2] = {Written(0), Written(1)};
  for (int which : {0, 1}) PutContentBeside(which, written[which]);
  // The backup holds content 0.
  PutStoreContent(root_, 0);
  {
    test::ScriptedMessages messages;
    TDM1 first(disk_.folder(), messages);
    ASSERT_EQ(first.DataModuleCreate(), StartResult::kOpened);
  }
  const fs::path backupFolder = disk_.folder().Store() / "CdsBK";
  const std::map<std::string, std::string> backup = FilesOf(backupFolder);
  const unsigned seed = std::random_device{}();
  std::mt19937 rng(seed);
  SCOPED_TRACE("random seed " + std::to_string(seed));
  int restored = 0;
  int asked = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    ASSERT_NO_FATAL_FAILURE(KillWriter(kRestoreFlag, rng));

    test::ScriptedMessages messages;
    messages.Answer(kNo);
    TDM1 data(disk_.folder(), messages);
    StartResult opened = StartResult::kRestoreFailed;
    ASSERT_NO_THROW(opened = data.DataModuleCreate()) << data.failureDetail();
    if (opened == StartResult::kOpened) {
      ++restored;
      EXPECT_TRUE(messages.Shown().empty());
      for (const auto& [name, before] : initial_)
        ASSERT_EQ(ReadWholeFile(TableFile(name)), backup.at(name + ".cds"))
            << name << " was not restored, yet the store opened";
    } else {
      ++asked;
      ASSERT_EQ(opened, StartResult::kRestoreDeclined) << data.failureDetail();
      ASSERT_FALSE(messages.Shown().empty());
      EXPECT_EQ(messages.Shown().front(), kRestoreQuestion);
    }
    ASSERT_EQ(FilesOf(backupFolder), backup) << "the restore changed the backup";
  }
  // The kills met the writer both before and after its restore was complete.
  EXPECT_GT(restored, 0);
  EXPECT_GT(asked, 0);
  EXPECT_EQ(LeftoverTemporaryFiles(), std::vector<std::string>{});
}

TEST_F(CrashSafety, FullDiskReportsEveryFailedWriteAndKeepsTheOldFile) {
  const std::map<std::string, std::string> written = Written(1);
  std::vector<std::size_t> sizes;
  for (const auto& [name, bytes] : written) sizes.push_back(bytes.size());
  std::sort(sizes.begin(), sizes.end());
  const std::string old_picture = PictureBytes(0);
  const std::string new_picture = PictureBytes(1);
  // No room at all, room for the smaller half of the files, room for all.
  for (const std::size_t limit : {std::size_t{0}, sizes[sizes.size() / 2], std::max(sizes.back(), new_picture.size())}) {
    SCOPED_TRACE("limit " + std::to_string(limit));
    // Each limit starts from the store as generated.
    for (const auto& [name, bytes] : initial_) WriteFileAtomically(TableFile(name), bytes);
    WriteFileAtomically(disk_.folder().Images() / kPictureName, old_picture);

    const test::FinishedWriter run = test::RunWriter({kFullDiskFlag, root_.string(), std::to_string(limit)});
    ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << "writer status " << run.status;
    const std::string& report = run.output;

    int failed = 0;
    for (const auto& [name, bytes] : written) {
      const std::string now = ReadWholeFile(TableFile(name));
      const std::string line = TableFile(name).string() + ": cannot write: File too large\n";
      if (bytes.size() <= limit) {
        EXPECT_EQ(now, bytes) << name << " was not written";
        EXPECT_EQ(report.find(line), std::string::npos) << report;
      } else {
        ++failed;
        EXPECT_EQ(now, initial_.at(name)) << name << " lost its old rows";
        EXPECT_NE(report.find(line), std::string::npos) << name << " failed unreported:\n" << report;
      }
    }
    EXPECT_EQ(static_cast<int>(std::count(report.begin(), report.end(), '\n')),
              failed + (new_picture.size() > limit ? 1 : 0))
        << report;
    const std::string picture = ReadWholeFile(disk_.folder().Images() / kPictureName);
    EXPECT_EQ(picture, new_picture.size() <= limit ? new_picture : old_picture);
    EXPECT_EQ(report.find("picture") != std::string::npos, new_picture.size() > limit) << report;
    EXPECT_EQ(LeftoverTemporaryFiles(), std::vector<std::string>{});
  }
}

TEST(LeftoverTemporaryFiles, OnlyWhatAWriteLeftGoes) {
  const std::vector<std::pair<std::string, bool>> files = {
      {"NT_TBL_MAIN.cds.tmp-A01OSe", true},   // a table write cut short
      {"XXK-000001S.jpg.tmp-x7Yz09", true},   // a picture copy cut short
      {"NT_TBL_MAIN.cds", false},
      {"XXK-000001S.tmp-abcdef", false},      // a picture chosen with an odd extension
      {"NT_TBL_MAIN.cds.tmp-short", false},
      {"notes.tmp-abcdef.txt", false},
  };
  TempDir dir;
  for (const auto& [name, leftover] : files) WriteFileAtomically(dir.path() / name, "bytes");
  RemoveLeftoverTemporaryFiles(dir.path());
  for (const auto& [name, leftover] : files) EXPECT_EQ(fs::exists(dir.path() / name), !leftover) << name;
}

}  // namespace
}  // namespace tessaline::store::testing

int main(int argc, char** argv) {
  namespace st = tessaline::store::testing;
  tessaline::test::UseMemoryForScratchFolders();
  if (argc == 3 && std::string_view(argv[1]) == st::kWriterFlag) return st::RunWriter(argv[2]);
  if (argc == 3 && std::string_view(argv[1]) == st::kRefreshFlag) return st::RunBackupRefresher(argv[2]);
  if (argc == 3 && std::string_view(argv[1]) == st::kRestoreFlag) return st::RunRestorer(argv[2]);
  if (argc == 4 && std::string_view(argv[1]) == st::kFullDiskFlag)
    return st::RunFullDisk(argv[2], static_cast<rlim_t>(std::stoull(argv[3])));
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
