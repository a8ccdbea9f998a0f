// Conversion of the shipped text files into CP932 with CR LF line ends, and
// the files the build put into the program folder.

#include "data/shipped_text.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <utility>

#include <gtest/gtest.h>

#include "common/cp932_codec.h"
#include "tests/data/shipped_data.h"

namespace tessaline::testing {
namespace {

// Every output line ends in CR LF. A missing final break is added, a leading UTF-8 byte-order mark
// is dropped, and empty input stays empty.
TEST(ShippedTextConversion, WritesEveryLineWithCrLf) {
  struct Case {
    const char* utf8;
    const char* cp932;
  } cases[] = {
      {"", ""},
      {"a\nb\n", "a\r\nb\r\n"},
      {"a\r\nb", "a\r\nb\r\n"},  // CR LF in the source, last line without a break
      {"\n\n", "\r\n\r\n"},      // empty lines stay
      {"\xEF\xBB\xBFhelp\n", "help\r\n"},
      {"半角ｶﾀｶﾅ\n", "\x94\xBC\x8A\x70\xB6\xC0\xB6\xC5\r\n"},
      {"100%～\n", "100%\x81\x60\r\n"},
      {"表\n", "\x95\x5C\r\n"},
  };
  for (const auto& c : cases) {
    const ShippedText text = ConvertToShippedText(c.utf8);
    // A failed ok() does not stop the byte comparison for the same case.
    EXPECT_TRUE(text.ok()) << c.utf8;
    EXPECT_EQ(text.cp932, c.cp932) << c.utf8;
  }
}

TEST(ShippedTextConversion, ReportsEachLineWithACharacterCp932CannotHold) {
  const ShippedText text = ConvertToShippedText("ok\n絵\xF0\x9F\x98\x80\nfine\n\xFF\n");
  ASSERT_EQ(text.unmappable.size(), 2u);
  EXPECT_EQ(text.unmappable[0].line, 2u);
  EXPECT_EQ(text.unmappable[0].character, U'\U0001F600');
  EXPECT_EQ(text.unmappable[1].line, 4u);
  EXPECT_EQ(text.unmappable[1].character, U'\uFFFD');
  EXPECT_FALSE(text.ok());
}

// Single quotes keep paths with spaces whole in the shell command.
std::string Quoted(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

TEST(ShippedTextTool, FailsNamingFileAndLineAndLeavesNoTarget) {
  const auto dir = std::filesystem::temp_directory_path() / ("text_to_cp932_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto source = dir / "bad.txt";
  const auto target = dir / "BAD.TXT";
  const auto messages = dir / "messages.txt";
  std::ofstream(source, std::ios::binary) << "first\nsecond \xF0\x9F\x98\x80\n";

  // stderr goes to a file so its text can be read afterwards.
  const std::string command =
      Quoted(TEXT_TO_CP932_TOOL) + " " + Quoted(source) + " " + Quoted(target) + " 2>" + Quoted(messages);
  EXPECT_NE(std::system(command.c_str()), 0);
  EXPECT_FALSE(std::filesystem::exists(target));
  const std::string stderrText = ReadWholeFile(messages);
  EXPECT_NE(stderrText.find(source.string() + ":2:"), std::string::npos) << stderrText;
  EXPECT_NE(stderrText.find("U+1F600"), std::string::npos) << stderrText;

  // trunc replaces the bad content, so the same command now runs on a clean source.
  std::ofstream(source, std::ios::binary | std::ios::trunc) << "first\nsecond\n";
  EXPECT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(ReadWholeFile(target), "first\r\nsecond\r\n");
  std::filesystem::remove_all(dir);
}

// The program folder holds the sources' text in CP932, every line ended by CR LF.
TEST(ShippedTextFiles, ProgramFolderHoldsTheSourcesInCp932) {
  // The expected text is the source split into lines, each ended by CR LF. The shipped file,
  // decoded back to UTF-8, must equal it, so a source without a final break still gets one.
  for (const auto& [sourceName, shippedName] :
       {std::pair{"HELP.txt", "HELP.TXT"}, std::pair{"CNSTDEF.txt", "CNSTDEF.TXT"}}) {
    SCOPED_TRACE(shippedName);
    const std::string shipped = ReadWholeFile(std::filesystem::path(TESSALINE_DIST_DIR) / shippedName);
    std::string expected;
    for (const auto& line : SplitLines(ReadWholeFile(ShippedDataDir() / sourceName))) expected += line + "\r\n";
    ASSERT_FALSE(shipped.empty());
    EXPECT_EQ(Cp932ToUtf8(shipped), expected);
    // A byte-level count of LF not preceded by CR, made apart from the decoding comparison above.
    std::size_t loneLineFeeds = 0;
    for (std::size_t i = 0; i < shipped.size(); ++i) {
      if (shipped[i] == '\n' && (i == 0 || shipped[i - 1] != '\r')) ++loneLineFeeds;
    }
    EXPECT_EQ(loneLineFeeds, 0u);
  }
}

}  // namespace
}  // namespace tessaline::testing
