/*
 * Checks Utf8ToCp932 and Cp932ToUtf8 against known byte pairs and the listed variants. It also
 * checks that refused characters leave no bytes and name the first offender, and, over every
 * Unicode scalar value, that each accepted character decodes back to itself unless it is a listed
 * variant. Utf8Of builds the UTF-8 input by hand, so no other converter is involved.
 */
#include "common/cp932_codec.h"

#include <gtest/gtest.h>

#include "common/cp932_variants.h"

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

// Encodes one code point in 1 to 4 bytes, chosen by range. For example, U+00E9 gives 0xC0|3 = C3
// and 0x80|0x29 = A9. The caller skips the surrogate range.
std::string Utf8Of(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

TEST(Cp932Codec, TakesTheListedVariantsAsTheCharacterTheyShareBytesWith) {
  for (const Cp932Variant& v : Cp932Variants()) {
    // A variant must take three steps: the typed character encodes to the shared bytes, those
    // bytes decode to the decoded character, and that character encodes to the same bytes again.
    const auto typed = Utf8ToCp932(Utf8Of(v.typed));
    ASSERT_TRUE(typed.ok()) << v.reason;
    EXPECT_EQ(typed.bytes, v.cp932) << v.reason;
    EXPECT_EQ(Cp932ToUtf8(v.cp932), Utf8Of(v.decoded)) << v.reason;
    EXPECT_EQ(Utf8ToCp932(Utf8Of(v.decoded)).bytes, v.cp932) << v.reason;
  }
}

TEST(Cp932Codec, RefusesCharactersThatWouldBeStoredAsAnotherCharacter) {
  for (const char32_t c : {U'¥', U'‾', U'鷗', U'剝', U'頰', U'麵', U'蟬', U'\uF86F', U'\u00AD'}) {
    // The refused character sits between ASCII letters, yet the result must carry no bytes at all,
    // not just the letters.
    const auto encoded = Utf8ToCp932("a" + Utf8Of(c) + "b");
    EXPECT_EQ(encoded.unmappable, c) << Utf8Of(c);
    EXPECT_TRUE(encoded.bytes.empty()) << Utf8Of(c);
  }
}

// Whatever the encoder accepts reads back as itself; only the listed
// variants read back as the character whose bytes they share.
TEST(Cp932Codec, EveryAcceptedCharacterDecodesToItselfExceptTheListedVariants) {
  std::size_t accepted = 0;
  // Walks every scalar value from U+0001, skipping only surrogates.
  for (char32_t c = 1; c <= 0x10FFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    const std::string utf8 = Utf8Of(c);
    const auto encoded = Utf8ToCp932(utf8);
    if (!encoded.ok()) continue;
    ++accepted;
    const Cp932Variant* variant = FindCp932Variant(c);
    const std::string expected = variant == nullptr ? utf8 : Utf8Of(variant->decoded);
    ASSERT_EQ(Cp932ToUtf8(encoded.bytes), expected) << "U+" << std::hex << static_cast<std::uint32_t>(c);
  }
  // A lower bound on the accepted count, so an encoder that refuses nearly everything fails.
  EXPECT_GT(accepted, 7000U);  // the JIS levels, the NEC and IBM extensions, ASCII and half-width katakana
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
  // Malformed UTF-8 input is reported as U+FFFD rather than as a real character.
  EXPECT_EQ(Utf8ToCp932("a\xff").unmappable, U'\uFFFD') << "broken UTF-8";
}

TEST(Cp932Codec, DecodesBrokenBytesAsReplacementCharacters) { EXPECT_EQ(Cp932ToUtf8("a\x82"), "a\uFFFD"); }

}  // namespace
}  // namespace tessaline
