// The sample store's dossiers must agree with the shipped data: a
// classification the code tables hold, conditions the definition file gives,
// text tables within their limit.

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "common/cp932_codec.h"
#include "dossier/testing/sample_catalogue.h"
#include "dossier/testing/sample_dossiers.h"
#include "dossier/text_table.h"
#include "store/schemas.h"
#include "tests/data/shipped_data.h"

namespace tessaline::testing {
namespace {

// Collects the first field of every data row of a shipped code table's TSV source. ReadTsv has
// already set the header line apart, so only codes land here, and duplicates collapse into one
// entry.
std::set<std::string> Codes(const char* table) {
  std::set<std::string> codes;
  for (const auto& row : ReadTsv(ShippedDataDir() / "tables" / (std::string(table) + ".tsv")).rows) codes.insert(row.at(0));
  return codes;
}

// A technology's level-4 code is nine characters long. Its prefixes of 3, 5 and 7 characters must
// name entries of the level 1, 2 and 3 tables.
TEST(SampleStore, ClassificationsAreThoseOfTheShippedCodeTables) {
  // The table numbering does not follow the level order: level 1 is read from GRP3, level 2 from
  // GRP4, level 3 from GRP5 and level 4 from GRP2.
  const auto categories = Codes("NT_STBL_INFO_GRP1"), level1 = Codes("NT_STBL_INFO_GRP3"),
             level2 = Codes("NT_STBL_INFO_GRP4"), level3 = Codes("NT_STBL_INFO_GRP5"), level4 = Codes("NT_STBL_INFO_GRP2");
  for (const auto& tech : store::testing::SampleTechnologies()) {
    SCOPED_TRACE(tech.title);
    const std::string code = tech.level4;
    // An ASSERT returns from the whole test, not just this iteration, so technologies after a
    // wrongly sized code go unchecked.
    ASSERT_EQ(code.size(), 9u);
    EXPECT_TRUE(categories.contains(tech.category));
    // Example: for the code "123456700" the checks use "123", "12345" and "1234567", and the
    // trailing "00" sends it to the branch below.
    EXPECT_TRUE(level1.contains(code.substr(0, 3)));
    EXPECT_TRUE(level2.contains(code.substr(0, 5)));
    EXPECT_TRUE(level3.contains(code.substr(0, 7)));
    // A trailing "00" passes only if no level-4 code starts with the same seven characters.
    if (code.ends_with("00")) {
      // The completion code of a level 3 entry without level 4 children.
      for (const auto& child : level4) EXPECT_FALSE(child.starts_with(code.substr(0, 7))) << child;
    } else {
      // Any other ending must appear whole in the level-4 table.
      EXPECT_TRUE(level4.contains(code));
    }
  }
}

TEST(SampleStore, EveryDossierAnswersItsConditionsAndKeepsItsTablesWithinTheLimit) {
  const std::string definitions = Utf8ToCp932(ReadWholeFile(ShippedDataDir() / "CNSTDEF.txt")).bytes;
  // Twice the technology count, so the generator must produce more dossiers than there are sample
  // technologies.
  const int dossiers = static_cast<int>(store::testing::SampleTechnologies().size()) * 2;
  const auto sample = store::testing::GenerateSampleStore(dossiers, definitions);

  std::set<std::string> withConditions;
  const auto& conditions = sample.tables.at("NT_TBL_CONST_CONDITION");
  // Counting distinct values of the first field means a dossier with several condition rows counts
  // once. The equality then asks for as many keyed dossiers as were generated.
  for (const auto& row : conditions.rows) withConditions.insert(row.values.at(0).get<std::string>());
  EXPECT_EQ(withConditions.size(), static_cast<std::size_t>(dossiers));

  const auto& schema = store::SchemaOf("NT_TBL_DESCRIPTION");
  for (const auto& row : sample.tables.at("NT_TBL_DESCRIPTION").rows) {
    for (std::size_t i = 0; i < schema.fields.size(); ++i) {
      // Rows hold their values by position, so the schema supplies each field's index. Only fields
      // whose names end in _TABLE carry table text.
      if (!schema.fields[i].name.ends_with("_TABLE")) continue;
      const auto load = ParseTableText(row.values.at(i).get<std::string>());
      ASSERT_TRUE(load.ok) << schema.fields[i].name;
      // Parsing alone could succeed on a table with no rows, so the grid's largest row index must
      // also be above zero.
      EXPECT_GT(GridExtent(load.table.grid).maxRow, 0) << schema.fields[i].name;
      EXPECT_FALSE(TableTooLong(load.table.grid, load.table.title)) << schema.fields[i].name;
    }
  }
  // Every image row must be matched by exactly as many generated pictures.
  EXPECT_EQ(sample.tables.at("NT_TBL_INFO_IMAGES").rows.size(), sample.pictures.size());
}

}  // namespace
}  // namespace tessaline::testing
