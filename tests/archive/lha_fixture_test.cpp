// Archives written by another archiver (levels 0, 1 and 2; -lh0-, -lh5-,
// -lh6-, -lh7-; folders; Shift-JIS names) extract byte for byte.

#include <gtest/gtest.h>

#include "archive/lha_extract.h"
#include "archive_test_support.h"

namespace tessaline::test {
namespace {

// One member as the listing must report it and as the file extraction must reproduce; bare_name is
// both the last path component in the listing and the file name written at the top of the target
// folder.
struct Expected {
  std::string bare_name;  // UTF-8, as written into the target
  std::string input;      // the original under fixtures/lha/inputs
  // The method ID the header must carry, e.g. "-lh0-" for the stored members.
  std::string method;
  // The CRC-16 stored in the member header; it is compared in decimal through std::to_string.
  std::uint16_t crc;
};

// One archive under FixtureDir() and its file members in archive order; folder entries are not
// listed here.
struct FixtureCase {
  std::string archive;
  std::vector<Expected> members;
};

const std::vector<Expected> kSet = {{"empty.txt", "empty.txt", "-lh0-", 0x0000},
                                    {"exact8192.txt", "exact8192.txt", "-lh5-", 0x566A},
                                    {"text200k.txt", "text200k.txt", "-lh5-", 0x064C},
                                    {"random50k.bin", "random50k.bin", "-lh0-", 0xFFD6},
                                    {"photo.jpg", "photo.jpg", "-lh5-", 0x353A}};

// Only "-lh5-" entries take the new method, so the stored members keep "-lh0-": WithMethod(kSet,
// "-lh6-") changes three of the five entries.
std::vector<Expected> WithMethod(std::vector<Expected> members, const std::string& method) {
  for (Expected& e : members)
    if (e.method == "-lh5-") e.method = method;
  return members;
}

std::vector<Expected> Text(const std::string& method) {
  return {{"exact8192.txt", "exact8192.txt", method, 0x566A}, {"text200k.txt", "text200k.txt", method, 0x064C}};
}

// Members live in nested folders, yet each expects only its bare name, because the test requires
// extraction to flatten everything into the target root.
const std::vector<Expected> kTree = {{"random50k.bin", "tree/data/random50k.bin", "-lh0-", 0xFFD6},
                                     {"empty.dat", "tree/data/empty.dat", "-lh0-", 0x0000},
                                     {"readme.txt", "tree/docs/readme.txt", "-lh5-", 0x566A},
                                     {"photo.jpg", "tree/docs/img/photo.jpg", "-lh5-", 0x353A}};

// Names are given in UTF-8 and must come back that way; the third member sits in a subfolder and
// is still expected at the root.
const std::vector<Expected> kSjis = {{"日本語.txt", "sjis/日本語.txt", "-lh0-", 0x9135},
                                     {"ソフト.txt", "sjis/ソフト.txt", "-lh0-", 0x3DAC},
                                     {"表.txt", "sjis/フォルダ/表.txt", "-lh0-", 0x7D5F}};

class LhaFixtures : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(LhaFixtures, ExtractByteForByteUnderBareNames) {
  const FixtureCase& c = GetParam();
  const fs::path archive = FixtureDir() / c.archive;
  std::vector<std::string> file_members;
  // Folder entries are skipped, and each file becomes "name method crc" so one string comparison
  // catches a wrong name, method, CRC or order.
  for (const archive::LhaMember& m : archive::ListLhaArchive(archive, true))
    if (!m.is_folder) file_members.push_back(m.path.components.back() + " " + m.method + " " + std::to_string(m.crc));
  std::vector<std::string> expected_members;
  for (const Expected& e : c.members)
    expected_members.push_back(e.bare_name + " " + e.method + " " + std::to_string(e.crc));
  EXPECT_EQ(file_members, expected_members);

  ScratchFolder target;
  // The returned names must match the members in archive order, checked after every member's bytes
  // have been compared with its original input.
  const std::vector<std::string> written = archive::ExtractLhaArchive(archive, target.path());
  std::vector<std::string> expected_names;
  for (const Expected& e : c.members) {
    expected_names.push_back(e.bare_name);
    EXPECT_EQ(ReadBytes(target / e.bare_name), ReadBytes(FixtureDir() / "inputs" / e.input)) << e.bare_name;
  }
  EXPECT_EQ(written, expected_names);
  // Sorted because the names FilesBelow returns are compared with a sorted list.
  std::sort(expected_names.begin(), expected_names.end());
  EXPECT_EQ(FilesBelow(target.path()), expected_names);  // no folders, no leftovers
}

INSTANTIATE_TEST_SUITE_P(
    Jlha, LhaFixtures,
    ::testing::Values(FixtureCase{"jlha_h0_lh5_set.lzh", kSet}, FixtureCase{"jlha_h1_lh5_set.lzh", kSet},
                      FixtureCase{"jlha_h2_lh5_set.lzh", kSet},
                      FixtureCase{"jlha_h2_lh6_set.lzh", WithMethod(kSet, "-lh6-")},
                      FixtureCase{"jlha_h2_lh7_set.lzh", WithMethod(kSet, "-lh7-")},
                      FixtureCase{"jlha_h1_lh0_set.lzh", WithMethod(kSet, "-lh0-")},
                      FixtureCase{"jlha_h1_lh6_text.lzh", Text("-lh6-")},
                      FixtureCase{"jlha_h0_lh7_text.lzh", Text("-lh7-")},
                      FixtureCase{"jlha_h2_lh5_hello.lzh", {{"hello.txt", "hello.txt", "-lh5-", 0x4E51}}},
                      FixtureCase{"jlha_h1_lh5_tree.lzh", kTree}, FixtureCase{"jlha_h2_lh5_tree.lzh", kTree},
                      FixtureCase{"jlha_h1_lh5_sjis.lzh", kSjis}, FixtureCase{"jlha_h2_lh5_sjis.lzh", kSjis}),
    [](const ::testing::TestParamInfo<FixtureCase>& param) {
      // Drops the four-character ".lzh" suffix, so "jlha_h0_lh5_set.lzh" becomes
      // "jlha_h0_lh5_set", since a parameter name may not contain a dot.
      return param.param.archive.substr(0, param.param.archive.size() - 4);
    });

}  // namespace
}  // namespace tessaline::test
