/*
 * Checks LoadHelpText on a HELP.TXT written into a temporary folder: lines end at CR LF or a lone
 * LF, each percent sign is replaced by a two-byte sequence while other bytes pass through, and
 * complete is false with no lines when the path cannot be read as a file. Each test gets a folder
 * named by Google Test's random seed, which TearDown removes again.
 */
#include "preview/help_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace tessaline {
namespace {

namespace fs = std::filesystem;

class HelpTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("tessaline_help_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path Write(const std::string& bytes) {
    const fs::path path = dir_ / "HELP.TXT";
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  fs::path dir_;
};

TEST_F(HelpTextTest, ReadsLinesAndMakesEveryPercentFullWidth) {
  // The last line is kept even without a line end, and the two bytes before the final percent sign
  // stay as they are.
  const HelpText help = LoadHelpText(Write("100%\r\n%a%b%\r\n\x95\x5C%\nlast"));
  EXPECT_TRUE(help.complete);
  const std::vector<std::string> expected = {"100\x81\x93", "\x81\x93" "a\x81\x93" "b\x81\x93", "\x95\x5C\x81\x93",
                                             "last"};
  EXPECT_EQ(help.lines, expected);
}

TEST_F(HelpTextTest, EmptyFileIsCompleteWithoutLines) {
  const HelpText help = LoadHelpText(Write(""));
  EXPECT_TRUE(help.complete);
  EXPECT_TRUE(help.lines.empty());
}

TEST_F(HelpTextTest, MissingFileIsIncomplete) {
  const HelpText help = LoadHelpText(dir_ / "HELP.TXT");
  EXPECT_FALSE(help.complete);
  EXPECT_TRUE(help.lines.empty());
}

TEST_F(HelpTextTest, AFolderInPlaceOfTheFileIsIncomplete) {
  fs::create_directories(dir_ / "HELP.TXT");
  EXPECT_FALSE(LoadHelpText(dir_ / "HELP.TXT").complete);
}

}  // namespace
}  // namespace tessaline
