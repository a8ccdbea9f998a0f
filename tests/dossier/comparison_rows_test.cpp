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

// The one dossier of these tests. It ties the main, detail and comparison rows together.
constexpr const char* kRegNo = "XXK-000007";

// An empty text gives a null value. Any other text is parsed by std::stod, which throws on text
// that is not a number.
Value Number(const char* text) { return *text == '\0' ? Value() : Value(std::stod(text)); }

// One dossier with its comparison row and cost lines, opened.
struct ComparisonStore {
  // A negative amount stands for an empty one; "" for an empty rate or cost.
  ComparisonStore(const std::vector<double>& newAmounts, const std::vector<double>& conventionalAmounts,
                  const char* rateCost, const char* wholeRate, const char* newCost = "",
                  const char* conventionalCost = "", const char* rateProcess = "", const char* title = "x") {
    // The detail row stores the direction "1" and the process rate 14. The tests check that
    // recomputation replaces them.
    WriteTable(disk.store("NT_TBL_MAIN.cds"), "NT_TBL_MAIN", {{{"REG_NO", kRegNo}}});
    WriteTable(disk.store("NT_TBL_DETAIL.cds"), "NT_TBL_DETAIL",
               {{{"REG_NO", kRegNo},
                 {"COMPARE_TECH_TITLE", *title == '\0' ? Value() : Value(title)},
                 {"COMPARE_COST", "1"},
                 {"COMPARE_COST_RATE", Number(wholeRate)},
                 {"COMPARE_PROCESS", "1"},
                 {"COMPARE_PROCESS_RATE", 14.0}}});
    // REC_ID 7 links the comparison row to the cost lines, which carry the same REC_ID.
    WriteTable(disk.store("NT_TBL_COMPARE_MAIN.cds"), "NT_TBL_COMPARE_MAIN",
               {{{"REC_ID", 7.0},
                 {"REG_NO", kRegNo},
                 {"N_COST", Number(newCost)},
                 {"O_COST", Number(conventionalCost)},
                 {"RATE_COST", Number(rateCost)},
                 {"RATE_PROCESS", Number(rateProcess)}}});
    std::vector<std::vector<std::pair<const char*, Value>>> lines;
    // ORD restarts at 1 for each side. The new technology's lines get type "0" and the
    // conventional lines type "1". A negative amount is stored as a null price.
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

// The rate is (conventional - new) / conventional × 100, kept to two decimals. The whole rate is
// that rate rounded to an integer. For example, 875 against 1000 gives 12.5 and 13, and 1125
// against 1000 gives -12.5 and -13. In the last case the null line is skipped: 3703.81 against
// 3000.01 gives -23.46 and -23.
TEST(ComparisonRows, RecomputationWritesWhenTheFiguresDiffer) {
  const struct {
    std::vector<double> newAmounts;
    std::vector<double> conventionalAmounts;
    const char* storedRate;
    const char* storedWholeRate;
    const char* storedNewCost;
    const char* storedConventionalCost;
    const char* rate;
    const char* newCost;  // N_COST afterwards
    const char* conventionalCost;
    const char* wholeRate;
  } cases[] = {
      {{875}, {1000}, "0", "0", "", "", "12.5", "875", "1000", "13"},
      {{1125}, {1000}, "", "", "", "", "-12.5", "1125", "1000", "-13"},
      {{800}, {1000}, "20", "20", "800", "1000", "20", "800", "1000", "20"},  // nothing differs
      {{500, -1}, {}, "10", "10", "", "", "0", "500", "0", "0"},            // no conventional lines
      // Lines on one side only: the rate stays 0, the total follows the line.
      {{}, {1000}, "0", "0", "0", "0", "0", "0", "1000", "0"},
      {{0.13, 3703.68}, {-1, 3000.01}, "0", "", "", "", "-23.46", "3703.81", "3000.01", "-23"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.rate) + " " + c.conventionalCost);
    ComparisonStore s(c.newAmounts, c.conventionalAmounts, c.storedRate, c.storedWholeRate, c.storedNewCost,
                      c.storedConventionalCost);
    ASSERT_TRUE(s.opened);
    CdsCmpAfterCancel(s.dm, "NT_TBL_COMPARE_MAIN");
    CdsCmpAfterCancel(s.dm, "NT_TBL_DETAIL");
    EXPECT_EQ(s.Text("NT_TBL_COMPARE_MAIN", "RATE_COST"), c.rate);
    EXPECT_EQ(s.Text("NT_TBL_COMPARE_MAIN", "N_COST"), c.newCost);
    EXPECT_EQ(s.Text("NT_TBL_COMPARE_MAIN", "O_COST"), c.conventionalCost);
    EXPECT_EQ(s.Text("NT_TBL_DETAIL", "COMPARE_COST_RATE"), c.wholeRate);
    // The detail row is posted again, so the cursor is back in browse.
    EXPECT_EQ(s.dm.cursor("NT_TBL_DETAIL").state(), CursorState::kBrowse);
  }
}

// At save and before export the directions and whole rates of NT_TBL_DETAIL
// follow the comparison row, whatever they held (here "1" and 14).
TEST(ComparisonRows, TheVerdictFollowsTheComparisonRow) {
  const struct {
    const char* title;
    const char* rateCost;
    const char* rateProcess;
    const char* cost;  // COMPARE_COST afterwards
    const char* costRate;
    const char* process;
    const char* processRate;
  } cases[] = {
      {"x", "12.5", "-7.14", "1", "13", "3", "-7"},
      {"x", "-15.27", "0", "3", "-15", "2", "0"},
      {"x", "-12.5", "12.49", "3", "-13", "1", "12"},
      {"x", "", "", "", "", "", ""},  // no rates: no verdict
      {"", "20", "20", "", "", "", ""},  // no conventional technology: nothing compared
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.rateCost) + " / " + c.rateProcess);
    ComparisonStore s({}, {}, c.rateCost, "20", "", "", c.rateProcess, c.title);
    ASSERT_TRUE(s.opened);
    // Both functions run in turn on the same store. Each must produce the same fields, and each
    // leaves the detail row unposted.
    for (const auto run : {&VerdictFromComparison, &chkData}) {
      run(s.dm);
      EXPECT_EQ(s.Text("NT_TBL_DETAIL", "COMPARE_COST"), c.cost);
      EXPECT_EQ(s.Text("NT_TBL_DETAIL", "COMPARE_COST_RATE"), c.costRate);
      EXPECT_EQ(s.Text("NT_TBL_DETAIL", "COMPARE_PROCESS"), c.process);
      EXPECT_EQ(s.Text("NT_TBL_DETAIL", "COMPARE_PROCESS_RATE"), c.processRate);
      EXPECT_NE(s.dm.cursor("NT_TBL_DETAIL").state(), CursorState::kBrowse);
    }
  }
}

// A rate of -20 gives direction "3" with rate -20, and no process rate gives empty process fields.
// With the detail row already holding these values, chkData leaves it in browse.
TEST(ComparisonRows, AVerdictThatAgreesLeavesTheDetailRowAlone) {
  ComparisonStore s({}, {}, "-20", "-20", "", "", "", "x");
  ASSERT_TRUE(s.opened);
  Cursor& detail = s.dm.cursor("NT_TBL_DETAIL");
  detail.edit();
  detail.setValue("COMPARE_COST", "3");
  detail.setValue("COMPARE_PROCESS", Value());
  detail.setValue("COMPARE_PROCESS_RATE", Value());
  detail.post();
  chkData(s.dm);
  EXPECT_EQ(detail.state(), CursorState::kBrowse);
}

// Lines put back as they were: added ones go, deleted and changed ones come
// back, and the file holds them.
TEST(ComparisonRows, CostLinesComeBackAsTaken) {
  // Three lines are taken: 500 and 200 for the new technology and 1000 for the conventional one.
  // The edits below delete the first line, change the next price to 9 and add a line of 300.
  ComparisonStore s({500, 200}, {1000}, "30", "30");
  ASSERT_TRUE(s.opened);
  const CostLines taken = TakeCostLines(s.dm);
  ASSERT_EQ(taken.size(), 3u);
  Cursor& lines = s.dm.cursor("NT_TBL_COMPARE_DETAIL");
  lines.first();
  lines.deleteRow();
  lines.edit();
  lines.setValue("PRICE", 9.0);
  lines.post();
  lines.insert();
  lines.setValue("RECORD_TYPE", "0");
  lines.setValue("ORD", 3.0);
  lines.setValue("PRICE", 300.0);
  lines.post();
  // After the restore the sums are back to 500 + 200 = 700 and 1000. The file also holds three
  // rows, so the restore reaches the disk.
  RestoreCostLines(s.dm, taken);
  EXPECT_EQ(TakeCostLines(s.dm).size(), 3u);
  const cost_comparison::CostFigures figures = StoredCostFigures(s.dm);
  EXPECT_EQ(figures.newSum, 700);
  EXPECT_EQ(figures.conventionalSum, 1000);
  auto file = Table::Open("NT_TBL_COMPARE_DETAIL", s.disk.store("NT_TBL_COMPARE_DETAIL.cds"));
  EXPECT_EQ(file->rowCount(), 3u);
}

// The first call puts the browsed comparison row into edit. The second call, made while the row is
// already in edit, keeps the pending BASE_UNIT instead of cancelling it.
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
