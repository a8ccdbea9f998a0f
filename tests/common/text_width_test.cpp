#include "common/text_width.h"

#include <ostream>

#include <gtest/gtest.h>
#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include "common/cp932_codec.h"
#include "sjis_literal.h"

namespace tessaline {
namespace {

using test::Sj;

struct WidthCase {
  const char* input;     // UTF-8
  const char* expected;  // UTF-8
};

void PrintTo(const WidthCase& c, std::ostream* os) { *os << c.input; }

class NormalizeWidthCases : public ::testing::TestWithParam<WidthCase> {};

TEST_P(NormalizeWidthCases, GivesTheConventionalForm) {
  EXPECT_EQ(Cp932ToUtf8(NormalizeWidth(Sj(GetParam().input))), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, NormalizeWidthCases,
    ::testing::Values(WidthCase{"", ""}, WidthCase{"ＡＢＣ１２３", "ABC123"}, WidthCase{"ａｚＡＺ０９", "azAZ09"},
                      WidthCase{"ﾃｽﾄ", "テスト"}, WidthCase{"ｶﾞｷﾞﾊﾟ", "ガギパ"}, WidthCase{"ｳﾞ", "ヴ"},
                      WidthCase{"ﾊﾞﾋﾞﾌﾞﾍﾞﾎﾞ", "バビブベボ"}, WidthCase{"ﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ", "パピプペポ"},
                      WidthCase{"ｱﾞ", "ア"}, WidthCase{"ｶﾟ", "カ"}, WidthCase{"ﾞ", "ﾞ"}, WidthCase{"aﾟ", "aﾟ"},
                      WidthCase{"ｰｯｬﾝｦ", "ーッャンヲ"}, WidthCase{"｡｢｣､･", "。「」、・"}, WidthCase{"　", " "},
                      WidthCase{"　　", "  "},
                      WidthCase{"漢字ひらがなカタカナ～＿｀￣", "漢字ひらがなカタカナ～＿｀￣"}, WidthCase{"〓", "="},
                      WidthCase{"，．：；？！＾／｜", ",.:;?!^/|"}, WidthCase{"‘’′“”″", "'''\"\"\""},
                      WidthCase{"（）［］｛｝＋－＝＜＞", "()[]{}+-=<>"}, WidthCase{"￥＄％＃＆＊＠", "\\$%#&*@"},
                      WidthCase{"表ソ能", "表ソ能"}, WidthCase{"ｶ", "カ"}, WidthCase{"ﾃﾞｰﾀ", "データ"}));

TEST(NormalizeWidth, KeepsALeadByteAtTheEndAndOtherSingleBytes) {
  EXPECT_EQ(NormalizeWidth("ab\x82"), "ab\x82");
  EXPECT_EQ(NormalizeWidth(std::string("\x00\x7f\xa0\xfd\xff", 5)), std::string("\x00\x7f\xa0\xfd\xff", 5));
  // A lead byte takes the next byte whatever it is, also a half-width kana.
  EXPECT_EQ(NormalizeWidth("\x82\xB1"), "\x82\xB1");
}

// Every half-width katakana alone and with each sound mark must agree with
// Unicode's compatibility composition of the same text, except where CP932
// has no marked letter (the mark is then dropped).
TEST(NormalizeWidth, AgreesWithUnicodeCompatibilityFormsForEveryKana) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfkc = icu::Normalizer2::getNFKCInstance(status);
  ASSERT_TRUE(U_SUCCESS(status));
  for (int b = 0xA1; b <= 0xDD; ++b) {
    for (const char* mark : {"", "\xDE", "\xDF"}) {
      const std::string input = std::string(1, static_cast<char>(b)) + mark;
      std::string expected;
      icu::UnicodeString composed = nfkc->normalize(icu::UnicodeString::fromUTF8(Cp932ToUtf8(input)), status);
      composed.toUTF8String(expected);
      if (expected.size() > 3 || !Utf8ToCp932(expected).ok()) {
        // No marked letter in CP932 (ア゙, ヷ …): the plain letter alone.
        expected = {};
        nfkc->normalize(icu::UnicodeString::fromUTF8(Cp932ToUtf8(input.substr(0, 1))), status).toUTF8String(expected);
      }
      EXPECT_EQ(Cp932ToUtf8(NormalizeWidth(input)), expected) << "byte " << b << " mark " << (mark[0] ? "yes" : "no");
    }
  }
}

}  // namespace
}  // namespace tessaline
