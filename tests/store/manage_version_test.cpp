// Data versions: stamping, reading, the upgrade chain over older layouts with
// its messages, and the clearing of other-edition data.

#include "store/manage_version.h"

#include <map>
#include <random>
#include <set>

#include <gtest/gtest.h>

#include "cds/cds_file.h"
#include "common/atomic_file.h"
#include "dossier/testing/older_versions.h"
#include "dossier/testing/store_generator.h"
#include "store/schemas.h"
#include "store/value_ops.h"
#include "tests/support/scripted_messages.h"

namespace tessaline::store {
namespace {

namespace fs = std::filesystem;
using testing::OlderLayoutOf;
using testing::WriteDossierFiles;

// Expected as the only message when UpgradeData refuses data of a newer or unreadable version; the
// refused cases compare the whole shown list against it.
const Message kNewer{"Tessaline", "このデータを取り込めません。\r\nTessalineのバージョンアップを行って下さい。",
                     MessageIcon::Error, kOk, kNoButton};
// Expected as the only message when an upgrade step fails, whether a template is missing or a
// table file in Temp cannot be read.
const Message kFailed{
    "Tessaline", "データファイルのバージョンアップに失敗しました。\r\nデータの取り込みをもう一度やり直して下さい。",
    MessageIcon::Error, kOk, kNoButton};
// Warning expected exactly once for older data that gets upgraded, however many steps the chain
// runs; current data gets no message at all.
const Message kUpgraded{"Tessaline",
                        "このデータは古いバージョンのデータです。\r\nデータのバージョンアップを行います。\r\n"
                        "バージョンアップの内容はヘルプを参照して下さい。",
                        MessageIcon::Warning, kOk, kNoButton};

// Field names in declared order, so two layouts can be compared by position with std::equal or
// operator==.
std::vector<std::string> FieldNames(const std::vector<FieldDef>& fields) {
  std::vector<std::string> names;
  for (const auto& f : fields) names.push_back(f.name);
  return names;
}

// Every entry of a folder with its bytes (folders as "<dir>").
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
  // A std::map keeps the names sorted, so two snapshots compare equal whatever order the directory
  // iterator yields, and a changed byte, an added file or a missing file makes them differ.
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder))
    files[entry.path().filename().string()] = entry.is_directory() ? "<dir>" : ReadWholeFile(entry.path());
  return files;
}

// The random number and the test name keep the roots of different tests and runs apart in the
// shared temp directory; nothing checks that the path is free, so a clash is only unlikely.
fs::path UniqueRoot() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  return fs::temp_directory_path() /
         ("tessaline-version-" + std::to_string(std::random_device{}()) + "-" + info->name());
}

// A program folder with the templates in Zero/ and an empty Temp/.
class UpgradeTest : public ::testing::Test {
 protected:
  // root_ is declared before program_, so it is initialized first and program_ can be built from
  // it; the templates are written before each test because the upgrade steps read them.
  UpgradeTest() : root_(UniqueRoot()), program_(root_) {
    testing::WriteTemplates(program_.Templates());
    fs::create_directories(program_.Temp());
  }
  // Removes the whole root, templates and Temp alike, whether the test passed or failed.
  ~UpgradeTest() override { fs::remove_all(root_); }

  fs::path Temp() const { return program_.Temp(); }
  fs::path TemplateOf(const std::string& table) const { return program_.Templates() / (table + ".cds"); }

  fs::path root_;
  ProgramFolder program_;
};

// layoutVersion picks the older file layout that is written, and regVersion is the version stamped
// into the main row, which may differ, as in the 6500 case.
struct ChainCase {
  const char* name;
  std::string layoutVersion;
  Value regVersion;
};

TEST_F(UpgradeTest, EachOlderVersionRunsItsStepsAndKeepsEveryRowByPosition) {
  // 6500 is written in the 7000 layout and an empty version likewise, so both must start at the
  // first step; 7650 has a layout of its own that still has to reach the current one.
  const std::vector<ChainCase> cases = {
      {"no version: every step", "7000", Value()},
      {"below 7000 counts as 7000", "7000", Value(6500.0)},
      {"7100", "7100", Value(7100.0)},
      {"7200", "7200", Value(7200.0)},
      {"7300", "7300", Value(7300.0)},
      {"7400", "7400", Value(7400.0)},
      {"7500", "7500", Value(7500.0)},
      {"an unlisted version below the current one", "7650", Value(7650.0)},
  };
  for (const ChainCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty Temp, so tables left by the previous case cannot hide a file
    // the upgrade failed to write.
    fs::remove_all(Temp());
    // written holds the generated rows of each table, used below to check that every value
    // survived.
    const auto written = WriteDossierFiles(Temp(), OlderLayoutOf(c.layoutVersion), "XXK-000012", c.regVersion);
    test::ScriptedMessages messages;

    EXPECT_TRUE(UpgradeData(program_, Temp(), messages));

    // However many steps ran, the user is told once.
    EXPECT_EQ(messages.Shown(), std::vector<Message>{kUpgraded});
    for (const TableSchema& schema : DossierTableSchemas()) {
      SCOPED_TRACE(schema.name);
      const auto table = Table::Open(schema.name, Temp() / (schema.name + ".cds"));
      const auto names = FieldNames(table->fields());
      const auto current = FieldNames(schema.fields);
      // Importable by position: the current fields, or a leading part of them.
      ASSERT_LE(names.size(), current.size());
      EXPECT_TRUE(std::equal(names.begin(), names.end(), current.begin()));
      // These three tables must end with the full current layout; the others may still lack
      // trailing fields.
      if (schema.name == "NT_TBL_MAIN" || schema.name == "NT_TBL_DETAIL" || schema.name == "NT_TBL_COMPANY") {
        EXPECT_EQ(names, current);
      }
      // Older data has no free items worth keeping, so this file must be a byte copy of the empty
      // template and has no rows to compare.
      if (schema.name == "NT_TBL_DETAIL_FREE") {
        EXPECT_EQ(ReadWholeFile(Temp() / "NT_TBL_DETAIL_FREE.cds"), ReadWholeFile(TemplateOf(schema.name)));
        continue;
      }
      // Rows are matched by position, row r and field i; CoerceToField brings the written value to
      // the field's current type, since a step may change it.
      const auto& rows = written.at(schema.name);
      ASSERT_EQ(table->rowCount(), rows.size());
      const auto ids = table->rowIds();
      for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t i = 0; i < names.size(); ++i)
          EXPECT_EQ(table->row(ids[r])[i], CoerceToField(rows[r][i], schema.fields[i])) << names[i];
    }
    // Only the table files may remain, one per schema, so any work copy made by a step must have
    // been removed.
    const auto files = Snapshot(Temp());
    EXPECT_EQ(files.size(), DossierTableSchemas().size()) << "no working file is left behind";
  }
}

// 7500 is the newest listed older version; after its single step these two tables must carry every
// current field, which is stricter than the leading-part check above.
TEST_F(UpgradeTest, TheLastOlderVersionHasEveryTableInTheCurrentLayout) {
  WriteDossierFiles(Temp(), OlderLayoutOf("7500"), "XXK-000012", Value(7500.0));
  test::ScriptedMessages messages;
  ASSERT_TRUE(UpgradeData(program_, Temp(), messages));
  for (const char* table : {"NT_TBL_DESCRIPTION", "NT_TBL_PICTURE"})
    EXPECT_EQ(Table::Open(table, Temp() / (std::string(table) + ".cds"))->fieldCount(),
              static_cast<int>(SchemaOf(table).fields.size()))
        << table;
}

// An empty layout argument writes the current layout, and 7800 is the version that
// IsCurrentVersion accepts below.
TEST_F(UpgradeTest, CurrentDataIsLeftAloneWithoutAMessage) {
  // Current data has its own free items, which must survive.
  WriteDossierFiles(Temp(), {}, "XXK-000012", Value(7800.0));
  const auto before = Snapshot(Temp());
  test::ScriptedMessages messages;

  EXPECT_TRUE(UpgradeData(program_, Temp(), messages));

  EXPECT_TRUE(messages.Shown().empty());
  // Every file keeps its exact bytes and none is added or removed, so even the free-items file is
  // not replaced by its template.
  EXPECT_EQ(Snapshot(Temp()), before);
}

TEST_F(UpgradeTest, OldestVersionInTheCurrentLayoutCopiesNoRowsButStillGetsFreeItemsAndWarnings) {
  // No version is stamped, so the chain starts from the oldest step even though the tables already
  // have the current layout.
  WriteDossierFiles(Temp(), {{}, false}, "XXK-000012", Value());
  // A packet property that a copy into the template would not carry over.
  for (const char* table : {"NT_TBL_MAIN", "NT_TBL_DETAIL", "NT_TBL_COMPANY"}) {
    const fs::path path = Temp() / (std::string(table) + ".cds");
    CdsPacket packet = ReadCdsFile(path);
    // The extra property would be lost if the rows were copied into a template, so the unchanged
    // bytes checked below show that these tables were left as they were.
    packet.properties.push_back(MakeStringProperty("WRITTEN_BY", "elsewhere"));
    WriteCdsFile(path, packet);
  }
  const auto before = Snapshot(Temp());
  test::ScriptedMessages messages;

  EXPECT_TRUE(UpgradeData(program_, Temp(), messages));

  EXPECT_EQ(messages.Shown(), std::vector<Message>{kUpgraded});
  auto after = Snapshot(Temp());
  // The free-items file is the only one that changes, and it becomes exactly the template.
  EXPECT_EQ(after.at("NT_TBL_DETAIL_FREE.cds"), ReadWholeFile(TemplateOf("NT_TBL_DETAIL_FREE")));
  after.erase("NT_TBL_DETAIL_FREE.cds");
  EXPECT_EQ(after, before);
}

struct RefusedCase {
  const char* name;
  Value regVersion;
};

TEST_F(UpgradeTest, DataOfANewerOrUnreadableVersionIsRefusedUntouched) {
  // 7900 lies above the current version, "abc" is no number, and "7800a" shows that a number
  // followed by text is refused rather than read as 7800.
  const std::vector<RefusedCase> cases = {
      {"newer", Value(7900.0)},
      {"a text that is no version", Value("abc")},
      {"a number followed by text", Value("7800a")},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(Temp());
    // The 7000 layout would run every step, so an unchanged folder shows that the refusal comes
    // before any step.
    WriteDossierFiles(Temp(), OlderLayoutOf("7000"), "XXK-000012", c.regVersion);
    const auto before = Snapshot(Temp());
    test::ScriptedMessages messages;

    EXPECT_FALSE(UpgradeData(program_, Temp(), messages));

    EXPECT_EQ(messages.Shown(), std::vector<Message>{kNewer});
    EXPECT_EQ(Snapshot(Temp()), before);
  }
}

struct FailureCase {
  const char* name;
  std::string version;
  std::string brokenFile;  // relative to the program folder
  std::vector<Message> shown;
};

TEST_F(UpgradeTest, AFailingStepIsReportedAndLeavesTheFilesAsTheyWere) {
  // Paths under Zero/ are templates that get removed; paths under Temp/ are table files
  // overwritten with bytes that are not a table.
  const std::vector<FailureCase> cases = {
      {"template missing for the only step", "7500", "Zero/NT_TBL_DESCRIPTION.cds", {kFailed}},
      {"first step fails and ends the chain", "7000", "Zero/NT_TBL_COMPANY.cds", {kFailed}},
      {"one step fails among several", "7300", "Zero/NT_TBL_MAIN.cds", {kFailed}},
      {"empty free-items template missing", "7650", "Zero/NT_TBL_DETAIL_FREE.cds", {kFailed}},
      {"unreadable table file", "7500", "Temp/NT_TBL_DETAIL.cds", {kFailed}},
      {"unreadable main table", "7500", "Temp/NT_TBL_MAIN.cds", {kFailed}},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Removing the whole root and writing the templates again brings back a template that an
    // earlier case removed, so each case breaks exactly one file.
    fs::remove_all(root_);
    testing::WriteTemplates(program_.Templates());
    // std::stod stamps the same version as the layout, so "7300" becomes 7300.0.
    WriteDossierFiles(Temp(), OlderLayoutOf(c.version), "XXK-000012", Value(std::stod(c.version)));
    const fs::path broken = root_ / c.brokenFile;
    if (c.brokenFile.starts_with("Zero"))
      fs::remove(broken);
    else
      WriteFileAtomically(broken, "not a table file");
    // Taken after the damage, so the check below shows that the failed upgrade leaves even the
    // broken file as it was and leaves no work file behind.
    const auto before = Snapshot(Temp());
    test::ScriptedMessages messages;

    EXPECT_FALSE(UpgradeData(program_, Temp(), messages));

    EXPECT_EQ(messages.Shown(), c.shown);
    EXPECT_EQ(Snapshot(Temp()), before);
  }
}

struct VersionTextCase {
  const char* name;
  Value regVersion;
  std::string text;
  bool current;
};

TEST_F(UpgradeTest, DataVersionIsTheTrimmedTextOfTheFirstMainRow) {
  // 6999 reads back as empty text while 7000 reads as "7000"; " 7800 " is trimmed and counts as
  // current, and "abc" is returned as it is but is not current.
  const std::vector<VersionTextCase> cases = {
      {"current", Value(7800.0), "7800", true},
      {"older", Value(7500.0), "7500", false},
      {"empty", Value(), "", false},
      {"below the oldest", Value(6999.0), "", false},
      {"the oldest", Value(7000.0), "7000", false},
      {"a string with blanks", Value(" 7800 "), "7800", true},
      {"a text", Value("abc"), "abc", false},
  };
  for (const VersionTextCase& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(Temp());
    WriteDossierFiles(Temp(), {}, "XXK-000012", c.regVersion);
    EXPECT_EQ(DataVersionOf(Temp()), c.text);
    EXPECT_EQ(IsCurrentVersion(Temp()), c.current);
  }
}

TEST_F(UpgradeTest, AMainTableWithoutRowsHasNoVersionAndAMissingOneCannotBeRead) {
  Table main("NT_TBL_MAIN", SchemaOf("NT_TBL_MAIN").fields);
  // The name differs from the others in case, so the lookup has to find the main table whatever
  // the case of its file name.
  main.setPath(Temp() / "nt_tbl_main.CDS");
  main.save();
  EXPECT_EQ(DataVersionOf(Temp()), "");
  // A main table without rows has no registration number, and the edition then comes out as "ks".
  EXPECT_EQ(EditionOf(Temp()), "ks");
  fs::remove(main.path());
  // A missing main table throws instead of giving the empty text that an empty table gives.
  EXPECT_THROW(DataVersionOf(Temp()), FileError);
}

TEST_F(UpgradeTest, EditionIsToldByTheThirdCharacterOfTheRegistrationNumber) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"XXK-000012", "kw"}, {"xxk-000012", "kw"}, {"THK-000001", "kw"}, {"XX-000003", "ks"}, {"KK-000001", "ks"},
  };
  for (const auto& [regNo, edition] : cases) {
    SCOPED_TRACE(regNo);
    fs::remove_all(Temp());
    WriteDossierFiles(Temp(), {}, regNo, Value(7800.0));
    EXPECT_EQ(EditionOf(Temp()), edition);
  }
}

TEST_F(UpgradeTest, OtherEditionDataLosesWhatDoesNotApplyHereAndKeepsTheRest) {
  // "XX-000003" is a "ks" number, as the previous test shows, so this data counts as other-edition
  // data.
  const auto written = WriteDossierFiles(Temp(), {}, "XX-000003", Value(7800.0));
  const std::map<std::string, std::set<std::string>> nulled = {
      {"NT_TBL_DETAIL",
       {"EVALUATE_MOC_NO", "EVALUATE_MOC_DATE", "EVALUATE_PRIVATE_NO", "EVALUATE_PRIVATE_DATE", "EVALUATE_ORGAN_CODE"}},
      {"NT_TBL_MAIN", {"LEVEL1_COMBO", "LEVEL2_COMBO", "LEVEL3_COMBO", "LEVEL4_COMBO"}},
  };
  const std::set<std::string> zeroed = {"RESULTS_MOC",     "RESULTS_TECH_USE", "RESULTS_SPE_TECH", "RESULTS_TEST",
                                        "RESULTS_RECYCLE", "RESULTS_PUBLIC",   "RESULTS_PRIVATE"};
  const std::set<std::string> emptied = {"PL_TBL_PROJECT_MOC", "PL_TBL_PROJECT_PRIVATE", "NT_TBL_CONST_CONDITION"};

  for (const TableSchema& schema : DossierTableSchemas()) {
    SCOPED_TRACE(schema.name);
    const fs::path path = Temp() / (schema.name + ".cds");
    // The table is opened under a different name from the same file; ClearForOtherEdition works on
    // this copy, and reopening the file below shows what it wrote to disk.
    const auto staged = Table::Open("CdsTemp" + schema.name, path);
    ClearForOtherEdition(*staged);

    const auto onDisk = Table::Open(schema.name, path);
    if (emptied.contains(schema.name)) {
      EXPECT_EQ(staged->rowCount(), 0U);
      EXPECT_EQ(onDisk->rowCount(), 0U) << "deleted rows are written at once";
      continue;
    }
    // Outside the emptied tables no row is deleted; the cleared values are checked only in the
    // staged copy.
    EXPECT_EQ(onDisk->rowCount(), written.at(schema.name).size());
    const auto ids = staged->rowIds();
    ASSERT_EQ(ids.size(), written.at(schema.name).size());
    for (std::size_t r = 0; r < ids.size(); ++r) {
      for (std::size_t i = 0; i < schema.fields.size(); ++i) {
        const std::string& field = schema.fields[i].name;
        const Value value = staged->value(ids[r], static_cast<int>(i));
        const auto cleared = nulled.find(schema.name);
        if (cleared != nulled.end() && cleared->second.contains(field)) {
          EXPECT_TRUE(value.isNull()) << field;
        } else if (schema.name == "NT_TBL_DETAIL" && zeroed.contains(field)) {
          EXPECT_EQ(value, Value(0.0)) << field;
        } else {
          EXPECT_EQ(value, CoerceToField(written.at(schema.name)[r][i], schema.fields[i])) << field;
        }
      }
    }
  }
}

TEST(StampVersion, StampsTheCurrentMainRowOrAppendsOne) {
  const auto& schema = SchemaOf("NT_TBL_MAIN");
  for (const bool withRow : {true, false}) {
    SCOPED_TRACE(withRow ? "existing row" : "empty table");
    auto table = std::make_shared<Table>("NT_TBL_MAIN", schema.fields);
    if (withRow) {
      std::vector<Value> row(schema.fields.size());
      row[0] = Value("XXK-000001");
      row[static_cast<std::size_t>(table->requireField("REG_VERSION"))] = Value(7300.0);
      row[static_cast<std::size_t>(table->requireField("DATA_TYPE_CODE"))] = Value("0");
      table->appendRow(row);
    }
    // On an empty table first() leaves the cursor without a row, and StampVersion has to append
    // one.
    Cursor main(table);
    main.first();
    int posts = 0;
    // Counts kAfterPost events; two posts are expected whether a row was stamped or appended.
    main.subscribe(CursorEvent::kAfterPost, [&posts](Cursor&) { ++posts; });

    StampVersion(main);

    // StampVersion must leave no edit open, so the cursor is back in browse state.
    EXPECT_EQ(main.state(), CursorState::kBrowse);
    EXPECT_EQ(posts, 2);
    ASSERT_EQ(table->rowCount(), 1U);
    const Row& row = table->row(table->rowIds().front());
    EXPECT_EQ(row[static_cast<std::size_t>(table->requireField("REG_VERSION"))], Value(7800.0));
    EXPECT_EQ(row[static_cast<std::size_t>(table->requireField("DATA_TYPE_CODE"))], Value("1"));
    // An appended row has no registration number; an existing row keeps its own.
    EXPECT_EQ(row[0], withRow ? Value("XXK-000001") : Value());
  }
}

}  // namespace
}  // namespace tessaline::store
