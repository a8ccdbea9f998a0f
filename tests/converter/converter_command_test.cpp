// The converter's command line, the files a run uses and its messages.
#include "converter/converter_command.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "converter/converter_messages.h"

namespace tessaline::converter {
namespace {

TEST(ConverterCommand, BlanksComeBackFromTheirToken) {
  // Each run of three "space" tokens decodes to one blank. Six tokens give two blanks; four give a
  // blank followed by a left-over "space"; two are kept as they are. Decoding also works inside
  // multibyte paths and on an empty argument.
  const std::pair<std::string, std::string> cases[] = {
      {"/home/u/OldspacespacespaceData/NewTech.nt6", "/home/u/Old Data/NewTech.nt6"},
      {"/aspacespacespacespacespacespaceb", "/a  b"},
      {"/spacespacespacespace", "/ space"},
      {"/spacespace", "/spacespace"},
      {"/データspacespacespace資料/x", "/データ 資料/x"},
      {"", ""},
  };
  for (const auto& [argument, decoded] : cases) EXPECT_EQ(DecodeBlanks(argument), decoded) << argument;
}

TEST(ConverterCommand, ArgumentTwoOneSelectsTheNewTechnologyConversion) {
  struct Case {
    std::vector<std::string> arguments;
    std::optional<ConversionKind> kind;
  };
  // Only a second argument of exactly "1" selects NewTech. Any other value, "11" included, or no
  // second argument selects Comparison, and arguments after the second are ignored. No command is
  // parsed when there are no arguments, when the path is empty or relative, when it decodes to a
  // leading blank, or when it ends in a folder.
  const Case cases[] = {
      {{"/d/NewTech.nt6", "1"}, ConversionKind::NewTech},
      {{"/d/CmpTech.id6", "2"}, ConversionKind::Comparison},
      {{"/d/CmpTech.id6", "x"}, ConversionKind::Comparison},
      {{"/d/CmpTech.id6", "11"}, ConversionKind::Comparison},
      {{"/d/CmpTech.id6"}, ConversionKind::Comparison},
      {{"/d/NewTech.nt6", "1", "extra"}, ConversionKind::NewTech},
      {{}, std::nullopt},
      {{"", "1"}, std::nullopt},
      {{"NewTech.nt6", "1"}, std::nullopt},
      {{"spacespacespace/NewTech.nt6", "1"}, std::nullopt},
      {{"/d/", "1"}, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto command = ParseConverterCommand(c.arguments);
    ASSERT_EQ(command.has_value(), c.kind.has_value()) << (c.arguments.empty() ? "" : c.arguments[0]);
    if (command) {
      EXPECT_EQ(command->kind, *c.kind);
    }
  }
  // The parsed command holds the decoded path, not the argument as given.
  const auto command = ParseConverterCommand(std::vector<std::string>{"/OldspacespacespaceData/NewTech.nt6", "1"});
  ASSERT_TRUE(command);
  EXPECT_EQ(command->legacyFile, "/Old Data/NewTech.nt6");
}

TEST(ConverterCommand, TheNewTechnologyCopyLiesInTheConverterFolder) {
  // The working and old copies take fixed names in the converter's folder, whatever the legacy
  // file is called.
  const NewTechFiles files = NewTechFilesFor("/Old Data/Exported.nt6", "/opt/tessaline");
  EXPECT_EQ(files.source, "/Old Data/Exported.nt6");
  EXPECT_EQ(files.workingCopy, "/opt/tessaline/Veltrosa.tmp");
  EXPECT_EQ(files.oldCopy, "/opt/tessaline/Veltrosa.tm2");
}

TEST(ConverterCommand, TheComparisonFilesHaveFixedNamesInTheChosenFilesFolder) {
  // Only the chosen file's folder counts; all four paths are fixed names inside it.
  for (const char* chosen : {"/Old Data/CmpTech.id6", "/Old Data/Other.id6", "/Old Data/CmpTech.ct6"}) {
    const ComparisonFiles files = ComparisonFilesFor(chosen);
    EXPECT_EQ(files.index, "/Old Data/CmpTech.id6") << chosen;
    EXPECT_EQ(files.lines, "/Old Data/CmpTech.ct6");
    EXPECT_EQ(files.indexCopy, "/Old Data/RegCmpIdx.tmp");
    EXPECT_EQ(files.linesCopy, "/Old Data/RegCmpTech.tmp");
  }
}

TEST(ConverterMessages, TheVersionMessageNamesTheVersionReadFromTheFile) {
  // The number is inserted as read, negative values included.
  EXPECT_EQ(VersionMessage(5000), "データファイルのバージョンが違います｡\r\nVer.5000のプログラムを使用してください。");
  EXPECT_EQ(VersionMessage(6000), "データファイルのバージョンが違います｡\r\nVer.6000のプログラムを使用してください。");
  EXPECT_EQ(VersionMessage(-1), "データファイルのバージョンが違います｡\r\nVer.-1のプログラムを使用してください。");
}

}  // namespace
}  // namespace tessaline::converter
