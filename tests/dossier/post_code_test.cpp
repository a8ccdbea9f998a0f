/*
 * Tests splitting a stored post code into its two parts and joining two parts into the stored
 * form.
 */
#include "dossier/post_code.h"

#include <gtest/gtest.h>

#include "tests/common/sjis_literal.h"

namespace tessaline {
namespace {

using test::Sj;

// Parts are taken only after the mark: up to the first dash is the first part, and all the rest,
// later dashes included, is the second. Without the mark or a dash, both parts are empty. The last
// case checks that the mark is matched as a whole character, not as bytes inside other characters.
TEST(SplitPostCode, TakesThePartsAroundTheDashAfterTheMark) {
  const struct {
    std::string stored, first, second;
  } cases[] = {
      {Sj("〒123-4567"), "123", "4567"},
      {Sj("東京都〒10-"), "10", ""},
      {Sj("〒12-34-5"), "12", "34-5"},
      {Sj("123-4567"), "", ""},  // no mark
      {Sj("〒1234567"), "", ""},  // no dash
      {"", "", ""},
      // "\x88\x81" (a kanji) then "\xA7" (ｧ): the mark's bytes inside other characters.
      {"\x88\x81\xA7" "123-4567", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SplitPostCode(c.stored), std::pair(c.first, c.second)) << c.stored;
  }
}

// Joining stores nothing unless both parts are given. A join followed by a split returns the parts
// with their leading zeros intact.
TEST(JoinPostCode, StoresOnlyBothParts) {
  EXPECT_EQ(JoinPostCode("123", "4567"), Sj("〒123-4567"));
  EXPECT_EQ(JoinPostCode("123", ""), "");
  EXPECT_EQ(JoinPostCode("", "4567"), "");
  EXPECT_EQ(SplitPostCode(JoinPostCode("001", "0001")), std::pair(std::string("001"), std::string("0001")));
}

}  // namespace
}  // namespace tessaline
