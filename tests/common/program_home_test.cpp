/*
 * Checks how the program's home folder is chosen and prepared. ChooseProgramHome is a pure
 * decision over a ProgramHomeSources value, tested through named parameter cases.
 * PrepareProgramHome applies that decision on disk. When it picks a per-user folder, it creates
 * that folder and copies the installed tree into it, or reports an error naming the folder.
 */
#include "common/program_home.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace tessaline {
namespace {

namespace fs = std::filesystem;

// The expected root and perUser flag for one set of sources. The name field becomes the test's
// name.
struct HomeCase {
  const char* name;
  ProgramHomeSources sources;
  const char* root;
  bool perUser;
};

class ChooseProgramHomeTest : public testing::TestWithParam<HomeCase> {};

TEST_P(ChooseProgramHomeTest, PicksTheFolder) {
  const HomeCase& c = GetParam();
  const ProgramHomeChoice choice = ChooseProgramHome(c.sources);
  EXPECT_EQ(choice.root, fs::path(c.root));
  EXPECT_EQ(choice.perUser, c.perUser);
}

// Arguments in order: override folder, exe folder, whether that folder is writable, the XDG data
// home, and the home folder.
ProgramHomeSources Sources(std::string override, fs::path exe, bool writable, std::string xdg, std::string home) {
  return {std::move(override), std::move(exe), writable, std::move(xdg), std::move(home)};
}

// The cases show the order of choice. An override always wins. Otherwise the exe folder is used
// when it is writable and not under /usr, where /usrdata does not count as /usr. Otherwise the
// per-user folder is an absolute XDG data home plus tessaline, or else home plus
// .local/share/tessaline, or empty when neither is given.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChooseProgramHomeTest,
    testing::Values(
        HomeCase{"OverrideWinsEvenUnderUsr", Sources("/srv/t", "/usr/lib/tessaline", false, "/x", "/home/u"), "/srv/t",
                 false},
        HomeCase{"WritableFolderIsUsed", Sources("", "/opt/t", true, "/x", "/home/u"), "/opt/t", false},
        HomeCase{"UnderUsrEvenIfWritable", Sources("", "/usr/lib/tessaline", true, "", "/home/u"),
                 "/home/u/.local/share/tessaline", true},
        HomeCase{"UsrLocalIsUnderUsr", Sources("", "/usr/local/lib/tessaline", true, "", "/home/u"),
                 "/home/u/.local/share/tessaline", true},
        HomeCase{"UsrPrefixOfANameIsNotUsr", Sources("", "/usrdata/t", true, "", "/home/u"), "/usrdata/t", false},
        HomeCase{"ReadOnlyFolderGoesPerUser", Sources("", "/opt/t", false, "", "/home/u"),
                 "/home/u/.local/share/tessaline", true},
        HomeCase{"XdgDataHomeFirst", Sources("", "/opt/t", false, "/data/u", "/home/u"), "/data/u/tessaline", true},
        HomeCase{"RelativeXdgDataHomeIgnored", Sources("", "/opt/t", false, "data", "/home/u"),
                 "/home/u/.local/share/tessaline", true},
        HomeCase{"NoHomeNoFolder", Sources("", "/opt/t", false, "", ""), "", true}),
    [](const testing::TestParamInfo<HomeCase>& param) { return std::string(param.param.name); });

// The installed tree holds a Zero folder and HELP.TXT, so copying both a folder and a file can be
// checked.
class PrepareProgramHomeTest : public testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("program_home_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "installed" / "Zero");
    std::ofstream(root_ / "installed" / "HELP.TXT") << "help";
  }
  void TearDown() override { fs::remove_all(root_); }
  fs::path root_;
};

TEST_F(PrepareProgramHomeTest, FillsThePerUserFolderFromTheInstalledOne) {
  const PreparedProgramHome home =
      PrepareProgramHome(Sources("", root_ / "installed", false, (root_ / "data").string(), ""));
  EXPECT_EQ(home.error, "");
  EXPECT_EQ(home.root, root_ / "data" / "tessaline");
  EXPECT_TRUE(fs::is_regular_file(home.root / "HELP.TXT"));
  EXPECT_TRUE(fs::is_directory(home.root / "Zero"));
}

TEST_F(PrepareProgramHomeTest, TellsWhenThePerUserFolderCannotBeMade) {
  // The data home points at a plain file, so the tessaline folder cannot be made under it. The
  // error must name that path. With no data home and no home at all, an error is also given.
  std::ofstream(root_ / "file") << "not a folder";
  const PreparedProgramHome home = PrepareProgramHome(Sources("", root_ / "installed", false, (root_ / "file").string(), ""));
  EXPECT_NE(home.error.find((root_ / "file" / "tessaline").string()), std::string::npos) << home.error;
  EXPECT_NE(PrepareProgramHome(Sources("", root_ / "installed", false, "", "")).error, "");
}

TEST_F(PrepareProgramHomeTest, LeavesAnOwnFolderAlone) {
  // A writable installed folder is used in place, and no per-user folder is created.
  const PreparedProgramHome home = PrepareProgramHome(Sources("", root_ / "installed", true, (root_ / "data").string(), ""));
  EXPECT_EQ(home.root, root_ / "installed");
  EXPECT_FALSE(fs::exists(root_ / "data"));
}

}  // namespace
}  // namespace tessaline
