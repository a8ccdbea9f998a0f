// Archives we write are checked by the independent LHA readers installed by
// scripts/install-deps.sh: each must accept them and give back every byte.

#include <map>

#include <gtest/gtest.h>

#include "archive/lha_writer.h"
#include "archive_test_support.h"
#include "common/cp932_codec.h"

namespace tessaline::test {
namespace {

class PeerReaders : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    scratch_ = new ScratchFolder();
    const fs::path src = *scratch_ / "src";
    fs::create_directories(src);
    const fs::path inputs = FixtureDir() / "inputs";
    inputs_ = {
        {"empty.txt", {}},
        {"exact8192.txt", ReadBytes(inputs / "exact8192.txt")},
        {"text1m.txt", PseudoText(1 << 20, 11)},
        {"zeros100k.bin", Bytes(100 * 1024, 0)},
        {"random.bin", RandomBytes(60000, 12)},
        {"photo.jpg", ReadBytes(inputs / "photo.jpg")},
        {"a_member_name_longer_than_forty_characters_for_every_reader.txt", PseudoText(3000, 13)},
        {"日本語の工法.txt", PseudoText(2000, 14)},
        {"ソフト表示能力.Cds", PseudoText(500, 15)},
    };
    std::vector<fs::path> files;
    for (const auto& [name, data] : inputs_) {
      WriteBytes(src / name, data);
      files.push_back(src / name);
    }
    archive_ = *scratch_ / "submission.lzh";
    archive::UpdateLhaArchive(archive_, files);
  }
  static void TearDownTestSuite() { delete scratch_; }

  static bool IsAscii(const std::string& name) {
    for (unsigned char c : name)
      if (c >= 0x80) return false;
    return true;
  }

  // Compares what a peer extracted with the originals: names as UTF-8 or as
  // raw CP932 bytes, and with only the ASCII names for a peer that mangles the others.
  static void ExpectExtracted(const fs::path& out, bool raw_cp932_names, bool ascii_only) {
    std::vector<std::string> expected;
    for (const auto& [name, data] : inputs_) {
      if (ascii_only && !IsAscii(name)) continue;
      const std::string on_disk = raw_cp932_names ? Utf8ToCp932(name).bytes : name;
      expected.push_back(on_disk);
      EXPECT_EQ(ReadBytes(out / on_disk), data) << name;
    }
    if (!ascii_only) {
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(FilesBelow(out), expected);
    }
  }

  static inline ScratchFolder* scratch_ = nullptr;
  static inline std::map<std::string, Bytes> inputs_;
  static inline fs::path archive_;
};

#define REQUIRE_PEER(name) \
  if (!HaveProgram(name)) GTEST_SKIP() << name << " is not installed (scripts/install-deps.sh installs it)"

TEST_F(PeerReaders, LhasaTestsAndExtractsEveryMember) {
  REQUIRE_PEER("lhasa");
  EXPECT_EQ(RunQuiet("lhasa t " + Quote(archive_)), 0);
  const fs::path out = *scratch_ / "lhasa";
  fs::create_directories(out);
  ASSERT_EQ(RunQuiet("lhasa xqw=" + Quote(out) + " " + Quote(archive_)), 0);
  // lhasa keeps level-2 names byte for byte, so Shift-JIS names arrive as CP932 bytes.
  ExpectExtracted(out, true, false);
}

TEST_F(PeerReaders, SevenZipTestsAndExtractsEveryMember) {
  REQUIRE_PEER("7z");
  EXPECT_EQ(RunQuiet("7z t " + Quote(archive_)), 0);
  const fs::path out = *scratch_ / "7z";
  ASSERT_EQ(RunQuiet("7z x -y -o" + Quote(out) + " " + Quote(archive_)), 0);
  // 7-Zip splits names at every 0x5C byte, so only ASCII names can be compared.
  ExpectExtracted(out, false, true);
}

TEST_F(PeerReaders, BsdtarListsAndExtractsWithShiftJisNames) {
  REQUIRE_PEER("bsdtar");
  EXPECT_EQ(RunQuiet("bsdtar -tf " + Quote(archive_)), 0);
  const fs::path out = *scratch_ / "bsdtar";
  fs::create_directories(out);
  // No character-set option: the code-page header tells libarchive the names are CP932.
  ASSERT_EQ(RunQuiet("bsdtar -xf " + Quote(archive_) + " -C " + Quote(out)), 0);
  ExpectExtracted(out, false, false);
}

TEST_F(PeerReaders, JlhaExtractsEveryMember) {
  REQUIRE_PEER("jlha");
  const fs::path out = *scratch_ / "jlha";
  fs::create_directories(out);
  RunQuiet("jlha xyw=" + Quote(out) + " " + Quote(archive_));  // its exit code is always 0
  ExpectExtracted(out, false, false);
}

}  // namespace
}  // namespace tessaline::test
