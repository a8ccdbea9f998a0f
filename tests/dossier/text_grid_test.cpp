/*
 * Checks that GridExtent gives the columns and rows spanned by cells with content: a lone space is
 * not content, two spaces are, and cells in row 0 or column 0 are ignored.
 */
#include "dossier/text_grid.h"

#include <gtest/gtest.h>

namespace tessaline {
namespace {

TEST(GridExtent, IsTheRectangleOfCellsWithContent) {
  TextGrid grid;
  EXPECT_EQ(GridExtent(grid), (GridSize{0, 0}));

  grid.Cell(3, 4) = " ";
  EXPECT_EQ(GridExtent(grid), (GridSize{0, 0})) << "a single blank is no content";

  grid.Cell(2, 5) = "x";
  grid.Cell(6, 1) = "  ";
  EXPECT_EQ(GridExtent(grid), (GridSize{6, 5}));
}

TEST(GridExtent, ReadsNeitherHeadingCellsNorRowAndColumn22) {
  TextGrid grid;
  grid.Cell(0, 9) = "heading";
  grid.Cell(9, 0) = "heading";
  EXPECT_EQ(GridExtent(grid), (GridSize{0, 0}));
  grid.Cell(21, 21) = "x";
  EXPECT_EQ(GridExtent(grid), (GridSize{21, 21}));
}

}  // namespace
}  // namespace tessaline
