#include "common/cp932_codec.h"

#include <gtest/gtest.h>

namespace tessaline {
namespace {

TEST(Cp932Codec, EncodesAndDecodesKnownBytes) {
  const struct {
    const char* utf8;
    std::string cp932;
  } cases[] = {
      {"", ""},       {"abc", "abc"},     {"表", "\x95\x5C"}, {"ソ", "\x83\x5C"}, {"ｱ", "\xB1"},
      {"\\", "\x5C"}, {"～", "\x81\x60"}, {"①", "\x87\x40"},  {"髙", "\xFB\xFC"}, {"　", "\x81\x40"},
  };
  for (const auto& c : cases) {
    const auto encoded = Utf8ToCp932(c.utf8);
    ASSERT_TRUE(encoded.ok()) << c.utf8;
    EXPECT_EQ(encoded.bytes, c.cp932) << c.utf8;
    EXPECT_EQ(Cp932ToUtf8(c.cp932), c.utf8);
  }
}

TEST(Cp932Codec, TakesTheJisVariantsOfInputMethods) {
  EXPECT_EQ(Utf8ToCp932("〜").bytes, "\x81\x60");  // U+301C wave dash
  EXPECT_EQ(Utf8ToCp932("−").bytes, "\x81\x7C");   // U+2212 minus sign
}

TEST(Cp932Codec, ReportsTheFirstCharacterItCannotHoldInsteadOfWritingAQuestionMark) {
  const auto emoji = Utf8ToCp932("ab😀c");
  EXPECT_FALSE(emoji.ok());
  EXPECT_EQ(emoji.unmappable, U'😀');
  EXPECT_TRUE(emoji.bytes.empty());

  const auto variant = Utf8ToCp932("𠮷野家");
  EXPECT_FALSE(variant.ok());
  EXPECT_EQ(variant.unmappable, U'𠮷');

  EXPECT_EQ(Utf8ToCp932("é").unmappable, U'é');
  EXPECT_EQ(Utf8ToCp932("a\xff").unmappable, U'\uFFFD') << "broken UTF-8";
}

TEST(Cp932Codec, DecodesBrokenBytesAsReplacementCharacters) { EXPECT_EQ(Cp932ToUtf8("a\x82"), "a\uFFFD"); }

}  // namespace
}  // namespace tessaline
