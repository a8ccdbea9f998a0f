// The support tool as a user runs it: what it refuses it reports on standard
// error with exit status 1, never with an abort.

#include <cstdlib>

#include <gtest/gtest.h>

#include "archive_test_support.h"

namespace tessaline::test {
namespace {

// Result of one run: status stays -1 unless the tool exited normally, and errors holds everything
// the tool wrote to standard error.
struct ToolRun {
  int status = -1;
  std::string errors;
};

// Runs the tool through the shell from inside folder, so relative archive names resolve there.
// Standard output is discarded and standard error goes to a file in that folder, which is then
// read back. WIFEXITED and WEXITSTATUS unpack the status std::system returns.
ToolRun RunLzhtool(const fs::path& folder, const std::string& arguments) {
  const fs::path errors = folder / "stderr.txt";
  const int status = std::system(
      ("cd " + Quote(folder) + " && " + Quote(LZHTOOL) + " " + arguments + " > /dev/null 2> " + Quote(errors)).c_str());
  const Bytes text = ReadBytes(errors);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, std::string(text.begin(), text.end())};
}

TEST(Lzhtool, AFolderWhereAFileBelongsIsAnError) {
  ScratchFolder scratch;
  // "folder.lzh" is a directory with an archive name, so list, extract and pack-into all meet a
  // folder where a file belongs; "folder" is a directory given as a pack input.
  fs::create_directories(scratch / "folder.lzh");
  fs::create_directories(scratch / "folder");
  WriteBytes(scratch / "a.txt", ToBytes("a"));
  const struct {
    std::string what;
    std::string arguments;
  } cases[] = {
      {"list a folder", "list folder.lzh"},
      {"extract a folder", "extract folder.lzh out"},
      {"pack into a folder", "pack folder.lzh a.txt"},
      {"pack a folder", "pack new.lzh a.txt folder"},
  };
  for (const auto& c : cases) {
    const ToolRun run = RunLzhtool(scratch.path(), c.arguments);
    EXPECT_EQ(run.status, 1) << c.what;
    EXPECT_NE(run.errors.find("はフォルダーです"), std::string::npos) << c.what << ": " << run.errors;
  }
  // Refused runs must leave nothing behind: neither the new archive nor the extraction folder may
  // exist.
  EXPECT_FALSE(fs::exists(scratch / "new.lzh"));
  EXPECT_FALSE(fs::exists(scratch / "out"));
}

}  // namespace
}  // namespace tessaline::test
