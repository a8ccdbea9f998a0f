/*
 * Checks the platform layer: new temporary files, committing a written file over a target,
 * permission tests, modification times, file locks, child processes, and the path of the running
 * executable. File tests work in a folder named after the process id. The folder is created in the
 * fixture's constructor and removed, ignoring errors, in its destructor.
 */
#include "common/platform.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace tessaline::platform {
namespace {

// Reads the whole file as raw bytes. A missing file gives an empty string.
std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void Write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

class PlatformFiles : public testing::Test {
 protected:
  // The root_ member is initialised before the constructor body runs, so the folder can be made
  // here.
  PlatformFiles() { fs::create_directories(root_); }
  ~PlatformFiles() override {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  fs::path root_ = fs::temp_directory_path() / ("platform_" + std::to_string(::getpid()));
};

TEST_F(PlatformFiles, NewFilesGetUniqueNamesTheirBytesAndSavedFilePermissions) {
  // With umask 077 a mode taken from the umask would drop the group and others bits, so the
  // expected 0644 shows the mode is set explicitly. The previous umask is put back at the end.
  const ::mode_t previous = ::umask(077);  // the permissions must not depend on the umask
  std::set<fs::path> names;
  // Empty, short and 100000-byte contents each get their own file.
  for (const std::string& bytes : {std::string(), std::string("one"), std::string(100000, 'x')}) {
    const fs::path file = WriteNewFlushedFile(root_ / "NT_TBL_MAIN.cds.tmp-", bytes);
    EXPECT_TRUE(names.insert(file).second) << file;
    EXPECT_EQ(file.parent_path(), root_);
    // The name keeps the given prefix as written and adds exactly kUniqueNameLength characters.
    // The file goes into the prefix's folder.
    EXPECT_EQ(file.filename().string().size(), std::string("NT_TBL_MAIN.cds.tmp-").size() + kUniqueNameLength);
    EXPECT_EQ(Read(file), bytes);
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
  }
  ::umask(previous);
}

// When the parent folder is missing, a std::system_error names the failed step and the system
// reason. No file is left behind in root_.
TEST_F(PlatformFiles, ANewFileThatCannotBeMadeNamesTheStep) {
  try {
    WriteNewFlushedFile(root_ / "missing" / "a.cds.tmp-", "bytes");
    FAIL() << "no error";
  } catch (const std::system_error& error) {
    EXPECT_EQ(std::string(error.what()), "cannot create a temporary file: No such file or directory");
  }
  EXPECT_TRUE(fs::is_empty(root_));
}

// The target is replaced only when it is a file and the written file exists. A folder target keeps
// its contents, and a missing written file leaves the old target unchanged. In each failed case ec
// is set.
TEST_F(PlatformFiles, CommitReplacesTheTargetOrLeavesItAsItWas) {
  struct Case {
    const char* what;
    bool targetIsFolder;
    bool writtenExists;
  };
  for (const Case& c : {Case{"over a file", false, true}, Case{"over a folder", true, true},
                        Case{"of a missing file", false, false}}) {
    SCOPED_TRACE(c.what);
    const fs::path target = root_ / "target.lzh";
    const fs::path written = root_ / ".target.partial";
    // Each round starts from a clean target, and the written file is removed at the end of the
    // round.
    fs::remove_all(target);
    if (c.targetIsFolder) {
      fs::create_directory(target);
      Write(target / "inside", "kept");
    } else {
      Write(target, "old");
    }
    if (c.writtenExists) Write(written, "new");
    std::error_code ec;
    CommitFile(written, target, ec);
    const bool replaced = !c.targetIsFolder && c.writtenExists;
    EXPECT_EQ(!ec, replaced) << ec.message();
    if (replaced) {
      EXPECT_EQ(Read(target), "new");
      EXPECT_FALSE(fs::exists(written));
    } else if (c.targetIsFolder) {
      EXPECT_EQ(Read(target / "inside"), "kept");
    } else {
      EXPECT_EQ(Read(target), "old");
    }
    fs::remove(written, ec);
  }
}

// A file counts as a program when its owner may execute it, and as read-only when its owner may
// not write it. MakeOwnerWritable clears read-only in every case.
TEST_F(PlatformFiles, PermissionBitsTellProgramsAndReadOnlyFiles) {
  struct Case {
    const char* name;
    fs::perms perms;
    bool program;
    bool readOnly;
  };
  for (const Case& c : {Case{"data", fs::perms::owner_read | fs::perms::owner_write, false, false},
                        Case{"program", fs::perms::owner_all, true, false},
                        Case{"locked", fs::perms::owner_read, false, true}}) {
    const fs::path file = root_ / c.name;
    Write(file, "x");
    fs::permissions(file, c.perms);
    EXPECT_EQ(IsProgramFile(file), c.program) << c.name;
    EXPECT_EQ(IsReadOnly(file), c.readOnly) << c.name;
    std::error_code ec;
    MakeOwnerWritable(file, ec);
    EXPECT_FALSE(ec) << c.name;
    EXPECT_FALSE(IsReadOnly(file)) << c.name;
  }
  // A folder carries execute bits but is still not a program. A missing file is not read-only, and
  // files can be created only in an existing folder.
  EXPECT_FALSE(IsProgramFile(root_)) << "a folder is no program";
  EXPECT_FALSE(IsReadOnly(root_ / "missing"));
  EXPECT_TRUE(CanCreateFilesIn(root_));
  EXPECT_FALSE(CanCreateFilesIn(root_ / "missing"));
}

TEST_F(PlatformFiles, ModificationTimeIsTheFilesOwn) {
  Write(root_ / "dated", "x");
  // Converts one billion seconds since the Unix epoch to the file clock. ModificationTime gives
  // back the same seconds and an empty optional for a missing file.
  fs::last_write_time(root_ / "dated", fs::file_time_type::clock::from_sys(std::chrono::sys_seconds(
                                           std::chrono::seconds(1'000'000'000))));
  EXPECT_EQ(ModificationTime(root_ / "dated"), 1'000'000'000);
  EXPECT_EQ(ModificationTime(root_ / "missing"), std::nullopt);
}

TEST_F(PlatformFiles, ALockIsHeldByOneHolderAtATime) {
  const fs::path file = root_ / "tessaline.lock";
  {
    const FileLock first(file);
    ASSERT_TRUE(first.held()) << first.error();
    // A second lock on the same file from the same process is refused while the first lives.
    // heldElsewhere tells this case apart from a lock file that cannot be opened.
    const FileLock second(file);
    EXPECT_FALSE(second.held());
    EXPECT_TRUE(second.heldElsewhere());
  }
  // Leaving the block destroys both locks, so a new one is granted.
  EXPECT_TRUE(FileLock(file).held()) << "released when its holder went";
  const FileLock unopenable(root_ / "missing" / "tessaline.lock");
  EXPECT_FALSE(unopenable.held());
  EXPECT_FALSE(unopenable.heldElsewhere());
  // When the lock file cannot be opened, the error text includes the lock file's path.
  EXPECT_NE(unopenable.error().find("missing/tessaline.lock"), std::string::npos) << unopenable.error();
}

TEST(PlatformProcesses, AProgramGetsItsArgumentsAndVariablesAndReportsItsEnd) {
  // Arguments reach the program as they are, never through a shell.
  const ProgramRun run = RunProgram("/bin/sh", {"-c", "printf '%s|%s' \"$1\" \"$TESSALINE_HOME\" >&2; exit 3", "sh", "a b;*"},
                                    {{"TESSALINE_HOME", "/tmp/home"}});
  EXPECT_TRUE(run.started);
  EXPECT_EQ(run.exitStatus, 3);
  EXPECT_EQ(run.errorOutput, "a b;*|/tmp/home");

  // A child killed by a signal is reported as started with exitStatus -1.
  const ProgramRun killed = RunProgram("/bin/sh", {"-c", "kill -9 $$"}, {});
  EXPECT_TRUE(killed.started);
  EXPECT_EQ(killed.exitStatus, -1);

  // A program that cannot be started gives started false and a failure text of the path followed
  // by the system reason.
  const ProgramRun missing = RunProgram("/nonexistent/Mirvane", {}, {});
  EXPECT_FALSE(missing.started);
  EXPECT_EQ(missing.failure, "/nonexistent/Mirvane: No such file or directory");
}

TEST(PlatformProcesses, TheRunningExecutableIsThisTest) {
  // Depends on the test binary being named common_tests.
  EXPECT_EQ(RunningExecutable().filename(), "common_tests");
}

}  // namespace
}  // namespace tessaline::platform
