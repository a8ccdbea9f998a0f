/*
 * Exercises RemoveOneDoubleBlank on CP932 text. It gives no edit when the text has no run of two
 * blanks; otherwise it gives one edit holding the new text and a caret position. ApplyUntilStable
 * repeats the rule until no edit comes back, as the edit control does after every change.
 */
#include "common/blank_rule.h"

#include <gtest/gtest.h>

#include "sjis_literal.h"

namespace tessaline {
namespace {

using test::Sj;

// Applies the rule as the edit control does: again after every change.
std::string ApplyUntilStable(std::string text) {
  while (auto edit = RemoveOneDoubleBlank(text)) text = edit->text;
  return text;
}

TEST(DoubleBlankRule, LeavesTextWithoutARunAlone) {
  EXPECT_FALSE(RemoveOneDoubleBlank(""));
  EXPECT_FALSE(RemoveOneDoubleBlank("a b c"));
  EXPECT_FALSE(RemoveOneDoubleBlank(Sj("a　b"))) << "one full-width blank stays while typing";
}

TEST(DoubleBlankRule, RemovesOneBlankAndPutsTheCaretBehindTheOneLeft) {
  const auto edit = RemoveOneDoubleBlank("ab  c");
  ASSERT_TRUE(edit);
  EXPECT_EQ(edit->text, "ab c");
  // In "ab  c", one blank goes and the caret sits at byte 3, just behind the blank that remains.
  EXPECT_EQ(edit->caret, 3U);
}

TEST(DoubleBlankRule, MakesEveryFullWidthBlankHalfWidthOnceItApplies) {
  const auto edit = RemoveOneDoubleBlank(Sj("a　　b　c"));
  ASSERT_TRUE(edit);
  EXPECT_EQ(edit->text, "a b c");
  EXPECT_EQ(edit->caret, 2U);
  EXPECT_EQ(ApplyUntilStable(Sj("漢　 字")), Sj("漢 字"));
}

TEST(DoubleBlankRule, RepeatedChangesLeaveOneBlankOfAPastedRun) { EXPECT_EQ(ApplyUntilStable("a   b    c"), "a b c"); }

TEST(DoubleBlankRule, SeesBlanksAfterHalfWidthKanaAndNeverInsideTwoByteCharacters) {
  // The full-width blanks after a one-byte kana are seen as blanks. The repeated rule leaves only
  // the kana byte and a single half-width blank.
  EXPECT_EQ(ApplyUntilStable(Sj("ｱ　　")), "\xB1 ");
  // 0x81 0x40 split across a character boundary is no full-width blank.
  EXPECT_FALSE(RemoveOneDoubleBlank("\x82\x81\x40"));
}

}  // namespace
}  // namespace tessaline
