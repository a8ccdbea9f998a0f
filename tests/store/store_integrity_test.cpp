// What keeps the store whole: a damaged store (a missing or misshapen
// dossier table) is never opened nor taken as the backup, older layouts are
// brought up to date, an interrupted install of a pending file finishes
// without carrying rows over twice, and a table file that cannot be written
// neither ends the program nor stops the other tables from being written.
#include <fstream>
#include <map>

#include <gtest/gtest.h>

#include "store/data_module.h"
#include "store/manage_version.h"
#include "store/pending_files.h"
#include "store/schemas.h"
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


// Rows of a table file whose `field` holds `text`.
int RowsWith(const fs::path& file, const char* field, const std::string& text) {
  const auto table = Table::Open("t", file);
  const auto f = static_cast<std::size_t>(table->requireField(field));
  int count = 0;
  for (const RowId id : table->rowIds()) count += FieldText(table->row(id)[f]) == text;
  return count;
}

// Writes an empty table of `name` with these fields.
void WriteLayout(const fs::path& path, const std::string& name, std::vector<FieldDef> fields) {
  Table table(name, std::move(fields));
  table.setPath(path);
  table.save();
}

std::vector<FieldDef> LayoutWithout(const std::string& table, const std::string& field) {
  std::vector<FieldDef> fields = SchemaOf(table).fields;
  std::erase_if(fields, [&](const FieldDef& f) { return f.name == field; });
  return fields;
}

// A store that opened once, so that its backup holds every table.
struct BackedUpStore {
  BackedUpStore() {
    test::ScriptedMessages quiet;
    TDM1 first(disk.folder(), quiet);
    if (first.DataModuleCreate() != StartResult::kOpened) throw std::runtime_error("store did not open");
  }
  ProgramFolderOnDisk disk{3};
};

TEST(DamagedStore, IsNeitherOpenedNorTakenAsTheBackup) {
  struct Case {
    const char* name;
    std::function<void(const ProgramFolderOnDisk&)> damage;
  };
  const std::vector<Case> cases = {
      {"main table missing", [](const auto& disk) { fs::remove(disk.store("NT_TBL_MAIN.cds")); }},
      {"a detail table missing", [](const auto& disk) { fs::remove(disk.store("NT_TBL_DESCRIPTION.cds")); }},
      {"a view's filter field missing",
       [](const auto& disk) {
         WriteLayout(disk.store("NT_TBL_CONST_CONDITION.cds"), "NT_TBL_CONST_CONDITION",
                     LayoutWithout("NT_TBL_CONST_CONDITION", "ORD"));
       }},
      {"a field in the middle missing",
       [](const auto& disk) {
         WriteLayout(disk.store("NT_TBL_MAIN.cds"), "NT_TBL_MAIN", LayoutWithout("NT_TBL_MAIN", "TECH_TITLE"));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const MessageButton answer : {kNo, kYes}) {
      BackedUpStore store;
      const auto backup = FilesOf(store.disk.store("CdsBK"));
      c.damage(store.disk);
      const auto damaged = FilesOf(store.disk.folder().Store());
      test::ScriptedMessages messages;
      messages.Answer(answer);
      TDM1 dm(store.disk.folder(), messages);
      const StartResult result = dm.DataModuleCreate();
      ASSERT_FALSE(messages.Shown().empty());
      EXPECT_EQ(messages.Shown().front().text,
                "データファイルが壊れている可能性があります。\r\nシステムの自動バックアップデータを読み込みますか？");
      EXPECT_EQ(FilesOf(store.disk.store("CdsBK")), backup);
      if (answer == kNo) {
        EXPECT_EQ(result, StartResult::kRestoreDeclined);
        EXPECT_FALSE(dm.isOpen());
        EXPECT_EQ(FilesOf(store.disk.folder().Store()), damaged);
        continue;
      }
      ASSERT_EQ(result, StartResult::kRestored);
      EXPECT_EQ(dm.main().rowCount(), 3);
      dm.CloseTables();
      for (const auto& [file, bytes] : backup) EXPECT_EQ(Bytes(store.disk.store(file)), bytes) << file;
    }
  }
}

TEST(DamagedStore, TablesThatMayLackTheirFileOpenEmpty) {
  struct Case {
    const char* name;
    std::vector<std::string> removed;
  };
  std::vector<std::string> allDossierTables;
  for (const TableSchema& schema : DossierTableSchemas()) allDossierTables.push_back(schema.name + ".cds");
  for (const Case& c : {Case{"free items of an older store", {"NT_TBL_DETAIL_FREE.cds"}},
                        Case{"a code table", {"NT_STBL_INFO_GRP3.cds"}}, Case{"a new store", allDossierTables}}) {
    SCOPED_TRACE(c.name);
    ProgramFolderOnDisk disk(2);
    for (const std::string& file : c.removed) fs::remove(disk.store(file));
    test::ScriptedMessages messages;
    TDM1 dm(disk.folder(), messages);
    EXPECT_EQ(dm.DataModuleCreate(), StartResult::kOpened);
    EXPECT_TRUE(messages.Shown().empty());
    dm.CloseTables();
    for (const std::string& file : c.removed) EXPECT_TRUE(fs::exists(disk.store(file))) << file;
  }
}

TEST(TableLayouts, OlderLayoutsGainTheirTrailingFieldsAndNewerOnesKeepTheirs) {
  ProgramFolderOnDisk disk(0);
  std::vector<FieldDef> older = SchemaOf("NT_TBL_DETAIL_FREE").fields;
  const std::size_t full = older.size();
  older.resize(full - 2);
  WriteLayout(disk.store("NT_TBL_DETAIL_FREE.cds"), "NT_TBL_DETAIL_FREE", older);
  WriteTable(disk.store("NT_TBL_MAIN.cds"), "NT_TBL_MAIN", {{{"REG_NO", "XXK-000001"}}},
             {FieldDef::String("LATER_FIELD", 8)});
  test::ScriptedMessages messages;
  TDM1 dm(disk.folder(), messages);
  ASSERT_EQ(dm.DataModuleCreate(), StartResult::kOpened);
  EXPECT_EQ(dm.table("NT_TBL_DETAIL_FREE").fieldCount(), static_cast<int>(full));
  EXPECT_EQ(dm.table("NT_TBL_MAIN").fieldCount(), static_cast<int>(SchemaOf("NT_TBL_MAIN").fields.size()) + 1);
  dm.main().first();
  Cursor& free = dm.cursor("NT_TBL_DETAIL_FREE");
  free.setValue(SchemaOf("NT_TBL_DETAIL_FREE").fields.back().name, Value("1"));
  free.post();
  dm.CloseTables();
  EXPECT_EQ(Table::Open("t", disk.store("NT_TBL_DETAIL_FREE.cds"))->fieldCount(), static_cast<int>(full));
}

// The states a crash can leave an install of a pending dossier table in:
// the merged file half made (its pending file still there), or complete
// with the pending file gone. Either way every old row arrives exactly once.
TEST(PendingInstall, AnInterruptedInstallCarriesEveryRowOverOnce) {
  struct Case {
    const char* name;
    bool pendingLeft;
  };
  for (const Case& c : {Case{"crash before the pending file went", true},
                        Case{"crash between removing the pending file and the rename", false}}) {
    SCOPED_TRACE(c.name);
    ProgramFolderOnDisk disk(0);
    WriteTable(disk.store("NT_TBL_COMPANY.cds"), "NT_TBL_COMPANY",
               {{{"REC_ID", 1}, {"REG_NO", "XXK-000001"}, {"SALES_COMPANY_OTHER", "a"}, {"SALES_ORDER_OTHER", 1}},
                {{"REC_ID", 2}, {"REG_NO", "XXK-000001"}, {"SALES_COMPANY_OTHER", "b"}, {"SALES_ORDER_OTHER", 2}}});
    WriteTable(disk.store("_NT_TBL_COMPANY.cds"), "NT_TBL_COMPANY", {}, {FieldDef::String("SALES_NOTE", 64)});
    // The first start gets as far as the merged file.
    {
      const fs::path work = disk.store("work");
      fs::create_directories(work);
      for (const char* file : {"NT_TBL_COMPANY.cds", "_NT_TBL_COMPANY.cds"})
        fs::copy_file(disk.store(file), work / file);
      ASSERT_TRUE(InstallPendingFile(work, work / "_NT_TBL_COMPANY.cds", disk.folder().Templates()));
      fs::copy_file(work / "NT_TBL_COMPANY.cds", disk.store("NT_TBL_COMPANY.cds.install"));
      fs::remove_all(work);
    }
    if (!c.pendingLeft) fs::remove(disk.store("_NT_TBL_COMPANY.cds"));

    test::ScriptedMessages messages;
    TDM1 dm(disk.folder(), messages);
    ASSERT_EQ(dm.DataModuleCreate(), StartResult::kOpened);
    EXPECT_TRUE(messages.Shown().empty());
    EXPECT_FALSE(fs::exists(disk.store("_NT_TBL_COMPANY.cds")));
    EXPECT_FALSE(fs::exists(disk.store("NT_TBL_COMPANY.cds.install")));
    const auto installed = Table::Open("c", disk.store("NT_TBL_COMPANY.cds"));
    EXPECT_EQ(installed->rowCount(), 2U);
    EXPECT_EQ(installed->fieldCount(), static_cast<int>(SchemaOf("NT_TBL_COMPANY").fields.size()) + 1);
  }
}

// A store with an edited dossier whose detail table's folder is gone, so
// that writing it fails while the main table can be written.
class WriteFailures : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(dm.DataModuleCreate(), StartResult::kOpened);
    dm.main().first();
    dm.main().setValue("TECH_TITLE", Value("kept"));
    dm.main().post();
    Cursor& detail = dm.cursor("NT_TBL_DETAIL");
    detail.setValue("SALES_COMPANY", Value("lost for now"));
    detail.post();
    dm.table("NT_TBL_DETAIL").setPath(gone);
  }
  ProgramFolderOnDisk disk{2};
  test::ScriptedMessages messages;
  TDM1 dm{disk.folder(), messages};
  const fs::path gone = disk.store("gone") / "NT_TBL_DETAIL.cds";
};

TEST_F(WriteFailures, AreRecordedWithTheirFileAndMendedByALaterWrite) {
  EXPECT_FALSE(dm.WriteChangedTables());
  const std::vector<std::string> failures = dm.TakeWriteFailures();
  ASSERT_EQ(failures.size(), 1U);
  EXPECT_NE(failures[0].find(gone.string()), std::string::npos) << failures[0];
  EXPECT_TRUE(dm.table("NT_TBL_DETAIL").modified());
  EXPECT_EQ(RowsWith(disk.store("NT_TBL_MAIN.cds"), "TECH_TITLE", "kept"), 1);

  // Once the folder is there, the next write stores what the first could not.
  fs::create_directories(gone.parent_path());
  EXPECT_NO_THROW(dm.CloseTables());
  EXPECT_TRUE(dm.TakeWriteFailures().empty());
  EXPECT_EQ(Table::Open("d", gone)->rowCount(), 2U);
}

TEST_F(WriteFailures, ClosingWritesEveryOtherTable) {
  EXPECT_NO_THROW(dm.CloseTables());
  EXPECT_EQ(dm.TakeWriteFailures().size(), 1U);
  EXPECT_EQ(RowsWith(disk.store("NT_TBL_MAIN.cds"), "TECH_TITLE", "kept"), 1);
}

// An upgrade whose work copy cannot be made (here: a path too long for the
// copies beside the files) reports the failure; nothing escapes and the
// folder keeps its files.
TEST(Upgrade, AFileSystemFailureIsAReportedFailureAndChangesNothing) {
  testing::TempDir root;
  // The dossier is written in a short folder, which then moves to a path
  // that leaves room for its files but not for their copies in a work
  // folder beside them.
  const fs::path shortFolder = root.path() / "s";
  fs::create_directories(shortFolder);
  WriteTable(shortFolder / "NT_TBL_MAIN.cds", "NT_TBL_MAIN", {{{"REG_NO", "XXK-000001"}, {"REG_VERSION", "7500"}}});
  const auto before = FilesOf(shortFolder);
  fs::path folder = root.path();
  const std::size_t length = 4096 - std::string("/NT_TBL_MAIN.cds").size() - 5;
  while (folder.string().size() < length) {
    const std::size_t left = length - folder.string().size() - 1;
    folder /= std::string(std::min<std::size_t>(left, 200), 'd');
  }
  fs::create_directories(folder.parent_path());
  fs::rename(shortFolder, folder);

  ProgramFolderOnDisk program(0);
  test::ScriptedMessages messages;
  bool upgraded = true;
  EXPECT_NO_THROW(upgraded = UpgradeData(program.folder(), folder, messages));
  EXPECT_FALSE(upgraded);
  ASSERT_EQ(messages.Shown().size(), 1U);
  EXPECT_EQ(messages.Shown()[0].icon, MessageIcon::Error);
  EXPECT_EQ(FilesOf(folder), before);
}

}  // namespace
}  // namespace tessaline::store
