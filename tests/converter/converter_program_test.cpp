// Whole conversions into a program folder's Temp/: what lands in the staged
// tables, what the user is told and when Temp/ must stay as it was.
#include "converter/converter_program.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "converter/converter_messages.h"
#include "tests/common/sjis_literal.h"
#include "tests/converter/legacy_file_writer.h"
#include "tests/converter/staged_folder.h"

namespace tessaline::converter {
namespace {

namespace fs = std::filesystem;
using Texts = std::map<std::string, std::string>;

// Writes the bytes unchanged. Binary mode keeps CR/LF and multibyte texts as given.
void WriteFile(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// One record that reaches several tables. RESULTS_MOC sits among the texts but lands in
// NT_TBL_DETAIL, together with the process rate of -1, written there as COMPARE_PROCESS_RATE.
// There is one ministry project and there are two contacts.
test::NewTechRecordDescription SmallRecord() {
  test::NewTechRecordDescription record;
  record.texts = {
      {"REG_NO", "TH-000001"}, {"TECH_TITLE", test::Sj("新工法")}, {"REG_DATE", "2001/02/03"}, {"RESULTS_MOC", "12"}};
  record.processRate = -1;
  record.ministryRecords.entries = {{{"PJT_TYPE_CODE", "2"}, {"PJT_START_DATE", "2003/04/05"}, {"PJT_NAME", "P1"}}};
  record.contacts.entries = {{{"SALES_COMPANY_OTHER", "co1"}}, {{"SALES_COMPANY_OTHER", "co2"}}};
  return record;
}

// Sets just ITEM and PRICE, so the line has a text and a nonzero amount, the least a line needs to
// become a row.
test::ComparisonLineDescription Line(std::int32_t recId, std::int32_t ord) {
  return {.recId = recId, .recordType = 1, .ord = ord, .item = "item", .price = 4200};
}

class ConverterProgram : public ::testing::Test {
 protected:
  // Each test gets its own folder, and the legacy folder's name has a blank in it. The staged
  // tables are written first, so before_ records Temp/ as a run finds it.
  void SetUp() override {
    root_ = test::FreshTestFolder("converter_program");
    legacy_ = root_ / "Old Data";
    fs::create_directories(legacy_);
    test::WriteStagedTables(root_ / "program");
    before_ = test::FolderContents(temp());
  }
  void TearDown() override { fs::remove_all(root_); }

  ProgramFolder program() const { return ProgramFolder(root_ / "program"); }
  fs::path temp() const { return program().Temp(); }
  // Reads a staged table back from its .cds file in Temp/, as one text map per row.
  std::vector<Texts> Rows(const std::string& table) const { return test::TableRows(temp() / (table + ".cds"), table); }
  // The staged files of every table but these are as they were.
  void ExpectOthersUntouched(const std::vector<std::string>& changed) const {
    const auto after = test::FolderContents(temp());
    // Equal sizes mean the run added or removed no file in Temp/.
    EXPECT_EQ(after.size(), before_.size());
    for (const std::string& table : test::ConvertedTables()) {
      // Tables listed in changed are skipped; every other converted table must keep its bytes.
      if (std::ranges::find(changed, table) != changed.end()) continue;
      EXPECT_EQ(after.at(table + ".cds"), before_.at(table + ".cds")) << table;
    }
  }

  fs::path root_;
  fs::path legacy_;
  std::map<std::string, std::string> before_;
};

TEST_F(ConverterProgram, ANewTechnologyFileFillsItsTablesTypedAsTheStagedFilesSay) {
  WriteFile(legacy_ / "NewTech.nt6", test::WriteNewTechFile({.version = 6100, .records = {SmallRecord()}}));
  // Version 6100 is accepted for a new-technology file, while an index file of 6100 is refused
  // further down.
  const ConverterRun run = NTCreateToCDS(legacy_ / "NewTech.nt6", program());
  EXPECT_EQ(run.exit, ConverterExit::kConverted);
  EXPECT_TRUE(run.messages.empty());

  EXPECT_EQ(
      Rows("NT_TBL_MAIN"),
      (std::vector<Texts>{{{"REG_NO", "TH-000001"}, {"TECH_TITLE", test::Sj("新工法")}, {"REG_DATE", "2001/02/03"}}}));
  const auto detail = Rows("NT_TBL_DETAIL");
  ASSERT_EQ(detail.size(), 1u);
  EXPECT_EQ(detail[0].at("RESULTS_MOC"), "12");
  EXPECT_EQ(detail[0].at("COMPARE_PROCESS_RATE"), "-1");
  EXPECT_EQ(
      Rows("PL_TBL_PROJECT_MOC"),
      (std::vector<Texts>{
          {{"REG_NO", "TH-000001"}, {"PJT_TYPE_CODE", "2"}, {"PJT_START_DATE", "2003/04/05"}, {"PJT_NAME", "P1"}}}));
  EXPECT_EQ(Rows("NT_TBL_COMPANY"), (std::vector<Texts>{{{"REG_NO", "TH-000001"}, {"SALES_COMPANY_OTHER", "co1"}},
                                                        {{"REG_NO", "TH-000001"}, {"SALES_COMPANY_OTHER", "co2"}}}));
  // NT_TBL_DESCRIPTION gets a row even though SmallRecord sets nothing for it.
  EXPECT_EQ(Rows("NT_TBL_DESCRIPTION").size(), 1u);
  // Tables the record gives no rows keep their files; so do the comparison tables.
  ExpectOthersUntouched({"NT_TBL_MAIN", "NT_TBL_DETAIL", "NT_TBL_DESCRIPTION", "NT_TBL_COMPANY", "PL_TBL_PROJECT_MOC"});
}

// Every way a new-technology conversion ends without rows leaves Temp/ as it was.
TEST_F(ConverterProgram, ANewTechnologyConversionWithoutRowsLeavesTempAsItWas) {
  test::NewTechRecordDescription badDate = SmallRecord();
  badDate.texts["REG_DATE"] = "abc";
  // Refused.nt6 has version 6000. Empty.nt6 has a zero recordCount over a whole record.
  // BadDate.nt6 differs from SmallRecord only in REG_DATE.
  WriteFile(legacy_ / "Refused.nt6", test::WriteNewTechFile({.version = 6000, .records = {SmallRecord()}}));
  WriteFile(legacy_ / "Empty.nt6", test::WriteNewTechFile({.recordCount = 0, .records = {SmallRecord()}}));
  WriteFile(legacy_ / "BadDate.nt6", test::WriteNewTechFile({.records = {badDate}}));
  struct Case {
    const char* file;
    ConverterExit exit;
    std::vector<std::string> messages;
  };
  // Only a missing file gives kNothingRead. A file with no records counts as converted with no
  // message. In every case, failures included, Temp/ must match before_ byte for byte.
  const Case cases[] = {
      {"Refused.nt6", ConverterExit::kFailed, {VersionMessage(6000)}},
      {"Empty.nt6", ConverterExit::kConverted, {}},
      {"Missing.nt6", ConverterExit::kNothingRead, {}},
      {"BadDate.nt6", ConverterExit::kFailed, {"NT_TBL_MAIN.REG_DATE の値「abc」は日付に変換できません。"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const ConverterRun run = NTCreateToCDS(legacy_ / c.file, program());
    EXPECT_EQ(run.exit, c.exit);
    EXPECT_EQ(run.messages, c.messages);
    EXPECT_EQ(test::FolderContents(temp()), before_);
  }
}

TEST_F(ConverterProgram, AMissingStagedTableFailsTheRunAndWritesNothing) {
  // The staged file is removed and also dropped from the snapshot, so the final comparison checks
  // that nothing else changed.
  fs::remove(temp() / "PL_TBL_PROJECT_PRIVATE.cds");
  before_.erase("PL_TBL_PROJECT_PRIVATE.cds");
  test::NewTechRecordDescription record = SmallRecord();
  // A private project entry gives the record a row for the table whose staged file is missing.
  record.privateRecords.entries = {{{"PJT_NAME", "private"}}};
  WriteFile(legacy_ / "NewTech.nt6", test::WriteNewTechFile({.records = {record}}));
  const ConverterRun run = NTCreateToCDS(legacy_ / "NewTech.nt6", program());
  EXPECT_EQ(run.exit, ConverterExit::kFailed);
  ASSERT_EQ(run.messages.size(), 1u);
  EXPECT_NE(run.messages[0].find("PL_TBL_PROJECT_PRIVATE.cds"), std::string::npos) << run.messages[0];
  EXPECT_EQ(test::FolderContents(temp()), before_);
}

TEST_F(ConverterProgram, TheComparisonFilesFillTheirTwoTables) {
  WriteFile(legacy_ / "CmpTech.id6",
            test::WriteComparisonIndexFile(
                {.version = 5, .records = {{.regNo = "TH-000001", .recId = 1, .amounts = {{"N_COST", 100}}}}}));
  // Line(2, 2) carries another comparison's REC_ID and is dropped. The other lines keep file
  // order, so ORD reads 1 and then 3.
  WriteFile(legacy_ / "CmpTech.ct6", test::WriteComparisonLineFile({Line(1, 1), Line(2, 2), Line(1, 3)}));
  const ConverterRun run = CMPCreateToCDS(legacy_ / "CmpTech.id6", program());
  EXPECT_EQ(run.exit, ConverterExit::kConverted);
  EXPECT_TRUE(run.messages.empty());
  const auto main = Rows("NT_TBL_COMPARE_MAIN");
  ASSERT_EQ(main.size(), 1u);
  EXPECT_EQ(main[0].at("REC_ID"), "1");
  // Numbers read back from the staged table as plain text such as "1" and "100".
  EXPECT_EQ(main[0].at("N_COST"), "100");
  const auto lines = Rows("NT_TBL_COMPARE_DETAIL");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].at("ORD"), "1");
  EXPECT_EQ(lines[1].at("ORD"), "3");
  EXPECT_EQ(lines[1].at("RECORD_TYPE"), "1");
  ExpectOthersUntouched({"NT_TBL_COMPARE_MAIN", "NT_TBL_COMPARE_DETAIL"});
}

// All or none: a refused index writes no lines either, not even those of
// comparison id 0; the user is told and the run fails.
TEST_F(ConverterProgram, ARefusedIndexVersionWritesNothing) {
  // The index version 6100 is refused. Line(0, 1) would pass if there were no index record.
  WriteFile(legacy_ / "CmpTech.id6", test::WriteComparisonIndexFile({.version = 6100, .records = {{.recId = 1}}}));
  WriteFile(legacy_ / "CmpTech.ct6", test::WriteComparisonLineFile({Line(0, 1), Line(1, 2)}));
  const ConverterRun run = CMPCreateToCDS(legacy_ / "CmpTech.id6", program());
  EXPECT_EQ(run.exit, ConverterExit::kFailed);
  EXPECT_EQ(run.messages, std::vector<std::string>{VersionMessage(6100)});
  EXPECT_EQ(test::FolderContents(temp()), before_);
}

TEST_F(ConverterProgram, ACommandWithoutAnAbsolutePathIsRefused) {
  // A relative path: RunConverter refuses it, gives only the usage message and leaves Temp/ as it
  // was.
  const std::vector<std::string> arguments = {"NewTech.nt6", "1"};
  const ConverterRun run = RunConverter(arguments, program());
  EXPECT_EQ(run.exit, ConverterExit::kBadCommand);
  EXPECT_EQ(run.messages, std::vector<std::string>{UsageMessage()});
  EXPECT_EQ(test::FolderContents(temp()), before_);
}

}  // namespace
}  // namespace tessaline::converter
