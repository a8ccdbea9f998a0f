// The shipped construction-condition definitions: every line must build its
// condition row as meant, for a level-3 code that a dossier can hold.

#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/cp932_codec.h"
#include "tests/data/shipped_data.h"

namespace tessaline::testing {
namespace {

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

// The fields of a definition line as the page reads them: "%" becomes the
// full-width "％", the line is split at every TAB (a TAB at the very end adds
// no field), and "+" reads as a blank.
std::vector<std::string> ConditionFields(std::string line) {
  ReplaceAll(line, "%", "％");
  if (line.ends_with('\t')) line.pop_back();
  auto fields = SplitAt(line, '\t');
  for (auto& f : fields) ReplaceAll(f, "+", " ");
  return fields;
}

TEST(ConditionFieldSplit, ReadsLinesAsTheConditionPageDoes) {
  struct Case {
    const char* line;
    std::vector<std::string> fields;
  } cases[] = {
      {"1010101\t1\tN\t長さ\tm", {"1010101", "1", "N", "長さ", "m"}},
      {"1010101\t1\tN\t長さ\t", {"1010101", "1", "N", "長さ"}},
      {"1010101\t2\tT\t\tx", {"1010101", "2", "T", "", "x"}},
      {"1010101\t3\tR\t含水比50%\t%", {"1010101", "3", "R", "含水比50％", "％"}},
      {"1010101\t4\tT\tA+B", {"1010101", "4", "T", "A B"}},
  };
  for (const auto& c : cases) EXPECT_EQ(ConditionFields(c.line), c.fields) << c.line;
}

struct Definition {
  std::size_t lineNumber;
  std::string raw;
  std::vector<std::string> fields;
};

std::vector<Definition> ReadDefinitions() {
  std::vector<Definition> definitions;
  const auto lines = SplitLines(ReadWholeFile(ShippedDataDir() / "CNSTDEF.txt"));
  for (std::size_t i = 0; i < lines.size(); ++i) definitions.push_back({i + 1, lines[i], ConditionFields(lines[i])});
  return definitions;
}

// The level-3 codes a dossier can hold: those of the level-3 table, and the
// completion codes (level-2 code + "00") of level-2 entries without children.
std::set<std::string> HoldableLevel3Codes() {
  std::set<std::string> codes;
  std::set<std::string> parentsWithChildren;
  for (const auto& row : ReadTsv(ShippedDataDir() / "tables" / "NT_STBL_INFO_GRP5.tsv").rows) {
    codes.insert(row.at(0));
    parentsWithChildren.insert(row.at(0).substr(0, 5));
  }
  for (const auto& row : ReadTsv(ShippedDataDir() / "tables" / "NT_STBL_INFO_GRP4.tsv").rows) {
    if (!parentsWithChildren.contains(row.at(0))) codes.insert(row.at(0) + "00");
  }
  return codes;
}

bool FitsCp932(const std::string& text, std::size_t limit) {
  const Cp932Encoded encoded = Utf8ToCp932(text);
  return encoded.ok() && encoded.bytes.size() <= limit;
}

// A check box of a choice is 73 pixels wide: five full-width characters.
constexpr std::size_t kChoiceBytes = 10;
constexpr std::size_t kTextBytes = 255;

TEST(ShippedConditionDefinitions, EveryLineHasTheFieldsItsKindNeeds) {
  const auto definitions = ReadDefinitions();
  ASSERT_FALSE(definitions.empty());
  for (const auto& d : definitions) {
    SCOPED_TRACE("CNSTDEF.txt line " + std::to_string(d.lineNumber) + ": " + d.raw);
    EXPECT_EQ(d.raw.find('"'), std::string::npos) << "a quotation mark starts a quoted stretch";
    // "+" is how the file writes a blank; one at either end of a field would
    // give a blank nobody sees.
    for (const auto& field : SplitAt(d.raw, '\t')) {
      EXPECT_FALSE(field.starts_with('+') || field.ends_with('+')) << "\"+\" at the end of " << field;
    }
    EXPECT_EQ(d.raw.find('\r'), std::string::npos);
    const auto& f = d.fields;
    if (f.size() < 4) {
      ADD_FAILURE() << "fewer than four fields";
      continue;
    }
    EXPECT_TRUE(f[0].size() == 7 && f[0].find_first_not_of("0123456789") == std::string::npos) << "code";
    EXPECT_TRUE(f[1].size() == 1 && f[1][0] >= '1' && f[1][0] <= '6') << "slot";
    EXPECT_FALSE(f[3].empty()) << "name";
    for (const auto& field : f) EXPECT_TRUE(FitsCp932(field, kTextBytes)) << field;

    const std::string& kind = f[2];
    if (kind == "M" || kind == "S") {
      ASSERT_EQ(f.size(), 5u);
      const auto items = SplitAt(f[4], '/');
      for (const auto& item : items) EXPECT_FALSE(item.empty()) << "empty choice";
      if (kind == "M") {
        EXPECT_LE(items.size(), 7u) << "choices beyond the seventh are dropped";
        for (const auto& item : items) EXPECT_TRUE(FitsCp932(item, kChoiceBytes)) << "choice too wide: " << item;
      } else {
        EXPECT_EQ(items.size(), 2u) << "only the last two options are shown";
      }
    } else if (kind == "N" || kind == "R") {
      EXPECT_TRUE(f.size() == 4 || (f.size() == 5 && !f[4].empty())) << "unit";
    } else if (kind == "T") {
      EXPECT_EQ(f.size(), 4u) << "a text condition has no fifth field";
    } else {
      ADD_FAILURE() << "unknown kind " << kind;
    }
  }
}

TEST(ShippedConditionDefinitions, EachCodeUsesSlotsOneUpWithoutGapsForAHoldableLevel3Code) {
  const auto holdable = HoldableLevel3Codes();
  std::map<std::string, std::multiset<int>> slotsByCode;
  std::set<std::string> kinds;
  for (const auto& d : ReadDefinitions()) {
    if (d.fields.size() < 3 || d.fields[1].empty()) continue;  // reported by the field test
    slotsByCode[d.fields[0]].insert(d.fields[1][0] - '0');
    kinds.insert(d.fields[2]);
  }
  for (const auto& [code, slots] : slotsByCode) {
    EXPECT_TRUE(holdable.contains(code)) << "no dossier can hold the level-3 code " << code;
    std::multiset<int> expected;
    for (int k = 1; k <= static_cast<int>(slots.size()); ++k) expected.insert(k);
    EXPECT_EQ(slots, expected) << "slots of " << code;
    EXPECT_LE(slots.size(), 6u) << code;
  }
  EXPECT_EQ(kinds, (std::set<std::string>{"M", "N", "R", "S", "T"}));
  // The shipped file takes every path of the reading: a blank written as "+"
  // and a per-cent sign that becomes full-width.
  const std::string all = ReadWholeFile(ShippedDataDir() / "CNSTDEF.txt");
  EXPECT_NE(all.find('+'), std::string::npos);
  EXPECT_NE(all.find('%'), std::string::npos);
}

}  // namespace
}  // namespace tessaline::testing
