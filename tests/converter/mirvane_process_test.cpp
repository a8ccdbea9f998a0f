// The built converter run as its own process on a program folder of its
// own, the way the data-entry program starts it: the exit status, standard
// error and the staged tables it leaves.
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "common/atomic_file.h"
#include "tests/converter/legacy_file_writer.h"
#include "tests/converter/staged_folder.h"

// The current process's environment, copied into the child's with one variable dropped.
extern char** environ;

namespace tessaline::test {
namespace {

namespace fs = std::filesystem;
using Texts = std::map<std::string, std::string>;

// Writes the bytes unchanged in binary mode; a file that fails to open is not reported.
void WriteFile(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::string Encoded(const fs::path& path) {
  std::string text = path.string();
  std::string encoded;
  // Replaces every blank in the path with the marker text, so the argument reaching the program
  // holds no blank; other characters are copied unchanged.
  for (char c : text) encoded += c == ' ' ? std::string("spacespacespace") : std::string(1, c);
  return encoded;
}

struct ProcessResult {
  // Stays -1 when the spawn fails or the child does not exit normally, for example when a signal
  // kills it.
  int exitStatus = -1;
  std::string standardError;
};

// Runs `program` with `arguments`, its standard error caught in a file;
// TESSALINE_HOME is left out so the program finds its folder by itself.
ProcessResult RunProcess(const fs::path& program, const std::vector<std::string>& arguments,
                         const fs::path& errorFile) {
  // argv points into these strings, so argStorage must outlive the spawn; argv[0] is the program
  // path itself.
  std::vector<std::string> argStorage = {program.string()};
  argStorage.insert(argStorage.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (auto& arg : argStorage) argv.push_back(arg.data());
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (char** e = environ; *e != nullptr; ++e) {
    // Compares all 15 characters of the name and its equals sign, so only that exact variable is
    // dropped.
    if (std::strncmp(*e, "TESSALINE_HOME=", 15) != 0) envp.push_back(*e);
  }
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's standard error goes to errorFile, created or emptied first; its standard output
  // stays the test's.
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  // posix_spawn takes argv[0] as a path and does not search PATH.
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ProcessResult result;
  if (spawned != 0) return result;
  int status = 0;
  if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
  // Read only after waitpid returns, so the file holds everything the child wrote.
  result.standardError = store::ReadWholeFile(errorFile);
  return result;
}

class MirvaneProcess : public ::testing::Test {
 protected:
  // The tables are staged and the executable copied before before_ is taken, so tests compare Temp
  // against its state just before the run.
  void SetUp() override {
    root_ = FreshTestFolder("mirvane_process");
    program_ = root_ / "program";
    legacy_ = root_ / "Old Data";
    fs::create_directories(legacy_);
    WriteStagedTables(program_);
    fs::copy_file(MIRVANE_EXECUTABLE, program_ / "Mirvane");
    before_ = FolderContents(program_ / "Temp");
  }
  void TearDown() override { fs::remove_all(root_); }

  ProcessResult Convert(const std::vector<std::string>& arguments) {
    return RunProcess(program_ / "Mirvane", arguments, root_ / "stderr.txt");
  }
  std::vector<Texts> Rows(const std::string& table) const {
    // Reads the staged table file Temp/<table>.cds that the converter leaves.
    return TableRows(program_ / "Temp" / (table + ".cds"), table);
  }

  fs::path root_;
  fs::path program_;
  fs::path legacy_;  // with a blank in its name
  std::map<std::string, std::string> before_;
};

TEST_F(MirvaneProcess, ANewTechnologyFileInAFolderWithABlankIsConverted) {
  NewTechRecordDescription record;
  record.texts = {{"REG_NO", "TH-000001"}, {"TECH_TITLE", "title"}, {"REG_DATE", "2001/02/03"}};
  WriteFile(legacy_ / "NewTech.nt6", WriteNewTechFile({.version = 6100, .records = {record}}));

  // Argument 1 converts the new-technology file named by the path.
  const ProcessResult result = Convert({Encoded(legacy_ / "NewTech.nt6"), "1"});
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(result.standardError, "");
  EXPECT_EQ(Rows("NT_TBL_MAIN"),
            (std::vector<Texts>{{{"REG_NO", "TH-000001"}, {"TECH_TITLE", "title"}, {"REG_DATE", "2001/02/03"}}}));
  EXPECT_EQ(Rows("NT_TBL_DETAIL").size(), 1u);
  EXPECT_TRUE(fs::exists(program_ / "Veltrosa.tmp"));  // the working copy lies beside the program
}

TEST_F(MirvaneProcess, ARefusedVersionIsReportedOnStandardErrorAndTempStaysAsItWas) {
  WriteFile(legacy_ / "NewTech.nt6", WriteNewTechFile({.version = 6000, .records = {{}}}));
  const ProcessResult result = Convert({Encoded(legacy_ / "NewTech.nt6"), "1"});
  EXPECT_NE(result.exitStatus, 0);
  // The exact message, with its CR LF inside and a lone LF at the end.
  EXPECT_EQ(result.standardError,
            "データファイルのバージョンが違います｡\r\nVer.6000のプログラムを使用してください。\n");
  EXPECT_EQ(FolderContents(program_ / "Temp"), before_);
}

TEST_F(MirvaneProcess, ArgumentTwoReadsTheComparisonFilesBesideAnyChosenFile) {
  // Not a legacy file: with argument 2, only the two comparison files in the chosen file's folder
  // are read.
  WriteFile(legacy_ / "Chosen.dat", "not a legacy file");
  WriteFile(legacy_ / "CmpTech.id6",
            WriteComparisonIndexFile({.records = {{.regNo = "TH-000001", .recId = 7, .baseUnit = "m2"}}}));
  WriteFile(legacy_ / "CmpTech.ct6", WriteComparisonLineFile({{.recId = 7, .ord = 1, .item = "item", .price = 10}}));

  const ProcessResult result = Convert({Encoded(legacy_ / "Chosen.dat"), "2"});
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(result.standardError, "");
  // Amounts never written stay zero bytes and come back as 0.
  EXPECT_EQ(Rows("NT_TBL_COMPARE_MAIN"), (std::vector<Texts>{{{"REC_ID", "7"},
                                                              {"REG_NO", "TH-000001"},
                                                              {"BASE_UNIT", "m2"},
                                                              {"BASE_VALUE", "0"},
                                                              {"N_PROCESS", "0"},
                                                              {"N_MAN_COUNT", "0"},
                                                              {"N_COST", "0"},
                                                              {"O_PROCESS", "0"},
                                                              {"O_MAN_COUNT", "0"},
                                                              {"O_COST", "0"},
                                                              {"RATE_PROCESS", "0"},
                                                              {"RATE_MAN_COUNT", "0"},
                                                              {"RATE_COST", "0"}}}));
  const auto lines = Rows("NT_TBL_COMPARE_DETAIL");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].at("ITEM"), "item");
  EXPECT_EQ(lines[0].at("PRICE"), "10");
}

TEST_F(MirvaneProcess, AMissingPathIsReportedWithAFailingStatus) {
  // With no arguments, the program must fail, name itself on standard error and stage nothing.
  const ProcessResult result = Convert({});
  EXPECT_NE(result.exitStatus, 0);
  EXPECT_NE(result.standardError.find("Mirvane"), std::string::npos) << result.standardError;
  EXPECT_EQ(FolderContents(program_ / "Temp"), before_);
}

}  // namespace
}  // namespace tessaline::test
