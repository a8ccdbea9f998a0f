// Archives we write are checked by the independent LHA readers installed by
// scripts/install-deps.sh: each must accept them and give back every byte.

#include <algorithm>
#include <map>

#include <gtest/gtest.h>

#include "archive/lha_extract.h"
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

// Archives with bytes after the end marker, and a self-extracting program:
// every peer reads them, as our reader does.
TEST(PeersAgree, OnPaddedAndSelfExtractingArchives) {
  REQUIRE_PEER("lhasa");
  REQUIRE_PEER("7z");
  REQUIRE_PEER("bsdtar");
  REQUIRE_PEER("jlha");
  ScratchFolder scratch;
  const Bytes data = PseudoText(5000, 21);
  WriteBytes(scratch / "member.txt", data);
  archive::UpdateLhaArchive(scratch / "plain.lzh", {scratch / "member.txt"});
  const Bytes plain = ReadBytes(scratch / "plain.lzh");
  auto with_tail = [&](const std::string& tail) {
    Bytes bytes = plain;
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    return bytes;
  };
  Bytes sfx = DosProgram("This archive unpacks itself.\r\n");
  sfx.insert(sfx.end(), plain.begin(), plain.end());
  const std::pair<std::string, Bytes> cases[] = {
      {"zeros.lzh", with_tail(std::string(700, '\0'))},
      {"eof-mark.lzh", with_tail("\x1A")},
      {"signature.lzh", with_tail("signed")},
      {"program.exe", sfx},
  };
  for (const auto& [name, bytes] : cases) {
    const fs::path file = scratch / name;
    WriteBytes(file, bytes);
    EXPECT_EQ(archive::ListLhaArchive(file, true).size(), 1U) << name;
    EXPECT_EQ(OutputOf("lhasa pq " + Quote(file) + " member.txt"), std::string(data.begin(), data.end())) << name;
    EXPECT_EQ(RunQuiet("7z t " + Quote(file)), 0) << name;
    EXPECT_EQ(OutputOf("bsdtar -xOf " + Quote(file)), std::string(data.begin(), data.end())) << name;
    const fs::path out = scratch / ("jlha-" + name);
    fs::create_directories(out);
    RunQuiet("jlha xw=" + Quote(out) + " " + Quote(file));
    EXPECT_EQ(ReadBytes(out / "member.txt"), data) << name;
  }
}

// Names whose second byte is 0x5C (ソ 表 能 十) or another ASCII byte (～ －),
// packed and then updated with one of them again: one member per name, and
// every reader that understands the code-page header gives the names back.
class ShiftJisNames : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path src = scratch_ / "src";
    fs::create_directories(src);
    std::vector<fs::path> files;
    for (const std::string& name : kNames) {
      WriteBytes(src / name, ToBytes("data of " + name));
      files.push_back(src / name);
    }
    archive_ = scratch_ / "names.lzh";
    archive::UpdateLhaArchive(archive_, files);
    WriteBytes(src / "表.txt", ToBytes("data of 表.txt"));
    archive::UpdateLhaArchive(archive_, {src / "表.txt"});
  }

  static std::vector<std::string> Sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
  }

  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
      lines.push_back(text.substr(start, end - start));
    return lines;
  }

  const std::vector<std::string> kNames = {"ソ.txt", "表.txt", "能.txt", "十.txt", "～.txt", "－.txt"};
  ScratchFolder scratch_;
  fs::path archive_;
};

TEST_F(ShiftJisNames, RoundTripThroughOurExtraction) {
  const fs::path out = scratch_ / "out";
  EXPECT_EQ(Sorted(archive::ExtractLhaArchive(archive_, out)), Sorted(kNames));
  for (const std::string& name : kNames) EXPECT_EQ(ReadBytes(out / name), ToBytes("data of " + name)) << name;
}

TEST_F(ShiftJisNames, LhasaListsEachNameOnceAsItsRawBytes) {
  REQUIRE_PEER("lhasa");
  // lhasa prints a byte above 0x7F as '?' and the trail byte as it is.
  std::vector<std::string> expected;
  for (const std::string& name : kNames) {
    std::string shown = Utf8ToCp932(name).bytes;
    for (char& c : shown)
      if (static_cast<unsigned char>(c) >= 0x80) c = '?';
    expected.push_back(shown);
  }
  std::vector<std::string> listed;
  for (const std::string& line : Lines(OutputOf("lhasa l " + Quote(archive_))))
    if (line.rfind("[MS-DOS]", 0) == 0) listed.push_back(line.substr(line.rfind(' ') + 1));
  EXPECT_EQ(Sorted(listed), Sorted(expected));
}

TEST_F(ShiftJisNames, SevenZipListsEachMemberOnce) {
  REQUIRE_PEER("7z");
  // 7-Zip reads every 0x5C byte as a separator, so it shows ソ.txt as a
  // folder and a file; the members and their sizes are still one each.
  const std::string listing = OutputOf("7z l " + Quote(archive_));
  EXPECT_NE(listing.find("6 files"), std::string::npos) << listing;
  EXPECT_EQ(RunQuiet("7z t " + Quote(archive_)), 0);
}

TEST_F(ShiftJisNames, BsdtarAndJlhaGiveTheNamesBack) {
  REQUIRE_PEER("bsdtar");
  REQUIRE_PEER("jlha");
  EXPECT_EQ(Lines(OutputOf("bsdtar -tf " + Quote(archive_))).size(), kNames.size());
  const fs::path by_bsdtar = scratch_ / "bsdtar";
  fs::create_directories(by_bsdtar);
  ASSERT_EQ(RunQuiet("bsdtar -xf " + Quote(archive_) + " -C " + Quote(by_bsdtar)), 0);
  EXPECT_EQ(FilesBelow(by_bsdtar), Sorted(kNames));
  // jlha decodes with the JIS mapping: 0x8160 and 0x817C come back as the
  // variants U+301C and U+2212 that the encoder takes for them.
  const fs::path by_jlha = scratch_ / "jlha";
  fs::create_directories(by_jlha);
  RunQuiet("jlha xyw=" + Quote(by_jlha) + " " + Quote(archive_));
  EXPECT_EQ(FilesBelow(by_jlha), Sorted({"ソ.txt", "表.txt", "能.txt", "十.txt", "〜.txt", "−.txt"}));
}

}  // namespace
}  // namespace tessaline::test
