// The code ranges that tie the shipped code tables together: the four
// classification levels, and the regional bureaus with their offices.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/data/shipped_data.h"

namespace tessaline::testing {
namespace {

struct CodeRow {
  std::int64_t code = 0;
  std::string text;  // the code as written
  std::string title;
};

std::vector<CodeRow> ReadCodeRows(const std::string& table) {
  std::vector<CodeRow> rows;
  for (const auto& row : ReadTsv(ShippedDataDir() / "tables" / (table + ".tsv")).rows) {
    if (row.size() != 2 || row[0].empty() || row[0].find_first_not_of("0123456789") != std::string::npos) {
      ADD_FAILURE() << table << ": malformed row";
      continue;
    }
    rows.push_back({std::stoll(row[0]), row[0], row[1]});
  }
  return rows;
}

// Levels 1 to 4 of a classification, as the selectors read them.
const char* const kLevelTables[] = {"NT_STBL_INFO_GRP3", "NT_STBL_INFO_GRP4", "NT_STBL_INFO_GRP5", "NT_STBL_INFO_GRP2"};

// A level-n code is stored in a field of 2n + 1 bytes: three digits for level 1
// and two more for each level below.
TEST(ShippedClassification, CodesHaveTheWidthOfTheirLevelsField) {
  for (int level = 1; level <= 4; ++level) {
    SCOPED_TRACE(kLevelTables[level - 1]);
    const std::size_t width = static_cast<std::size_t>(2 * level + 1);
    for (const auto& row : ReadCodeRows(kLevelTables[level - 1])) {
      EXPECT_EQ(row.text.size(), width) << row.text << " " << row.title;
    }
  }
}

// A level-(n+1) entry is a child of the level-n entry p exactly when
// p * 100 <= CD < p * 100 + 100; the two digits "00" are never an entry's
// own, because a level without entries is completed with parent + "00".
TEST(ShippedClassification, EveryEntryBelowLevelOneLiesInTheRangeOfAnExistingParent) {
  for (int level = 2; level <= 4; ++level) {
    SCOPED_TRACE(kLevelTables[level - 1]);
    std::set<std::int64_t> parents;
    for (const auto& row : ReadCodeRows(kLevelTables[level - 2])) parents.insert(row.code);
    for (const auto& row : ReadCodeRows(kLevelTables[level - 1])) {
      EXPECT_TRUE(parents.contains(row.code / 100)) << "no parent for " << row.text << " " << row.title;
      EXPECT_NE(row.code % 100, 0) << "the code " << row.text << " is the completion code of its parent";
    }
  }
}

// A chosen title is turned back into its code by the first row with that
// title among the rows offered, so titles offered together must differ.
TEST(ShippedClassification, TitlesOfferedTogetherAreDistinct) {
  for (int level = 1; level <= 4; ++level) {
    SCOPED_TRACE(kLevelTables[level - 1]);
    std::map<std::int64_t, std::set<std::string>> titlesByParent;
    for (const auto& row : ReadCodeRows(kLevelTables[level - 1])) {
      const std::int64_t parent = level == 1 ? 0 : row.code / 100;
      EXPECT_TRUE(titlesByParent[parent].insert(row.title).second)
          << "title offered twice: " << row.text << " " << row.title;
    }
  }
}

// The completion of a classification fills a level that offers nothing with
// the parent's code + "00"; the data must hold such parents at every level
// above the last, or that path is never taken.
TEST(ShippedClassification, EachUpperLevelHasParentsWithoutChildren) {
  for (int level = 1; level <= 3; ++level) {
    SCOPED_TRACE(kLevelTables[level - 1]);
    std::set<std::int64_t> withChildren;
    for (const auto& row : ReadCodeRows(kLevelTables[level])) withChildren.insert(row.code / 100);
    std::size_t childless = 0;
    std::size_t parents = 0;
    for (const auto& row : ReadCodeRows(kLevelTables[level - 1])) {
      ++parents;
      if (!withChildren.contains(row.code)) ++childless;
    }
    EXPECT_GT(childless, 0u);
    EXPECT_LT(childless, parents);
  }
}

// A bureau's offices are the office rows whose CD lies from the bureau code's
// last two characters + "00" up to 100 above.
TEST(ShippedBureaus, EveryOfficeBelongsToExactlyOneBureauAndEveryBureauHasOffices) {
  std::map<std::int64_t, std::string> bureauByRange;  // first code of the range -> bureau code
  for (const auto& bureau : ReadCodeRows("PL_STBL_CLIENT_MOC")) {
    ASSERT_EQ(bureau.text.size(), 3u) << bureau.text;
    const std::int64_t first = std::stoll(bureau.text.substr(1, 2)) * 100;
    // "00" would give the range below 100, which the office list shows when no
    // bureau is chosen.
    EXPECT_NE(first, 0) << "bureau " << bureau.text;
    EXPECT_TRUE(bureauByRange.emplace(first, bureau.text).second)
        << "bureau " << bureau.text << " shares its offices with " << bureauByRange[first];
  }

  std::map<std::string, std::set<std::string>> officesByBureau;
  for (const auto& office : ReadCodeRows("NT_STBL_HAC_SAI")) {
    const auto bureau = bureauByRange.find(office.code / 100 * 100);
    if (bureau == bureauByRange.end()) {
      ADD_FAILURE() << "office " << office.text << " " << office.title << " belongs to no bureau";
      continue;
    }
    EXPECT_TRUE(officesByBureau[bureau->second].insert(office.title).second)
        << "office listed twice for bureau " << bureau->second << ": " << office.title;
  }
  for (const auto& [first, bureau] : bureauByRange) {
    EXPECT_FALSE(officesByBureau[bureau].empty()) << "bureau " << bureau << " has no office";
  }
}

}  // namespace
}  // namespace tessaline::testing
