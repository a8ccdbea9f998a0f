// The comparison's data-module handlers on a store with one dossier and its
// cost lines.
#include "dossier/comparison_rows.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "store/data_module.h"
#include "store/value_ops.h"
#include "tests/store/data_module_support.h"
#include "tests/support/scripted_messages.h"

namespace tessaline::store {
namespace {

using testing::ProgramFolderOnDisk;
using testing::WriteTable;

constexpr const char* kRegNo = "XXK-000007";

Value Number(const char* text) { return *text == '\0' ? Value() : Value(std::stod(text)); }

// One dossier with its comparison row and cost lines, opened.
struct ComparisonStore {
  // A negative amount stands for an empty one; "" for an empty rate.
  ComparisonStore(const std::vector<double>& newAmounts, const std::vector<double>& conventionalAmounts,
                  const char* rateCost, const char* wholeRate) {
    WriteTable(disk.store("NT_TBL_MAIN.cds"), "NT_TBL_MAIN", {{{"REG_NO", kRegNo}}});
    WriteTable(disk.store("NT_TBL_DETAIL.cds"), "NT_TBL_DETAIL",
               {{{"REG_NO", kRegNo}, {"COMPARE_TECH_TITLE", "x"}, {"COMPARE_COST_RATE", Number(wholeRate)}}});
    WriteTable(disk.store("NT_TBL_COMPARE_MAIN.cds"), "NT_TBL_COMPARE_MAIN",
               {{{"REC_ID", 7.0}, {"REG_NO", kRegNo}, {"RATE_COST", Number(rateCost)}}});
    std::vector<std::vector<std::pair<const char*, Value>>> lines;
    const auto add = [&lines](const std::vector<double>& amounts, const char* type) {
      double ord = 1;
      for (const double amount : amounts)
        lines.push_back(
            {{"REC_ID", 7.0}, {"ORD", ord++}, {"RECORD_TYPE", type}, {"PRICE", amount < 0 ? Value() : Value(amount)}});
    };
    add(newAmounts, "0");
    add(conventionalAmounts, "1");
    WriteTable(disk.store("NT_TBL_COMPARE_DETAIL.cds"), "NT_TBL_COMPARE_DETAIL", lines);
    opened = dm.DataModuleCreate() == StartResult::kOpened && dm.main().locate({"REG_NO"}, {Value(kRegNo)});
  }
  std::string Text(const char* cursor, const char* field) { return dm.cursor(cursor).fieldText(field); }

  ProgramFolderOnDisk disk{0};
  test::ScriptedMessages messages;
  TDM1 dm{disk.folder(), messages};
  bool opened = false;
};

TEST(ComparisonRows, RecomputationWritesOnlyWhenTheRateDiffers) {
  const struct {
    std::vector<double> newAmounts;
    std::vector<double> conventionalAmounts;
    const char* storedRate;
    const char* storedWholeRate;
    const char* rate;
    const char* newCost;  // N_COST afterwards, "" when left alone
    const char* conventionalCost;
    const char* wholeRate;
  } cases[] = {
      {{875}, {1000}, "0", "0", "12.5", "875", "1000", "13"},
      {{1125}, {1000}, "", "", "-12.5", "1125", "1000", "-13"},
      {{800}, {1000}, "20", "20", "20", "", "", "20"},    // nothing differs
      {{500, -1}, {}, "10", "10", "0", "500", "0", "0"},  // no conventional lines
      {{0.13, 3703.68}, {-1, 3000.01}, "0", "", "-23.46", "3703.81", "3000.01", "-23"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rate);
    ComparisonStore s(c.newAmounts, c.conventionalAmounts, c.storedRate, c.storedWholeRate);
    ASSERT_TRUE(s.opened);
    CdsCmpAfterCancel(s.dm, "NT_TBL_COMPARE_MAIN");
    CdsCmpAfterCancel(s.dm, "NT_TBL_DETAIL");
    EXPECT_EQ(s.Text("NT_TBL_COMPARE_MAIN", "RATE_COST"), c.rate);
    EXPECT_EQ(s.Text("NT_TBL_COMPARE_MAIN", "N_COST"), c.newCost);
    EXPECT_EQ(s.Text("NT_TBL_COMPARE_MAIN", "O_COST"), c.conventionalCost);
    EXPECT_EQ(s.Text("NT_TBL_DETAIL", "COMPARE_COST_RATE"), c.wholeRate);
    EXPECT_EQ(s.dm.cursor("NT_TBL_DETAIL").state(), CursorState::kBrowse);
  }
}

TEST(ComparisonRows, ExportTakesTheWholeRateOfTheStoredRate) {
  const struct {
    const char* rateCost;
    const char* wholeRate;
    const char* submitted;
    bool edited;
  } cases[] = {
      {"12.5", "12", "13", true},  // the label held the unsigned value
      {"-12.5", "13", "-13", true}, {"-20", "-20", "-20", false},
      {"", "20", "20", false},  // no stored rate: left as it is
      {"20", "", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rateCost);
    ComparisonStore s({}, {}, c.rateCost, c.wholeRate);
    ASSERT_TRUE(s.opened);
    chkData(s.dm);
    EXPECT_EQ(s.Text("NT_TBL_DETAIL", "COMPARE_COST_RATE"), c.submitted);
    EXPECT_EQ(s.dm.cursor("NT_TBL_DETAIL").state() != CursorState::kBrowse, c.edited);
  }
}

TEST(ComparisonRows, ChangeModeEditsOnlyABrowsedRow) {
  ComparisonStore s({}, {}, "0", "0");
  ASSERT_TRUE(s.opened);
  Cursor& compare = s.dm.cursor("NT_TBL_COMPARE_MAIN");
  CdsChangeCmpMainMode(s.dm);
  EXPECT_EQ(compare.state(), CursorState::kEdit);
  compare.setValue("BASE_UNIT", "m");
  CdsChangeCmpMainMode(s.dm);  // the pending change stays
  EXPECT_EQ(compare.fieldText("BASE_UNIT"), "m");
}

}  // namespace
}  // namespace tessaline::store
