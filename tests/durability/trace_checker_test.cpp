// The write-order checker on traces recorded from small shell writes in
// /tmp/durability-demo/store (one sound, each other one broken in one way),
// and on a few lines showing how strace splits a call between threads.
#include "tests/durability/trace_checker.h"

#include <gtest/gtest.h>

#include "common/atomic_file.h"

namespace tessaline::test {
namespace {

namespace fs = std::filesystem;

const fs::path kStore = "/tmp/durability-demo/store";

std::string Recorded(const std::string& name) {
  return store::ReadWholeFile(fs::path(TESSALINE_SOURCE_DIR) / "tests/durability/traces" / (name + ".trace"));
}

// The breaches found, one text; empty when none.
std::string Breaches(std::string_view trace) {
  std::string all;
  for (const std::string& breach : CheckWriteOrder(trace, {{kStore}}, "/tmp/durability-demo").breaches) all += breach + "\n";
  return all;
}

TEST(TraceChecker, RecordedWritesAreJudgedByTheirOrder) {
  struct Case {
    const char* trace;
    const char* breach;  // a part of the one breach expected; empty: sound
  };
  for (const Case& c : {
           Case{"sound", ""},
           Case{"rename_before_flush", "T.cds.tmp-abcdef was renamed before its bytes were flushed"},
           Case{"in_place_truncate", "T.cds was opened with O_TRUNC and written over in place"},
           Case{"folder_not_flushed", "the folder /tmp/durability-demo/store was not flushed after this rename"},
           Case{"written_without_rename", "U.cds was written under its own name, not renamed into place"},
       }) {
    SCOPED_TRACE(c.trace);
    const WriteOrder order = CheckWriteOrder(Recorded(c.trace), {{kStore}}, "/tmp/durability-demo");
    const std::vector<std::string>& found = order.breaches;
    if (std::string_view(c.breach).empty()) {
      EXPECT_TRUE(found.empty()) << Breaches(Recorded(c.trace));
      EXPECT_EQ(order.renamedInto, std::vector<fs::path>{kStore / "T.cds"});
    } else {
      ASSERT_EQ(found.size(), 1U) << Breaches(Recorded(c.trace));
      EXPECT_NE(found[0].find(c.breach), std::string::npos) << found[0];
    }
  }
}

TEST(TraceChecker, OnlyTheWatchedFoldersCount) {
  EXPECT_TRUE(CheckWriteOrder(Recorded("in_place_truncate"), {{"/tmp/durability-demo/other"}}).breaches.empty());
  EXPECT_TRUE(CheckWriteOrder(Recorded("in_place_truncate"), {{"/tmp/durability-demo/st"}}).breaches.empty());
  EXPECT_FALSE(CheckWriteOrder(Recorded("in_place_truncate"), {{"/tmp/durability-demo"}}).breaches.empty());
}

// A file is followed wherever it was written: renamed onto a watched name
// (here one file watched on its own) it must have been flushed.
TEST(TraceChecker, AFileRenamedOntoAWatchedNameIsFollowedFromWhereItWasWritten) {
  const WatchedFolders oneFile{{}, {kStore / "T.cds"}};
  EXPECT_TRUE(CheckWriteOrder(Recorded("sound"), oneFile, "/tmp/durability-demo").breaches.empty());
  const std::vector<std::string> found = CheckWriteOrder(Recorded("rename_before_flush"), oneFile, "/tmp/durability-demo").breaches;
  ASSERT_EQ(found.size(), 1U);
  EXPECT_NE(found[0].find("renamed before its bytes were flushed"), std::string::npos) << found[0];
}

// In a destination folder a file written in place is still a breach, but a
// temporary file of a fixed name, renamed after its flush, is not.
TEST(TraceChecker, DestinationsAllowTemporaryFilesOfFixedNames) {
  const WatchedFolders destination{{}, {kStore}};
  const std::vector<std::string> inPlace = CheckWriteOrder(Recorded("in_place_truncate"), destination).breaches;
  ASSERT_EQ(inPlace.size(), 1U);
  EXPECT_NE(inPlace[0].find("T.cds was written under its own name, not renamed into place"), std::string::npos);
  const std::string fixedName =
      "1 openat(AT_FDCWD</x>, \"/tmp/durability-demo/store/T.lzh.writing\", O_WRONLY|O_CREAT|O_TRUNC, 0666) = "
      "3</tmp/durability-demo/store/T.lzh.writing>\n"
      "1 write(3</tmp/durability-demo/store/T.lzh.writing>, \"LH\"..., 90) = 90\n"
      "1 fsync(3</tmp/durability-demo/store/T.lzh.writing>) = 0\n"
      "1 rename(\"/tmp/durability-demo/store/T.lzh.writing\", \"/tmp/durability-demo/store/T.lzh\") = 0\n"
      "1 openat(AT_FDCWD</x>, \"/tmp/durability-demo/store\", O_RDONLY|O_DIRECTORY) = 4</tmp/durability-demo/store>\n"
      "1 fsync(4</tmp/durability-demo/store>) = 0\n";
  EXPECT_TRUE(CheckWriteOrder(fixedName, destination).breaches.empty());
  EXPECT_FALSE(CheckWriteOrder(fixedName, {{kStore}}).breaches.empty());
}

// A call strace shows in two pieces (another thread ran in between) counts
// when it completes: the flush that ends after the rename comes too late.
TEST(TraceChecker, CallsSplitBetweenThreadsCountWhenTheyComplete) {
  const std::string opened =
      "10 openat(AT_FDCWD</x>, \"/tmp/durability-demo/store/A.cds.tmp-Q1w2E3\", O_RDWR|O_CREAT|O_EXCL, 0600) = "
      "5</tmp/durability-demo/store/A.cds.tmp-Q1w2E3>\n"
      "10 write(5</tmp/durability-demo/store/A.cds.tmp-Q1w2E3>, \"\\1\\2\"..., 4096) = 4096\n";
  const std::string renamed =
      "11 rename(\"/tmp/durability-demo/store/A.cds.tmp-Q1w2E3\", \"/tmp/durability-demo/store/A.cds\") = 0\n";
  const std::string folderFlushed =
      "11 openat(AT_FDCWD</x>, \"/tmp/durability-demo/store\", O_RDONLY|O_CLOEXEC|O_DIRECTORY) = "
      "6</tmp/durability-demo/store>\n"
      "11 fsync(6</tmp/durability-demo/store>) = 0\n";
  const std::string flushStarts = "10 fsync(5</tmp/durability-demo/store/A.cds.tmp-Q1w2E3> <unfinished ...>\n";
  const std::string flushEnds = "10 <... fsync resumed>) = 0\n";

  EXPECT_EQ(Breaches(opened + flushStarts + flushEnds + renamed + folderFlushed), "");
  EXPECT_NE(Breaches(opened + flushStarts + renamed + flushEnds + folderFlushed).find("renamed before its bytes were flushed"),
            std::string::npos);
}

}  // namespace
}  // namespace tessaline::test
