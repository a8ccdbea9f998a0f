#include "common/byte_limit.h"

#include <gtest/gtest.h>

#include "sjis_literal.h"

namespace tessaline {
namespace {

using test::Sj;

TEST(CutToByteLimit, NeverSplitsATwoByteCharacter) {
  EXPECT_EQ(CutToByteLimit("abc", 5), "abc");
  EXPECT_EQ(CutToByteLimit("abcdef", 4), "abcd");
  EXPECT_EQ(CutToByteLimit(Sj("a漢字"), 4), Sj("a漢"));
  EXPECT_EQ(CutToByteLimit(Sj("漢字"), 4), Sj("漢字"));
  EXPECT_EQ(CutToByteLimit(Sj("漢字"), 3), Sj("漢"));
  EXPECT_EQ(CutToByteLimit("", 0), "");
}

TEST(CutToByteLimit, CutsA2000ByteTextBeforeATwoByteCharacterAtByte2000) {
  const std::string text = std::string(1999, 'a') + Sj("字");
  EXPECT_EQ(CutToByteLimit(text, 2000).size(), 1999U);
  // A trail byte that looks like a lead byte does not confuse the walk.
  const std::string kanjiRun = Sj("表表表表");  // 0x95 0x5C each
  EXPECT_EQ(CutToByteLimit(kanjiRun, 5), Sj("表表"));
}

}  // namespace
}  // namespace tessaline
