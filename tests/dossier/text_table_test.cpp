/*
 * Checks the tab-separated text form of a grid. TableText writes a first line of extent and the
 * two heading values, then the cells row by row up to the extent, then a title line.
 * ParseTableText reads that text back, cuts anything beyond the grid and names a bad first-line
 * number. TableTooLong measures the written text against 2000 bytes.
 */
#include "dossier/text_table.h"

#include <gtest/gtest.h>

#include "tests/common/sjis_literal.h"

namespace tessaline {
namespace {

using test::Sj;

TEST(TableText, WritesTheUsedExtent) {
  TextGrid grid;
  grid.Cell(3, 5) = "x";
  // The single cell at (3,5) gives an extent of 3 columns by 5 rows: the line "3\t5\t1\t2", then
  // five rows of three tab-joined cells. No title line follows, because the title is empty.
  EXPECT_EQ(TableText(grid, "1", "2", ""), "3\t5\t1\t2\r\n\t\t\r\n\t\t\r\n\t\t\r\n\t\t\r\n\t\tx\r\n");

  grid.Cell(1, 2) = " ";  // a single blank inside the extent is written
  // The blank now opens row 2, and the title "T" adds a final line.
  EXPECT_EQ(TableText(grid, "0", "0", "T"), "3\t5\t0\t0\r\n\t\t\r\n \t\t\r\n\t\t\r\n\t\t\r\n\t\tx\r\nT\r\n");
}

TEST(TableText, AnEmptyGridKeepsNeitherTitleNorHeadings) {
  TextGrid grid;
  grid.Cell(2, 2) = " ";
  const std::string text = TableText(grid, "2", "3", Sj("表題"));
  // The only cell is a blank, so the extent is 0 by 0, the first line is all zeros, and the
  // heading values and title are dropped.
  EXPECT_EQ(text, "0\t0\t0\t0\r\n");
  const TableLoad load = ParseTableText(text);
  EXPECT_TRUE(load.ok);
  EXPECT_EQ(load.table.title, "");
  EXPECT_EQ(load.table.headingCols, "0");
  EXPECT_EQ(GridExtent(load.table.grid), (GridSize{0, 0}));
}

TEST(TableText, RoundTripKeepsCellsTitleAndHeadings) {
  TextGrid grid;
  grid.Cell(1, 1) = Sj("工種");
  grid.Cell(2, 1) = "a b";
  grid.Cell(3, 2) = "1,000";
  grid.Cell(1, 3) = "\"quoted\"";
  grid.Cell(2, 3) = " ";  // inside the extent, so it is kept
  const std::string text = TableText(grid, "1", "2", Sj("参考例"));
  const TableLoad load = ParseTableText(text);
  ASSERT_TRUE(load.ok);
  EXPECT_EQ(load.table.headingCols, "1");
  EXPECT_EQ(load.table.headingRowsValue, 2);
  EXPECT_EQ(load.table.title, Sj("参考例"));
  for (int row = 1; row < TextGrid::kSize; ++row)
    for (int col = 1; col < TextGrid::kSize; ++col)
      EXPECT_EQ(load.table.grid.Cell(col, row), grid.Cell(col, row)) << col << "," << row;
  // Parsing fills column 0 with row numbers, so (0,3) reads "3"; the loop above starts at column 1
  // to skip them.
  EXPECT_EQ(load.table.grid.Cell(0, 3), "3") << "row numbers in column 0";
  // Writing the parsed grid again reproduces the text byte for byte.
  EXPECT_EQ(TableText(load.table.grid, "1", "2", Sj("参考例")), text);
}

TEST(TableText, ReadsTheShippedExampleAndCutsBeyondTheGrid) {
  const TableLoad example = ParseTableText(
      Sj("4\t4\t1\t1\r\n工種\t(事例)\t\t\r\n材料費\t○○\t～\t○○\r\n施工費\t○○\t～\t○○\r\n合計\t○○\t～\t○○\r\n参考例"));
  ASSERT_TRUE(example.ok);
  EXPECT_EQ(example.table.grid.Cell(4, 4), Sj("○○"));
  EXPECT_EQ(example.table.title, Sj("参考例"));

  std::string wide = "30\t1\t0\t0\r\n";
  for (int c = 1; c <= 30; ++c) wide += std::to_string(c) + "\t";
  // The first line claims 30 columns and the row holds 30 numbered cells; the cells past what the
  // grid holds are dropped, and "T\tU" is the title line.
  const TableLoad cut = ParseTableText(wide + "\r\nT\tU\r\n");
  ASSERT_TRUE(cut.ok);
  EXPECT_EQ(cut.table.grid.Cell(21, 1), "21");
  EXPECT_EQ(cut.table.title, "T,U") << "TABs of the title line become commas";
}

TEST(TableText, MalformedFirstLinesFailWithTheItem) {
  struct Case {
    const char* text;
    bool ok;
    const char* bad;
  } cases[] = {
      {"", true, ""},
      {"0\t3\t0\t0\r\n", true, ""},
      {"x\t1\t0\t0\r\na\r\n", false, "x"},
      {"2\t\t0\t0\r\n", false, ""},
      {"2\r\n", false, ""},
      {"2\t1\t9z\t0\r\na\r\n", false, "9z"},
      {"99999999999\t1\t0\t0\r\n", false, "99999999999"},
      {"-3\t-2\t0\t0\r\nx\r\n", true, ""},
  };
  // Empty text parses. A non-numeric or overflowing first item fails and is named in badNumber. An
  // empty or missing item fails with an empty badNumber. Negative sizes are accepted. On any
  // failure the grid stays empty.
  for (const Case& c : cases) {
    const TableLoad load = ParseTableText(c.text);
    EXPECT_EQ(load.ok, c.ok) << c.text;
    EXPECT_EQ(load.badNumber, c.bad) << c.text;
    if (!load.ok) {
      EXPECT_EQ(GridExtent(load.table.grid), (GridSize{0, 0}));
    }
  }
}

TEST(TableTooLong, CountsTheMeasuredTextAgainst2000Bytes) {
  // "1\t1\t0\t0" (7) + CR LF (2) + cell + CR LF (2) + title (1) = 12 + cell.
  for (const auto& [cell, tooLong] : {std::pair{std::size_t{1988}, false}, std::pair{std::size_t{1989}, true}}) {
    TextGrid grid;
    grid.Cell(1, 1) = std::string(cell, 'a');
    // By the sum above, 12 + 1988 = 2000 bytes is allowed, and 1989 gives 2001, which is too long.
    EXPECT_EQ(TableTooLong(grid, "T"), tooLong) << cell;
  }
  // An empty grid's text keeps no title (see the test above), so even a 3000-byte title is not too
  // long.
  EXPECT_FALSE(TableTooLong(TextGrid{}, std::string(3000, 'a')));
}

}  // namespace
}  // namespace tessaline
