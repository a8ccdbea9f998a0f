/*
 * Checks FillUserFolder, which copies an installed tree into a user's data folder. The shipped
 * tree is built under a fake usr/lib/tessaline in a folder named after the process id. The tests
 * cover a first copy, a later run over the user's own data, recovery from an interrupted copy, and
 * copies of read-only shipped files and folders. Executable files are not copied. What already
 * exists in the user folder is left as it is, and only missing top-level entries are added.
 */
#include "common/user_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace tessaline {
namespace {

namespace fs = std::filesystem;

// Parent folders are made first, so nested paths can be written in one call.
void Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class UserFolderTest : public testing::Test {
 protected:
  void SetUp() override {
    fs::remove_all(root_);
    Write(shipped_ / "FLATT_FILES" / "NT_TBL_MAIN.cds", "empty main");
    Write(shipped_ / "FLATT_FILES" / "CODE.cds", "codes");
    Write(shipped_ / "Zero" / "NT_TBL_MAIN.cds", "template");
    fs::create_directories(shipped_ / "Images");
    Write(shipped_ / "HELP.TXT", "help");
    Write(shipped_ / "Veltrosa", "program");
    // Adding owner execute makes this file a program, which the first copy must leave out.
    fs::permissions(shipped_ / "Veltrosa", fs::perms::owner_exec, fs::perm_options::add);
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path root_ = fs::temp_directory_path() / ("user_folder_" + std::to_string(::getpid()));
  fs::path shipped_ = root_ / "usr" / "lib" / "tessaline";
  fs::path user_ = root_ / "home" / ".local" / "share" / "tessaline";
};

TEST_F(UserFolderTest, FirstStartCopiesTheShippedDataButNotThePrograms) {
  FillUserFolder(shipped_, user_);
  EXPECT_EQ(Read(user_ / "FLATT_FILES" / "NT_TBL_MAIN.cds"), "empty main");
  EXPECT_EQ(Read(user_ / "FLATT_FILES" / "CODE.cds"), "codes");
  EXPECT_EQ(Read(user_ / "Zero" / "NT_TBL_MAIN.cds"), "template");
  EXPECT_EQ(Read(user_ / "HELP.TXT"), "help");
  EXPECT_TRUE(fs::is_directory(user_ / "Images"));
  EXPECT_FALSE(fs::exists(user_ / "Veltrosa"));
}

// On a second run, existing files and the existing store keep the user's contents. A new file in
// the shipped store is not added, but a new top-level file is.
TEST_F(UserFolderTest, ANewerPackageNeverReplacesWhatTheUserHas) {
  FillUserFolder(shipped_, user_);
  Write(user_ / "FLATT_FILES" / "NT_TBL_MAIN.cds", "the user's dossiers");
  Write(user_ / "FLATT_FILES" / "CdsBK" / "NT_TBL_MAIN.cds", "backup");
  Write(user_ / "Images" / "photo.jpg", "picture");
  Write(user_ / "HELP.TXT", "edited help");
  // The newer package: changed files, a new table, a new text file.
  Write(shipped_ / "FLATT_FILES" / "NT_TBL_MAIN.cds", "newer empty main");
  Write(shipped_ / "FLATT_FILES" / "NEW.cds", "new table");
  Write(shipped_ / "HELP.TXT", "newer help");
  Write(shipped_ / "Template.htm", "new text");

  FillUserFolder(shipped_, user_);
  EXPECT_EQ(Read(user_ / "FLATT_FILES" / "NT_TBL_MAIN.cds"), "the user's dossiers");
  EXPECT_EQ(Read(user_ / "FLATT_FILES" / "CdsBK" / "NT_TBL_MAIN.cds"), "backup");
  EXPECT_EQ(Read(user_ / "Images" / "photo.jpg"), "picture");
  EXPECT_EQ(Read(user_ / "HELP.TXT"), "edited help");
  // A store is the user's as a whole: no table is slipped into it.
  EXPECT_FALSE(fs::exists(user_ / "FLATT_FILES" / "NEW.cds"));
  EXPECT_EQ(Read(user_ / "Template.htm"), "new text");
}

TEST_F(UserFolderTest, AnInterruptedFirstStartIsCompletedWhole) {
  // Killed while copying the store: half a folder under the temporary name.
  Write(user_ / "FLATT_FILES.partial" / "NT_TBL_MAIN.cds", "half");
  FillUserFolder(shipped_, user_);
  EXPECT_EQ(Read(user_ / "FLATT_FILES" / "NT_TBL_MAIN.cds"), "empty main");
  EXPECT_EQ(Read(user_ / "FLATT_FILES" / "CODE.cds"), "codes");
  EXPECT_FALSE(fs::exists(user_ / "FLATT_FILES.partial"));
}

TEST_F(UserFolderTest, CopiesOfReadOnlyShippedFilesAndFoldersAreWritable) {
  const fs::perms write = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  // Write bits are taken from both a shipped file and its folder, so copied permissions alone
  // would leave the copies read-only.
  fs::permissions(shipped_ / "FLATT_FILES" / "CODE.cds", write, fs::perm_options::remove);
  fs::permissions(shipped_ / "FLATT_FILES", write, fs::perm_options::remove);
  FillUserFolder(shipped_, user_);
  // Owner write goes back onto the shipped folder, so TearDown can delete the files inside it.
  fs::permissions(shipped_ / "FLATT_FILES", fs::perms::owner_write, fs::perm_options::add);
  for (const char* copy : {"FLATT_FILES", "FLATT_FILES/CODE.cds"})
    EXPECT_NE(fs::status(user_ / copy).permissions() & fs::perms::owner_write, fs::perms::none) << copy;
}

}  // namespace
}  // namespace tessaline
