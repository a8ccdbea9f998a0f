// Several files written as one change: all replaced, or all as they were.
#include "store/file_batch.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/cds/cds_test_support.h"

#include "common/atomic_file.h"

namespace tessaline::store {
namespace {

namespace fs = std::filesystem;

class FileBatch : public ::testing::Test {
 protected:

  void Put(const std::string& name, const std::string& bytes) const {
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  testing::TempDir dir_;
  const fs::path& folder_ = dir_.path();
};

TEST_F(FileBatch, EveryFileGetsItsNewBytes) {
  Put("a.cds", "old a");
  Put("c.cds", "old c");
  const std::vector<FileContents> files = {{folder_ / "a.cds", "new a"},
                                           {folder_ / "b.cds", "new b"},
                                           {folder_ / "c.cds", {}, [] { return std::string("made c"); }}};
  WriteFilesTogether(files);
  EXPECT_EQ(ReadWholeFile(folder_ / "a.cds"), "new a");
  EXPECT_EQ(ReadWholeFile(folder_ / "b.cds"), "new b");
  EXPECT_EQ(ReadWholeFile(folder_ / "c.cds"), "made c");
  EXPECT_EQ(Names(), (std::vector<std::string>{"a.cds", "b.cds", "c.cds"}));
}

// Bytes that cannot be made (a table that cannot be encoded) stop the batch
// before any file is replaced, with the maker's own failure.
TEST_F(FileBatch, BytesThatCannotBeMadeChangeNothing) {
  struct EncodingFailed : std::runtime_error {
    using std::runtime_error::runtime_error;
  };
  Put("a.cds", "old a");
  Put("b.cds", "old b");
  const std::vector<FileContents> files = {
      {folder_ / "a.cds", "new a"},
      {folder_ / "b.cds", {}, []() -> std::string { throw EncodingFailed("b cannot be encoded"); }}};
  EXPECT_THROW(WriteFilesTogether(files), EncodingFailed);
  EXPECT_EQ(ReadWholeFile(folder_ / "a.cds"), "old a");
  EXPECT_EQ(ReadWholeFile(folder_ / "b.cds"), "old b");
  EXPECT_EQ(Names(), (std::vector<std::string>{"a.cds", "b.cds"}));
}

// A folder standing where the last file should go makes its replacement fail
// after the others were replaced; they get their old bytes back, and a file
// that was new is gone again.
TEST_F(FileBatch, AFailedReplacementPutsBackWhatWasReplacedBeforeIt) {
  Put("a.cds", "old a");
  fs::create_directories(folder_ / "c.cds" / "inside");
  const std::vector<FileContents> files = {
      {folder_ / "a.cds", "new a"}, {folder_ / "b.cds", "new b"}, {folder_ / "c.cds", "new c"}};
  EXPECT_THROW(WriteFilesTogether(files), FileError);
  EXPECT_EQ(ReadWholeFile(folder_ / "a.cds"), "old a");
  EXPECT_EQ(Names(), (std::vector<std::string>{"a.cds", "c.cds"}));
}

// A file whose folder does not exist fails before anything is replaced.
TEST_F(FileBatch, ATemporaryFileThatCannotBeMadeChangesNothing) {
  Put("a.cds", "old a");
  const std::vector<FileContents> files = {{folder_ / "a.cds", "new a"}, {folder_ / "missing" / "b.cds", "new b"}};
  EXPECT_THROW(WriteFilesTogether(files), FileError);
  EXPECT_EQ(ReadWholeFile(folder_ / "a.cds"), "old a");
  EXPECT_EQ(Names(), std::vector<std::string>{"a.cds"});
}

}  // namespace
}  // namespace tessaline::store
