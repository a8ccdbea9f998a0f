// The data module: first start and the automatic backup, restoring a broken
// store, pending table files, views and lookups, writing back.
#include "store/data_module.h"

#include <fstream>
#include <map>
#include <regex>

#include <gtest/gtest.h>

#include "common/atomic_file.h"
#include "store/schemas.h"
#include "store/store_files.h"
#include "store/value_ops.h"
#include "tests/store/data_module_support.h"
#include "tests/support/scripted_messages.h"

namespace tessaline::store {
namespace {

namespace fs = std::filesystem;
using testing::Bytes;
using testing::FilesOf;
using testing::ProgramFolderOnDisk;
using testing::WriteTable;

using testing::kRestoreQuestion;
const Message& kEnding = testing::kEndingNotice;
// Shown with only an OK button when a table is damaged and no backup exists; the tests compare the
// whole message, buttons included.
const Message kNoBackup{"Tessaline", "バックアップデータが見つかりません。\r\nシステムを終了します。",
                        MessageIcon::Error, kOk};
// Shown when a pending file cannot be installed; the start still opens and shows it again on every
// start.
const Message kInstallFailed{"Tessaline",
                             "ファイルのインストールが不完全です。\r\n入力システムを再インストールして下さい。",
                             MessageIcon::Error, kOk};


// Reads one field of every row the cursor shows, in its current order and filter, as text.
// Comparing the result checks order as well as values.
std::vector<std::string> Column(Cursor& cursor, const char* field) {
  std::vector<std::string> out;
  const int f = cursor.fieldIndex(field);
  for (int p = 0; p < cursor.rowCount(); ++p) out.push_back(FieldText(cursor.valueAt(p, f)));
  return out;
}

// Each test gets a fresh folder with three generated dossiers and one message script. Tests
// needing another shape build a local ProgramFolderOnDisk and their own script, so scripted
// answers do not carry over.
class DataModuleTest : public ::testing::Test {
 protected:
  StartResult Start(TDM1& dm) { return dm.DataModuleCreate(); }
  ProgramFolderOnDisk disk{3};
  test::ScriptedMessages messages;
};

TEST_F(DataModuleTest, FirstStartCreatesTheBackupFromEveryStoreFile) {
  // A plain non-table file and a sub-folder show what the backup copies: every plain file of the
  // store, but no folders.
  std::ofstream(disk.store("readme.txt")) << "kept";
  fs::create_directories(disk.store("old"));
  const auto before = FilesOf(disk.folder().Store());
  TDM1 dm(disk.folder(), messages);
  EXPECT_EQ(dm.DataModuleCreate(), StartResult::kOpened);
  EXPECT_TRUE(messages.Shown().empty());
  // The snapshot was taken before the start, so the backup must equal the store as it was, readme
  // included.
  EXPECT_EQ(FilesOf(disk.store("CdsBK")), before);
  EXPECT_FALSE(fs::exists(disk.store("CdsBK/old")));
  EXPECT_EQ(dm.main().rowCount(), 3);
}

TEST_F(DataModuleTest, ViewsFollowTheCurrentDossierAndAddRowsToTheirBase) {
  WriteTable(disk.store("NT_TBL_CONST_CONDITION.cds"), "NT_TBL_CONST_CONDITION",
             {{{"REG_NO", "XXK-000001"}, {"ORD", "3"}, {"NAME", "a"}},
              {{"REG_NO", "XXK-000002"}, {"ORD", "3"}, {"NAME", "b"}},
              {{"REG_NO", "XXK-000002"}, {"ORD", "1"}, {"NAME", "c"}}});
  TDM1 dm(disk.folder(), messages);
  ASSERT_EQ(dm.DataModuleCreate(), StartResult::kOpened);
  // This view shows only the current dossier's rows whose ORD is 3: for XXK-000002 that is b, not
  // c with ORD 1.
  Cursor& third = dm.cursor("NT_TBL_CONST_CONDITION_3");
  dm.main().locate({"REG_NO"}, {Value("XXK-000002")});
  EXPECT_EQ(Column(third, "NAME"), std::vector<std::string>{"b"});
  dm.main().locate({"REG_NO"}, {Value("XXK-000003")});
  // XXK-000003 has no rows in this table, so the view is empty.
  EXPECT_TRUE(third.isEmpty());
  // A row inserted through the view takes the current dossier's REG_NO and lands in the base
  // table, which grows from 3 to 4 rows.
  third.insert();
  third.setValue("ORD", Value("3"));
  third.post();
  EXPECT_EQ(dm.table("NT_TBL_CONST_CONDITION").rowCount(), 4U);
  EXPECT_EQ(FieldText(third.value("REG_NO")), "XXK-000003");
  // The base table's own cursor also follows the current dossier: of its four rows, only the new
  // one belongs to XXK-000003.
  EXPECT_EQ(dm.cursor("NT_TBL_CONST_CONDITION").rowCount(), 1);

  // Every defined view must open by its name without throwing.
  for (const ViewDefinition& view : ViewDefinitions()) EXPECT_NO_THROW(dm.cursor(view.name)) << view.name;
  Cursor& moc = dm.cursor("PL_TBL_PROJECT_MOC");
  // In this view the lookup field PJT_TYPE comes right after PJT_NAME.
  EXPECT_EQ(moc.fieldName(moc.fieldIndex("PJT_NAME") + 1), "PJT_TYPE");
  EXPECT_TRUE(moc.isLookupField(moc.fieldIndex("PJT_TYPE")));
}

TEST_F(DataModuleTest, ProjectTypesAreBuiltInWhenTheirFileIsMissingAndWrittenAtClose) {
  // With the file gone, the start supplies the seven built-in project types: codes 1 to 6 and 9.
  fs::remove(disk.store("PL_STBL_PJT_TYPE.cds"));
  TDM1 dm(disk.folder(), messages);
  ASSERT_EQ(dm.DataModuleCreate(), StartResult::kOpened);
  EXPECT_EQ(Column(dm.cursor("PL_STBL_PJT_TYPE"), "CD"), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "9"}));
  const std::string client = Bytes(disk.store("PL_STBL_CLIENT_MOC.cds"));
  // Closing writes the built-in types to a new file but leaves an unchanged table's file byte for
  // byte as it was.
  dm.CloseTables();
  EXPECT_EQ(Table::Open("PL_STBL_PJT_TYPE", disk.store("PL_STBL_PJT_TYPE.cds"))->rowCount(), 7U);
  EXPECT_EQ(Bytes(disk.store("PL_STBL_CLIENT_MOC.cds")), client);
}

TEST_F(DataModuleTest, CorruptMainTableIsRestoredFromTheBackup) {
  {
    // A first start creates the backup that the later restore copies from.
    TDM1 first(disk.folder(), messages);
    ASSERT_EQ(first.DataModuleCreate(), StartResult::kOpened);
  }
  const auto backup = FilesOf(disk.store("CdsBK"));
  std::ofstream(disk.store("NT_TBL_MAIN.cds"), std::ios::trunc) << "not a table";
  // A file that is not a table shows that the restore replaces only table files and keeps the
  // store's other files.
  std::ofstream(disk.store("notes.txt")) << "notes";
  messages.Answer(kYes);
  TDM1 dm(disk.folder(), messages);
  EXPECT_EQ(dm.DataModuleCreate(), StartResult::kRestored);
  // With kYes scripted, the question is shown exactly once and no notice follows it.
  EXPECT_EQ(messages.Shown(), std::vector<Message>{kRestoreQuestion});
  EXPECT_EQ(dm.main().rowCount(), 3);
  EXPECT_EQ(Bytes(disk.store("NT_TBL_MAIN.cds")), backup.at("NT_TBL_MAIN.cds"));
  EXPECT_EQ(Bytes(disk.store("notes.txt")), "notes");
  // The restore reads the backup without changing any of its files.
  EXPECT_EQ(FilesOf(disk.store("CdsBK")), backup);
  // Views built on the restored tables open as well.
  EXPECT_NO_THROW(dm.cursor("NT_TBL_INFO_IMAGES7"));
}

// The backup refresh and the restore put new files in place by renaming
// them: a second name of a replaced file (standing for a reader holding it,
// or for the disk blocks a crash would leave) keeps its old bytes.
TEST_F(DataModuleTest, BackupRefreshAndRestoreReplaceFilesInsteadOfWritingOverThem) {
  {
    TDM1 first(disk.folder(), messages);
    ASSERT_EQ(first.DataModuleCreate(), StartResult::kOpened);
  }
  const std::string oldBackup = Bytes(disk.store("CdsBK/NT_TBL_MAIN.cds"));
  const fs::path backupLink = disk.folder().Root() / "backup-main";
  // A hard link is a second name for the same file. Had the refresh written over the old backup
  // file in place, the link would show the new bytes.
  fs::create_hard_link(disk.store("CdsBK/NT_TBL_MAIN.cds"), backupLink);
  // Changing the main table makes the next start's refresh copy different bytes, so the two can be
  // told apart.
  WriteTable(disk.store("NT_TBL_MAIN.cds"), "NT_TBL_MAIN", {{{"REG_NO", "XXK-000009"}}});
  {
    TDM1 second(disk.folder(), messages);
    ASSERT_EQ(second.DataModuleCreate(), StartResult::kOpened);
  }
  EXPECT_EQ(Bytes(disk.store("CdsBK/NT_TBL_MAIN.cds")), Bytes(disk.store("NT_TBL_MAIN.cds")));
  EXPECT_EQ(Bytes(backupLink), oldBackup) << "the backup refresh wrote over the old backup file";

  WriteFileAtomically(disk.store("NT_TBL_MAIN.cds"), "not a table");
  const fs::path damagedLink = disk.folder().Root() / "damaged-main";
  // Same check for the restore: the link keeps the damaged bytes only if the restored file is a
  // new file renamed into place.
  fs::create_hard_link(disk.store("NT_TBL_MAIN.cds"), damagedLink);
  messages.Answer(kYes);
  TDM1 dm(disk.folder(), messages);
  EXPECT_EQ(dm.DataModuleCreate(), StartResult::kRestored);
  EXPECT_EQ(Bytes(disk.store("NT_TBL_MAIN.cds")), Bytes(disk.store("CdsBK/NT_TBL_MAIN.cds")));
  EXPECT_EQ(Bytes(damagedLink), "not a table") << "the restore wrote over the damaged file";
}

// A store that a crash left half restored opens as a damaged one: the start
// asks again and restores from the backup, which the restore never changes;
// reading it is refused.
TEST_F(DataModuleTest, AStoreLeftHalfRestoredIsRestoredAgain) {
  {
    TDM1 first(disk.folder(), messages);
    ASSERT_EQ(first.DataModuleCreate(), StartResult::kOpened);
  }
  const auto backup = FilesOf(disk.store("CdsBK"));
  // The state of a restore cut short: one table restored, the others still
  // the store's (here other rows than the backup's), and the mark.
  WriteTable(disk.store("NT_TBL_DETAIL.cds"), "NT_TBL_DETAIL", {{{"REG_NO", "XXK-000001"}}});
  // The mark file by itself makes the store count as damaged, even though every table file can be
  // read.
  WriteFileAtomically(disk.store("CdsBK.restoring"), "");
  {
    TDM1 reader(disk.folder(), messages);
    // Reading refuses such a store and names the mark in its detail, without asking anything.
    EXPECT_FALSE(reader.OpenForReading());
    EXPECT_NE(reader.failureDetail().find("CdsBK.restoring"), std::string::npos) << reader.failureDetail();
  }
  messages.Answer(kYes);
  TDM1 dm(disk.folder(), messages);
  EXPECT_EQ(dm.DataModuleCreate(), StartResult::kRestored);
  EXPECT_EQ(messages.Shown(), std::vector<Message>{kRestoreQuestion});
  EXPECT_EQ(Bytes(disk.store("NT_TBL_DETAIL.cds")), backup.at("NT_TBL_DETAIL.cds"));
  // A restore that finishes removes the mark.
  EXPECT_FALSE(fs::exists(disk.store("CdsBK.restoring")));
  EXPECT_EQ(FilesOf(disk.store("CdsBK")), backup);
}

// A backup file that cannot be read stops the restore before any file of
// the store is replaced.
TEST_F(DataModuleTest, ARestoreThatCannotReadTheBackupChangesNoTable) {
  {
    TDM1 first(disk.folder(), messages);
    ASSERT_EQ(first.DataModuleCreate(), StartResult::kOpened);
  }
  fs::remove(disk.store("CdsBK/NT_TBL_DETAIL.cds"));
  // A dangling symbolic link in place of a backup table leaves its name listed but its bytes
  // unreadable.
  fs::create_symlink(disk.folder().Root() / "nowhere.cds", disk.store("CdsBK/NT_TBL_DETAIL.cds"));
  WriteFileAtomically(disk.store("NT_TBL_MAIN.cds"), "not a table");
  // Snapshot of the store with its damaged main table, to show the failed restore replaces
  // nothing.
  std::map<std::string, std::string> tables = FilesOf(disk.folder().Store());
  messages.Answer(kYes);
  TDM1 dm(disk.folder(), messages);
  EXPECT_EQ(dm.DataModuleCreate(), StartResult::kRestoreFailed);
  std::map<std::string, std::string> after = FilesOf(disk.folder().Store());
  after.erase("CdsBK.restoring");  // the store stays marked as damaged
  EXPECT_EQ(after, tables);
  // The detail names the failed copy of the backup rather than the damaged table.
  EXPECT_NE(dm.failureDetail().find("the backup could not be copied"), std::string::npos) << dm.failureDetail();
}

TEST_F(DataModuleTest, RefusedOrImpossibleRestoreEndsWithoutTouchingTheStore) {
  // answer is the scripted reply to the restore question, result the expected start result, and
  // notice the second message expected after the question.
  struct Case {
    const char* name;
    bool withBackup;
    MessageButton answer;
    StartResult result;
    Message notice;
  };
  // Declining gives the ending notice. Without a first start there is no backup, so even a yes
  // leads to the no-backup notice.
  for (const Case& c : {Case{"declined", true, kNo, StartResult::kRestoreDeclined, kEnding},
                        Case{"no backup", false, kYes, StartResult::kNoBackup, kNoBackup}}) {
    SCOPED_TRACE(c.name);
    ProgramFolderOnDisk local(2);
    if (c.withBackup) {
      TDM1 first(local.folder(), messages);
      ASSERT_EQ(first.DataModuleCreate(), StartResult::kOpened);
    }
    // Truncating the detail table to a few bytes damages it, so the start asks the restore
    // question.
    std::ofstream(local.store("NT_TBL_DETAIL.cds"), std::ios::trunc) << "broken";
    const auto before = FilesOf(local.folder().Store());
    test::ScriptedMessages script;
    script.Answer(c.answer);
    TDM1 dm(local.folder(), script);
    EXPECT_EQ(dm.DataModuleCreate(), c.result);
    EXPECT_EQ(script.Shown(), (std::vector<Message>{kRestoreQuestion, c.notice}));
    EXPECT_FALSE(dm.isOpen());
    // Nothing in the store changes, the damaged file included.
    EXPECT_EQ(FilesOf(local.folder().Store()), before);
    // The detail names the table that could not be read.
    EXPECT_NE(dm.failureDetail().find("NT_TBL_DETAIL"), std::string::npos);
  }
}

TEST_F(DataModuleTest, PendingContactTableWithATrailingFieldTakesTheOldRows) {
  // The old orders of XXK-000001 are 5, 9999, 2 and 2. After the install they are renumbered 1 to
  // 4 in that dossier, giving c, d, a, b, while e alone in XXK-000002 goes from 7 to 1.
  WriteTable(disk.store("NT_TBL_COMPANY.cds"), "NT_TBL_COMPANY",
             {{{"REC_ID", 1}, {"REG_NO", "XXK-000001"}, {"SALES_COMPANY_OTHER", "a"}, {"SALES_ORDER_OTHER", 5}},
              {{"REC_ID", 2}, {"REG_NO", "XXK-000001"}, {"SALES_COMPANY_OTHER", "b"}, {"SALES_ORDER_OTHER", 9999}},
              {{"REC_ID", 3}, {"REG_NO", "XXK-000001"}, {"SALES_COMPANY_OTHER", "c"}, {"SALES_ORDER_OTHER", 2}},
              {{"REC_ID", 4}, {"REG_NO", "XXK-000001"}, {"SALES_COMPANY_OTHER", "d"}, {"SALES_ORDER_OTHER", 2}},
              {{"REC_ID", 1}, {"REG_NO", "XXK-000002"}, {"SALES_COMPANY_OTHER", "e"}, {"SALES_ORDER_OTHER", 7}}});
  // The pending file has the table's layout plus one trailing field, SALES_NOTE, and no rows; the
  // old rows must move into it.
  WriteTable(disk.store("_NT_TBL_COMPANY.cds"), "NT_TBL_COMPANY", {}, {FieldDef::String("SALES_NOTE", 64)});
  const std::string oldFile = Bytes(disk.store("NT_TBL_COMPANY.cds"));
  const std::string pending = Bytes(disk.store("_NT_TBL_COMPANY.cds"));

  TDM1 dm(disk.folder(), messages);
  ASSERT_EQ(dm.DataModuleCreate(), StartResult::kOpened);
  EXPECT_TRUE(messages.Shown().empty());
  // Once installed, the pending file is gone and its bytes become the table's template.
  EXPECT_FALSE(fs::exists(disk.store("_NT_TBL_COMPANY.cds")));
  EXPECT_EQ(Bytes(disk.folder().Templates() / "NT_TBL_COMPANY.cds"), pending);
  // The replaced table file is kept, unchanged, in exactly one folder under BackUp whose name is
  // fourteen digits.
  std::vector<fs::path> stamps(fs::directory_iterator(disk.store("BackUp")), fs::directory_iterator());
  ASSERT_EQ(stamps.size(), 1U);
  EXPECT_TRUE(std::regex_match(stamps[0].filename().string(), std::regex("[0-9]{14}")));
  EXPECT_EQ(Bytes(stamps[0] / "NT_TBL_COMPANY.cds"), oldFile);

  const auto installed = Table::Open("NT_TBL_COMPANY", disk.store("NT_TBL_COMPANY.cds"));
  // The installed table has one field more than the schema: the trailing one from the pending
  // file.
  ASSERT_EQ(installed->fieldCount(), static_cast<int>(SchemaOf("NT_TBL_COMPANY").fields.size()) + 1);
  Cursor walk(installed);
  walk.setOrder({{"REG_NO"}, {"SALES_ORDER_OTHER"}});
  EXPECT_EQ(Column(walk, "SALES_COMPANY_OTHER"), (std::vector<std::string>{"c", "d", "a", "b", "e"}));
  EXPECT_EQ(Column(walk, "SALES_ORDER_OTHER"), (std::vector<std::string>{"1", "2", "3", "4", "1"}));
  // The table open in the data module has the new layout too, not the old one.
  EXPECT_EQ(dm.table("NT_TBL_COMPANY").fieldCount(), installed->fieldCount());
}

TEST_F(DataModuleTest, PendingCodeTableSimplyReplacesItsFile) {
  // A code table's pending file carries its own rows, here one client row.
  WriteTable(disk.store("_PL_STBL_CLIENT_MOC.cds"), "PL_STBL_CLIENT_MOC", {{{"CD", "801"}, {"CLIENT", "x"}}});
  const std::string pending = Bytes(disk.store("_PL_STBL_CLIENT_MOC.cds"));
  const std::string templ = Bytes(disk.folder().Templates() / "NT_TBL_MAIN.cds");
  TDM1 dm(disk.folder(), messages);
  ASSERT_EQ(dm.DataModuleCreate(), StartResult::kOpened);
  EXPECT_TRUE(messages.Shown().empty());
  EXPECT_EQ(Bytes(disk.store("PL_STBL_CLIENT_MOC.cds")), pending);
  EXPECT_FALSE(fs::exists(disk.store("_PL_STBL_CLIENT_MOC.cds")));
  // Replacing a code table keeps no copy of the old file, so no BackUp folder appears.
  EXPECT_FALSE(fs::exists(disk.store("BackUp")));
  EXPECT_EQ(dm.cursor("PL_STBL_CLIENT_MOC").rowCount(), 1);
}

// A pending file that cannot be installed leaves the store, the pending file
// and the templates as they were; the start goes on and warns every time.
TEST_F(DataModuleTest, PendingFileThatCannotBeInstalledChangesNothing) {
  struct Case {
    const char* name;
    const char* pendingFile;
    const char* table;
    const char* removeTarget;  // nullptr: the target stays
    std::vector<FieldDef> extra;
  };
  // A contact table with fewer fields than the stored one cannot take its rows.
  std::vector<FieldDef> fewer = SchemaOf("NT_TBL_COMPANY").fields;
  // Dropping the last field gives a layout narrower than the stored table's, so the stored rows
  // have no place for that field.
  fewer.pop_back();
  for (const Case& c :
       {Case{"dossier table without target",
             "_NT_TBL_DETAIL_FREE.cds",
             "NT_TBL_DETAIL_FREE",
             "NT_TBL_DETAIL_FREE.cds",
             {}},
        Case{"code table without target", "_NT_STBL_HAC_SAI.cds", "NT_STBL_HAC_SAI", "NT_STBL_HAC_SAI.cds", {}},
        Case{"rows that do not fit", "_NT_TBL_COMPANY.cds", "NT_TBL_COMPANY", nullptr, {}}}) {
    SCOPED_TRACE(c.name);
    ProgramFolderOnDisk local(2);
    // The first two cases remove the table file that the pending file would replace.
    if (c.removeTarget != nullptr) fs::remove(local.store(c.removeTarget));
    if (c.removeTarget == nullptr) {
      Table shortTable(c.table, fewer);
      shortTable.setPath(local.store(c.pendingFile));
      shortTable.save();
    } else {
      WriteTable(local.store(c.pendingFile), c.table, {});
    }
    const auto store = FilesOf(local.folder().Store());
    const auto templates = FilesOf(local.folder().Templates());
    // Two starts show the failure is met anew each time: each one warns and leaves the pending
    // file as it was.
    for (int start = 0; start < 2; ++start) {
      test::ScriptedMessages script;
      TDM1 dm(local.folder(), script);
      ASSERT_EQ(dm.DataModuleCreate(), StartResult::kOpened);
      EXPECT_EQ(script.Shown(), std::vector<Message>{kInstallFailed});
      EXPECT_EQ(Bytes(local.store(c.pendingFile)), store.at(c.pendingFile));
    }
    auto after = FilesOf(local.folder().Store());
    // Missing tables are written, empty, when the store closes.
    if (c.removeTarget != nullptr) after.erase(c.removeTarget);
    EXPECT_EQ(after, store);
    EXPECT_EQ(FilesOf(local.folder().Templates()), templates);
  }
}

TEST_F(DataModuleTest, ReadOnlyAndDifferentlySpelledTableFilesOpenAndStayOneFile) {
  fs::rename(disk.store("NT_TBL_DETAIL.cds"), disk.store("nt_tbl_detail.CDS"));
  // The main table is made read-only; the start gives the owner write permission back.
  fs::permissions(disk.store("NT_TBL_MAIN.cds"), fs::perms::owner_read | fs::perms::group_read);
  TDM1 dm(disk.folder(), messages);
  ASSERT_EQ(dm.DataModuleCreate(), StartResult::kOpened);
  EXPECT_NE(fs::status(disk.store("NT_TBL_MAIN.cds")).permissions() & fs::perms::owner_write, fs::perms::none);
  // The table keeps its differently spelled file name instead of gaining the usual one.
  EXPECT_EQ(dm.table("NT_TBL_DETAIL").path().filename(), "nt_tbl_detail.CDS");
  dm.main().first();
  dm.cursor("NT_TBL_DETAIL").setValue("SALES_COMPANY", Value("changed"));
  dm.cursor("NT_TBL_DETAIL").post();
  dm.CloseTables();
  // Closing writes to that same file, so no second file with the usual spelling appears.
  EXPECT_FALSE(fs::exists(disk.store("NT_TBL_DETAIL.cds")));
  const auto written = Table::Open("NT_TBL_DETAIL", disk.store("nt_tbl_detail.CDS"));
  const int company = written->requireField("SALES_COMPANY");
  int changed = 0;
  // Exactly one row holds the new company: the detail row of the first dossier, changed through
  // the cursor.
  for (const RowId id : written->rowIds())
    changed += written->row(id)[static_cast<std::size_t>(company)] == Value("changed");
  EXPECT_EQ(changed, 1);
}

TEST_F(DataModuleTest, OpeningForReadingShowsTheStoreAndChangesNothing) {
  // A first start (no backup folder), a pending file, a read-only table, a
  // table file missing (the project types are built in), a write of
  // another program in progress.
  fs::copy_file(disk.store("PL_STBL_CLIENT_MOC.cds"), disk.store("_PL_STBL_CLIENT_MOC.cds"));
  fs::permissions(disk.store("NT_TBL_MAIN.cds"), fs::perms::owner_read | fs::perms::group_read);
  fs::remove(disk.store("PL_STBL_PJT_TYPE.cds"));
  // A temporary file of another program's write must survive reading untouched.
  store::WriteFileAtomically(disk.store("NT_TBL_DETAIL.cds.tmp-abc123"), "being written");
  const auto before = FilesOf(disk.folder().Store());
  {
    TDM1 dm(disk.folder(), messages);
    ASSERT_TRUE(dm.OpenForReading()) << dm.failureDetail();
    EXPECT_EQ(Column(dm.main(), "REG_NO"), (std::vector<std::string>{"XXK-000001", "XXK-000002", "XXK-000003"}));
    EXPECT_GT(dm.cursor("PL_STBL_PJT_TYPE").rowCount(), 0);
    dm.main().first();
    dm.cursor("NT_TBL_DETAIL").setValue("SALES_COMPANY", Value("changed"));
    dm.cursor("NT_TBL_DETAIL").post();
    // Saving is refused while reading, even though a row changed in memory.
    EXPECT_FALSE(dm.SaveTable(dm.table("NT_TBL_DETAIL")));
    dm.CloseTables();
  }
  // Every file is as before: the pending file, the missing table and the read-only permission
  // included.
  EXPECT_EQ(FilesOf(disk.folder().Store()), before);
  // Reading makes no backup, even on what would be a first start.
  EXPECT_FALSE(fs::exists(disk.store("CdsBK")));
  EXPECT_EQ(fs::status(disk.store("NT_TBL_MAIN.cds")).permissions() & fs::perms::owner_write, fs::perms::none);
  EXPECT_TRUE(messages.Shown().empty());

  // A table that cannot be read: told why, no question, nothing restored.
  store::WriteFileAtomically(disk.store("NT_TBL_COMPANY.cds"), "damaged");
  TDM1 dm(disk.folder(), messages);
  // A damaged table makes reading fail and names the file, with no question shown and no restore.
  EXPECT_FALSE(dm.OpenForReading());
  EXPECT_NE(dm.failureDetail().find("NT_TBL_COMPANY.cds"), std::string::npos) << dm.failureDetail();
  EXPECT_FALSE(dm.isOpen());
  EXPECT_TRUE(messages.Shown().empty());
  EXPECT_EQ(Bytes(disk.store("NT_TBL_COMPANY.cds")), "damaged");
}

TEST_F(DataModuleTest, DeleteAllRemovesTheDossiersRowsAndWritesTheFile) {
  TDM1 dm(disk.folder(), messages);
  ASSERT_EQ(dm.DataModuleCreate(), StartResult::kOpened);
  Cursor& contacts = dm.cursor("NT_TBL_COMPANY");
  int dossier = 0;
  // Steps to the first dossier that has contacts, so the test does not depend on which dossiers
  // the generator filled.
  for (dm.main().first(); contacts.isEmpty() && !dm.main().eof(); dm.main().next()) ++dossier;
  ASSERT_FALSE(contacts.isEmpty());
  // Rows of other dossiers stay. Because DeleteAll also writes the file, reopening it from disk
  // shows just those rows.
  const std::size_t others = dm.table("NT_TBL_COMPANY").rowCount() - static_cast<std::size_t>(contacts.rowCount());
  dm.DeleteAll(contacts);
  EXPECT_TRUE(contacts.isEmpty());
  EXPECT_EQ(Table::Open("c", disk.store("NT_TBL_COMPANY.cds"))->rowCount(), others);
}

TEST_F(DataModuleTest, SubCdsPostKeepsRowsHoldingMoreThanTheirKeys) {
  struct Case {
    const char* name;
    bool fillCompany;
    // rowsAfter is the count of contact rows left in the table once SubCdsPost has handled the new
    // row.
    std::size_t rowsAfter;
  };
  for (const Case& c : {Case{"keys only", false, 0}, Case{"a company name", true, 1}}) {
    SCOPED_TRACE(c.name);
    ProgramFolderOnDisk local(0);
    WriteTable(local.store("NT_TBL_MAIN.cds"), "NT_TBL_MAIN", {{{"REG_NO", "XXK-000001"}}});
    TDM1 dm(local.folder(), messages);
    ASSERT_EQ(dm.DataModuleCreate(), StartResult::kOpened);
    dm.main().first();
    Cursor& contacts = dm.cursor("NT_TBL_COMPANY");
    contacts.insert();
    contacts.setValue("REC_ID", Value(1.0));
    if (c.fillCompany) contacts.setValue("SALES_COMPANY_OTHER", Value("co"));
    dm.SubCdsPost(contacts, 2);
    // Whatever happens to the row, the cursor ends up out of insert or edit mode.
    EXPECT_EQ(contacts.state(), CursorState::kBrowse);
    EXPECT_EQ(dm.table("NT_TBL_COMPANY").rowCount(), c.rowsAfter);
    // A stored row holding only its keys goes too.
    if (c.fillCompany) {
      // Clearing the only value that is not a key turns the stored row into a keys-only row, which
      // the next SubCdsPost removes.
      contacts.setValue("SALES_COMPANY_OTHER", Value(""));
      contacts.post();
      dm.SubCdsPost(contacts, 2);
      EXPECT_EQ(dm.table("NT_TBL_COMPANY").rowCount(), 0U);
    }
  }
}

TEST_F(DataModuleTest, TempFolderIsEmptiedAndFilledWithTemplates) {
  std::ofstream(disk.folder().Temp() / "left.cds") << "x";
  // A read-only leftover shows that emptying Temp removes even files the owner cannot write.
  fs::permissions(disk.folder().Temp() / "left.cds", fs::perms::owner_read);
  TDM1 dm(disk.folder(), messages);
  dm.DeleteTempFiles();
  EXPECT_TRUE(fs::is_empty(disk.folder().Temp()));
  dm.SetZeroFiles();
  // SetZeroFiles fills Temp with thirteen files. The main one is a byte copy of its template,
  // named with a .Cds suffix.
  EXPECT_EQ(FilesOf(disk.folder().Temp()).size(), 13U);
  EXPECT_EQ(Bytes(disk.folder().Temp() / "NT_TBL_MAIN.Cds"), Bytes(disk.folder().Templates() / "NT_TBL_MAIN.cds"));
  Cursor& temp = dm.OpenWorkingTable("NT_TBL_MAIN");
  // Working tables get the CdsTemp prefix in front of the table name.
  EXPECT_EQ(temp.table().name(), "CdsTempNT_TBL_MAIN");
  temp.insert();
  temp.setValue("REG_NO", Value("XXK-000042"));
  temp.post();
  // Closing writes the working table to its Temp file, which then holds the one inserted row.
  dm.CloseWorkingTable("NT_TBL_MAIN");
  EXPECT_EQ(Table::Open("t", disk.folder().Temp() / "NT_TBL_MAIN.Cds")->rowCount(), 1U);
  fs::remove(disk.folder().Temp() / "NT_TBL_DETAIL.Cds");
  // A missing working file makes the open throw FileError; it is not created again.
  EXPECT_THROW(dm.OpenWorkingTable("NT_TBL_DETAIL"), FileError);
}

}  // namespace
}  // namespace tessaline::store
