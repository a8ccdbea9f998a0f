/*
 * Tests the parsing of condition-definition text in three steps: one line is split at tabs into
 * fields, a choice list is split at slashes, and a file is filtered down to the lines whose first
 * field equals a given code. The expected fields are built the same way as the inputs, so both
 * sides of each comparison are in one encoding.
 */
#include "dossier/condition_definitions.h"

#include <gtest/gtest.h>

#include "tests/common/sjis_literal.h"

namespace tessaline {
namespace {

using test::Sj;

// Splitting also rewrites characters: a half-width percent sign becomes the full-width one, and a
// plus becomes a space. An empty line gives no field at all, while a lone tab gives one empty
// field.
TEST(ConditionLine, SplitsAtTabsWithThePercentAndPlusRules) {
  struct Case {
    const char* line;
    std::vector<const char*> fields;
  } cases[] = {
      {"1010201\t1\tN\t長さ\tm", {"1010201", "1", "N", "長さ", "m"}},
      {"1010201\t1\tN\t長さ\t", {"1010201", "1", "N", "長さ"}},  // a final TAB adds no field
      {"1010201\t2\tT\t\tx", {"1010201", "2", "T", "", "x"}},     // an empty field counts
      {"1010201\t3\tR\t含水比50%\t%", {"1010201", "3", "R", "含水比50％", "％"}},
      {"1010201\t4\tT\tA+B", {"1010201", "4", "T", "A B"}},
      {"", {}},
      {"\t", {""}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> expected;
    // Each expected field goes through the same conversion as the input line, so the comparison is
    // byte for byte.
    for (const char* f : c.fields) expected.push_back(Sj(f));
    EXPECT_EQ(SplitConditionLine(Sj(c.line)), expected) << c.line;
  }
}

TEST(ConditionLine, ChoicesSplitAtSlashes) {
  EXPECT_EQ(SplitConditionChoices(Sj("橋梁/擁壁//その他")),
            (std::vector<std::string>{Sj("橋梁"), Sj("擁壁"), "", Sj("その他")}));
  // As with tabs, a trailing slash adds no choice, while the doubled slash above keeps an empty
  // one.
  EXPECT_EQ(SplitConditionChoices("a/b/"), (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(SplitConditionChoices("").empty());
}

TEST(ConditionLine, OnlyTheLinesOfTheCodeInFileOrder) {
  const std::string file = "1010201\t1\tM\ta\tx/y\r\n10102011\t1\tT\tlonger code\r\n2020101\t1\tT\tother\n"
                           "1010201\t2\tT\tb\r\n\r\n1010201\t3\tN\tc\tm";
  // Only an exact first field counts, so the eight-digit 10102011 is skipped. CR LF and a bare LF
  // both end a line, the blank line yields nothing, and the last line needs no terminator.
  const auto lines = ConditionLinesOf(file, "1010201");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0][3], "a");
  EXPECT_EQ(lines[1][3], "b");
  EXPECT_EQ(lines[2], (ConditionFields{"1010201", "3", "N", "c", "m"}));
  // An empty code selects no line, even though the file holds a blank one.
  EXPECT_TRUE(ConditionLinesOf(file, "").empty());
}

}  // namespace
}  // namespace tessaline
