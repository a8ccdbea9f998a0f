// Reading NT_TBL_MAIN first and the other tables on a worker thread: the
// hand-over gives the cursors set up at start exactly what a read at once
// gives, each table once; the backup and the restore question wait for it.
#include <algorithm>
#include <fstream>
#include <map>

#include <gtest/gtest.h>

#include "store/data_module.h"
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

using testing::kEndingNotice;
using testing::kRestoreQuestion;


// Every table of the store as the bytes it would be written as.
std::map<std::string, std::string> Encoded(TDM1& dm) {
  std::map<std::string, std::string> tables;
  for (const std::string& name : StoreTableNames()) tables[name] = dm.table(name).encode();
  return tables;
}

// Counts the resets each table of the store hears (a hand-over is one).
class ResetCounter {
 public:
  explicit ResetCounter(TDM1& dm) {
    for (const std::string& name : StoreTableNames()) {
      Table& table = dm.table(name);
      listeners_.emplace_back(&table, table.addListener([this, name](const TableChange& change) {
        if (change.kind == TableChange::Kind::kReset) ++resets_[name];
      }));
    }
  }
  ~ResetCounter() {
    for (const auto& [table, id] : listeners_) table->removeListener(id);
  }
  int operator[](const std::string& table) const {
    const auto it = resets_.find(table);
    return it == resets_.end() ? 0 : it->second;
  }

 private:
  std::vector<std::pair<Table*, int>> listeners_;
  std::map<std::string, int> resets_;
};

class RecordedProgress : public ProgressService {
 public:
  void Waiting(const std::string& text, int done, int total) override {
    EXPECT_FALSE(over_);
    EXPECT_EQ(text, "データを読み込んでいます。");
    EXPECT_GE(done, lastDone_);
    EXPECT_LE(done, total);
    lastDone_ = done;
    ++waits_;
  }
  void WaitOver() override {
    EXPECT_GT(waits_, 0);
    EXPECT_FALSE(over_);
    over_ = true;
  }
  int waits() const { return waits_; }
  bool over() const { return over_; }

 private:
  int waits_ = 0;
  int lastDone_ = 0;
  bool over_ = false;
};

TEST(BackgroundReading, HandsOverWhatAReadAtOnceGivesEachTableOnce) {
  ProgramFolderOnDisk disk(40);
  test::ScriptedMessages messages;
  std::map<std::string, std::string> atOnce;
  int dossier = 0;  // the first with contacts
  int contactsOfDossier = 0;
  {
    TDM1 dm(disk.folder(), messages);
    ASSERT_EQ(dm.DataModuleCreate(), StartResult::kOpened);
    atOnce = Encoded(dm);
    for (dm.main().first(); dm.cursor("NT_TBL_COMPANY").isEmpty() && !dm.main().eof(); dm.main().next()) ++dossier;
    contactsOfDossier = dm.cursor("NT_TBL_COMPANY").rowCount();
  }
  ASSERT_GT(contactsOfDossier, 0);

  TDM1 dm(disk.folder(), messages);
  ASSERT_EQ(dm.DataModuleCreate(TableReading::kMainFirst), StartResult::kOpened);
  EXPECT_EQ(dm.main().rowCount(), 40);
  // The cursors are there, bound to tables that show nothing yet.
  Cursor& contacts = dm.cursor("NT_TBL_COMPANY");
  dm.main().moveTo(dossier);
  EXPECT_TRUE(contacts.isEmpty());
  ResetCounter resets(dm);
  RecordedProgress progress;
  EXPECT_EQ(dm.WaitForTables(&progress), StartResult::kOpened);
  EXPECT_TRUE(dm.TablesRead());
  EXPECT_EQ(progress.waits() > 0, progress.over());
  EXPECT_EQ(Encoded(dm), atOnce);
  EXPECT_EQ(&dm.cursor("NT_TBL_COMPANY"), &contacts);
  EXPECT_EQ(contacts.rowCount(), contactsOfDossier);
  for (const std::string& name : StoreTableNames())
    EXPECT_EQ(resets[name], name == "NT_TBL_MAIN" ? 0 : 1) << name;
  // Waiting again hands over nothing more.
  EXPECT_EQ(dm.WaitForTables(&progress), StartResult::kOpened);
  EXPECT_EQ(resets["NT_TBL_COMPANY"], 1);
  EXPECT_TRUE(messages.Shown().empty());
}

// Views and lookups were set up over the program's layout before the file
// was read: a file with its fields in another order still shows each field.
TEST(BackgroundReading, FileWithFieldsInAnotherOrderFeedsTheViewsByName) {
  ProgramFolderOnDisk disk(3);
  std::vector<FieldDef> reversed = SchemaOf("NT_TBL_CONST_CONDITION").fields;
  std::reverse(reversed.begin(), reversed.end());
  {
    Table conditions("NT_TBL_CONST_CONDITION", reversed);
    const auto row = [&](const char* regNo, const char* ord, const char* name) {
      Row values(reversed.size());
      values[static_cast<std::size_t>(conditions.requireField("REG_NO"))] = Value(regNo);
      values[static_cast<std::size_t>(conditions.requireField("ORD"))] = Value(ord);
      values[static_cast<std::size_t>(conditions.requireField("NAME"))] = Value(name);
      conditions.appendRow(std::move(values));
    };
    row("XXK-000001", "3", "a");
    row("XXK-000002", "3", "b");
    row("XXK-000002", "1", "c");
    conditions.setPath(disk.store("NT_TBL_CONST_CONDITION.cds"));
    conditions.save();
  }
  const std::string file = Bytes(disk.store("NT_TBL_CONST_CONDITION.cds"));
  for (const TableReading reading : {TableReading::kAll, TableReading::kMainFirst}) {
    test::ScriptedMessages messages;
    TDM1 dm(disk.folder(), messages);
    ASSERT_EQ(dm.DataModuleCreate(reading), StartResult::kOpened);
    ASSERT_EQ(dm.WaitForTables(), StartResult::kOpened);
    Cursor& third = dm.cursor("NT_TBL_CONST_CONDITION_3");
    ASSERT_TRUE(dm.main().locate({"REG_NO"}, {Value("XXK-000002")}));
    ASSERT_EQ(third.rowCount(), 1);
    EXPECT_EQ(FieldText(third.value("NAME")), "b");
    EXPECT_EQ(dm.cursor("NT_TBL_CONST_CONDITION").rowCount(), 2);
    dm.CloseTables();
    // Only the order in memory changed: the file is not written.
    EXPECT_EQ(Bytes(disk.store("NT_TBL_CONST_CONDITION.cds")), file);
  }
}

TEST(BackgroundReading, BackupIsRefreshedOnlyOnceEveryTableIsRead) {
  ProgramFolderOnDisk disk(3);
  test::ScriptedMessages messages;
  {
    TDM1 first(disk.folder(), messages);
    ASSERT_EQ(first.DataModuleCreate(), StartResult::kOpened);
  }
  const std::string oldDetail = Bytes(disk.store("CdsBK/NT_TBL_DETAIL.cds"));
  WriteTable(disk.store("NT_TBL_DETAIL.cds"), "NT_TBL_DETAIL", {{{"REG_NO", "XXK-000001"}}});
  const std::string newDetail = Bytes(disk.store("NT_TBL_DETAIL.cds"));
  ASSERT_NE(oldDetail, newDetail);

  TDM1 dm(disk.folder(), messages);
  ASSERT_EQ(dm.DataModuleCreate(TableReading::kMainFirst), StartResult::kOpened);
  EXPECT_EQ(Bytes(disk.store("CdsBK/NT_TBL_DETAIL.cds")), oldDetail);
  ASSERT_EQ(dm.WaitForTables(), StartResult::kOpened);
  EXPECT_EQ(Bytes(disk.store("CdsBK/NT_TBL_DETAIL.cds")), newDetail);
}

// A table other than NT_TBL_MAIN that cannot be read is found only by the
// worker: the question comes at the hand-over, into the cursors bound since.
TEST(BackgroundReading, UnreadableTableBringsTheRestoreQuestionAtTheHandOver) {
  struct Case {
    const char* name;
    MessageButton answer;
    StartResult result;
    std::vector<Message> shown;
  };
  for (const Case& c : {Case{"restored", kYes, StartResult::kRestored, {kRestoreQuestion}},
                        Case{"declined", kNo, StartResult::kRestoreDeclined, {kRestoreQuestion, kEndingNotice}}}) {
    SCOPED_TRACE(c.name);
    ProgramFolderOnDisk disk(3);
    test::ScriptedMessages messages;
    {
      TDM1 first(disk.folder(), messages);
      ASSERT_EQ(first.DataModuleCreate(), StartResult::kOpened);
    }
    const auto backup = FilesOf(disk.store("CdsBK"));
    // A table missing a field the program uses fails the layout check.
    std::vector<FieldDef> fields = SchemaOf("NT_TBL_PICTURE").fields;
    fields.erase(fields.begin() + 1);
    Table damaged("NT_TBL_PICTURE", fields);
    damaged.setPath(disk.store("NT_TBL_PICTURE.cds"));
    damaged.save();
    const auto store = FilesOf(disk.folder().Store());

    test::ScriptedMessages script;
    script.Answer(c.answer);
    TDM1 dm(disk.folder(), script);
    ASSERT_EQ(dm.DataModuleCreate(TableReading::kMainFirst), StartResult::kOpened);
    Cursor& pictures = dm.cursor("NT_TBL_PICTURE");
    EXPECT_TRUE(script.Shown().empty());
    EXPECT_EQ(dm.WaitForTables(), c.result);
    EXPECT_EQ(script.Shown(), c.shown);
    EXPECT_EQ(FilesOf(disk.store("CdsBK")), backup);
    EXPECT_NE(dm.failureDetail().find("NT_TBL_PICTURE"), std::string::npos);
    // The cursors bound at start stay, whatever the answer.
    EXPECT_EQ(&dm.cursor("NT_TBL_PICTURE"), &pictures);
    if (c.result == StartResult::kRestored) {
      EXPECT_EQ(Bytes(disk.store("NT_TBL_PICTURE.cds")), backup.at("NT_TBL_PICTURE.cds"));
      const std::size_t saved = Table::Open("NT_TBL_PICTURE", disk.store("CdsBK/NT_TBL_PICTURE.cds"))->rowCount();
      EXPECT_GT(saved, 0U);
      EXPECT_EQ(dm.table("NT_TBL_PICTURE").rowCount(), saved);
      dm.main().first();
      EXPECT_FALSE(pictures.isEmpty());
      EXPECT_EQ(dm.main().rowCount(), 3);
      continue;
    }
    // Ending after a declined restore writes nothing.
    dm.CloseTables();
    EXPECT_EQ(FilesOf(disk.folder().Store()), store);
  }
}

TEST(BackgroundReading, PendingFilesAreInstalledBeforeAnyTableIsRead) {
  struct Case {
    const char* table;
    std::vector<std::vector<std::pair<const char*, Value>>> rows;
    std::vector<FieldDef> extra;
  };
  for (const Case& c : {Case{"NT_TBL_MAIN", {}, {FieldDef::String("MAIN_NOTE", 16)}},
                        Case{"PL_STBL_CLIENT_MOC", {{{"CD", "801"}, {"CLIENT", "x"}}}, {}}}) {
    SCOPED_TRACE(c.table);
    ProgramFolderOnDisk disk(3);
    const std::string name = c.table;
    WriteTable(disk.store("_" + name + ".cds"), name, c.rows, c.extra);
    test::ScriptedMessages messages;
    TDM1 dm(disk.folder(), messages);
    ASSERT_EQ(dm.DataModuleCreate(TableReading::kMainFirst), StartResult::kOpened);
    EXPECT_FALSE(fs::exists(disk.store("_" + name + ".cds")));
    ASSERT_EQ(dm.WaitForTables(), StartResult::kOpened);
    EXPECT_TRUE(messages.Shown().empty());
    const Table& table = dm.table(name);
    EXPECT_EQ(table.fieldCount(), static_cast<int>(SchemaOf(name).fields.size() + c.extra.size()));
    // A dossier table takes its old rows into the new layout; a code table is replaced.
    EXPECT_EQ(table.rowCount(), name == "NT_TBL_MAIN" ? 3U : c.rows.size());
  }
}

// Closing before the hand-over waits for the reading: a store read whole
// writes its missing tables as always; a damaged one writes nothing.
TEST(BackgroundReading, ClosingBeforeTheHandOverWaitsAndWritesOnlyASoundStore) {
  struct Case {
    const char* name;
    bool damaged;
  };
  for (const Case& c : {Case{"sound", false}, Case{"damaged", true}}) {
    SCOPED_TRACE(c.name);
    ProgramFolderOnDisk disk(3);
    fs::remove(disk.store("PL_STBL_PJT_TYPE.cds"));
    if (c.damaged) std::ofstream(disk.store("NT_TBL_EVALUATE_RESULT.cds"), std::ios::trunc) << "broken";
    const auto before = FilesOf(disk.folder().Store());
    test::ScriptedMessages messages;
    TDM1 dm(disk.folder(), messages);
    ASSERT_EQ(dm.DataModuleCreate(TableReading::kMainFirst), StartResult::kOpened);
    dm.CloseTables();
    EXPECT_TRUE(messages.Shown().empty());
    auto after = FilesOf(disk.folder().Store());
    EXPECT_EQ(after.count("PL_STBL_PJT_TYPE.cds"), c.damaged ? 0U : 1U);
    if (!c.damaged) {
      EXPECT_EQ(Table::Open("PL_STBL_PJT_TYPE", disk.store("PL_STBL_PJT_TYPE.cds"))->rowCount(), 7U);
    }
    after.erase("PL_STBL_PJT_TYPE.cds");
    EXPECT_EQ(after, before);
  }
}

}  // namespace
}  // namespace tessaline::store
