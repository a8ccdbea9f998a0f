/*
 * Checks the CP932 string helpers on byte strings built from UTF-8 literals by Sj. Covered are
 * blank tokens, replacing that respects two-byte characters, removing characters not allowed in
 * file names, trimming line breaks, and joining two trimmed parts.
 */
#include "common/string_helpers.h"

#include <ostream>

#include <gtest/gtest.h>

#include "sjis_literal.h"

namespace tessaline {
namespace {

using test::Sj;

// A blank becomes "spacespacespace", a tab "tabtabtab" and a double quote "dabdabdab". Passing
// true turns the tokens back.
TEST(ProtectBlanks, TurnsBlanksTabsAndQuotesIntoTokensAndBack) {
  const std::string text = "a b\tc\"d  \"";
  const std::string protectedText = ProtectBlanks(text, false);
  EXPECT_EQ(protectedText, "aspacespacespacebtabtabtabcdabdabdabdspacespacespacespacespacespacedabdabdab");
  EXPECT_EQ(ProtectBlanks(protectedText, true), text);
}

TEST(ProtectBlanks, LeavesTextsWithoutTokensAlone) {
  for (const std::string& text : {std::string(), Sj("表ソ能"), std::string("space"), std::string("SPACESPACESPACE")}) {
    EXPECT_EQ(ProtectBlanks(text, true), text);
  }
  EXPECT_EQ(ProtectBlanks("", false), "");
}

// Restoring scans left to right without overlap. "spacespacespacespace" is one token followed by
// "space", which gives " space".
TEST(ProtectBlanks, RestoresWithoutOverlapLeftToRight) {
  EXPECT_EQ(ProtectBlanks("spacespacespacespace", true), " space");
  EXPECT_EQ(ProtectBlanks("tabtabtabtab", true), "\ttab");
}

// Matching steps over whole characters, so a pattern is never found starting at a trail byte.
TEST(ReplaceAll, NeverMatchesInsideATwoByteCharacter) {
  // "ソ" is 0x83 0x5C: its trail byte is the backslash.
  EXPECT_EQ(ReplaceAll(Sj("ソ\\"), "\\", "/"), Sj("ソ/"));
  // 0x82 0x73 is one character, although its trail byte is "s".
  EXPECT_EQ(ReplaceAll("\x82spacespacespace", "spacespacespace", " "), "\x82spacespacespace");
}

struct StripCase {
  const char* input;
  const char* expected;
};

// Lets gtest print a case by its input text.
void PrintTo(const StripCase& c, std::ostream* os) { *os << c.input; }

class StripFileNameCharsCases : public ::testing::TestWithParam<StripCase> {};

TEST_P(StripFileNameCharsCases, DeletesForbiddenCharacters) {
  EXPECT_EQ(StripFileNameChars(Sj(GetParam().input)), Sj(GetParam().expected));
}

// ASCII and full-width forbidden characters are removed alike. In the last case only the closing
// full-width quote goes and the opening one stays.
INSTANTIATE_TEST_SUITE_P(Table, StripFileNameCharsCases,
                         ::testing::Values(StripCase{"", ""}, StripCase{"A/B：C", "ABC"},
                                           StripCase{"\\/:,;*?\"<>|", ""}, StripCase{"￥／：，；＊？”＜＞｜", ""},
                                           StripCase{"表ソ能申", "表ソ能申"},
                                           StripCase{"新技術「表」ソフト?.lzh", "新技術「表」ソフト.lzh"},
                                           StripCase{"“引用”", "“引用"}));

// Several final CRLF pairs collapse to one, a text without one gets none, and inner blank lines
// stay.
TEST(TrimTrailingLineBreaks, KeepsExactlyOneFinalLineBreak) {
  EXPECT_EQ(TrimTrailingLineBreaks("abc\r\n\r\n\r\n"), "abc\r\n");
  EXPECT_EQ(TrimTrailingLineBreaks("abc"), "abc");
  EXPECT_EQ(TrimTrailingLineBreaks("abc\r\n"), "abc\r\n");
  EXPECT_EQ(TrimTrailingLineBreaks("\r\n\r\n"), "\r\n");
  EXPECT_EQ(TrimTrailingLineBreaks("a\r\n\r\nb"), "a\r\n\r\nb");
  EXPECT_EQ(TrimTrailingLineBreaks(""), "");
}

TEST(JoinIfBoth, JoinsTrimmedPartsOnlyWhenBothHoldText) {
  // Both parts and the separator are trimmed of ASCII blanks, so " - " joins as "-". An empty or
  // blank-only part gives an empty result.
  EXPECT_EQ(JoinIfBoth(" 123", "4567 ", "-"), "123-4567");
  EXPECT_EQ(JoinIfBoth("123", "", "-"), "");
  EXPECT_EQ(JoinIfBoth("  ", "4567", "-"), "");
  EXPECT_EQ(JoinIfBoth("a", "b", " - "), "a-b");
  // Full-width blanks are text, not trimmed.
  EXPECT_EQ(JoinIfBoth(Sj("　"), "b", "-"), Sj("　-b"));
}

}  // namespace
}  // namespace tessaline
