// The code tables shipped beside the program: each file carries the fields its
// table has, codes in the form the dossier fields and filters expect, and
// texts that CP932 can hold within the field size.

#include <charconv>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/cp932_codec.h"
#include "store/schemas.h"
#include "tests/data/shipped_data.h"

namespace tessaline::testing {
namespace {

// How a table's CD column is written. kDigits is fixed-width digit text, kInteger is a decimal
// integer field and kFloat is a float field, as the layout test checks against the schema.
enum class CodeForm { kDigits, kInteger, kFloat };

struct CodeTableCase {
  const char* table;
  const char* titleField;
  CodeForm form;
  // This is 0 and unused for the other two forms.
  std::size_t digits;  // exact width of a kDigits code
};

// The title field's width. It is checked against the schema and against the title's CP932 byte
// count, not its UTF-8 length.
constexpr std::size_t kTitleBytes = 255;

const std::vector<CodeTableCase>& CodeTables() {
  static const std::vector<CodeTableCase> tables = {
      {"PL_STBL_PJT_TYPE", "PJT_TYPE", CodeForm::kFloat, 0},
      {"PL_STBL_CLIENT_MOC", "CLIENT", CodeForm::kDigits, 3},
      {"PL_STBL_CLIENT_KIND", "CLIENT_KIND", CodeForm::kDigits, 1},
      {"NT_STBL_HAC_SAI", "HAC_SAI", CodeForm::kInteger, 0},
      {"NT_STBL_INFO_GRP1", "GRP_TITLE1", CodeForm::kDigits, 2},
      {"NT_STBL_INFO_GRP2", "GRP_TITLE2", CodeForm::kInteger, 0},
      {"NT_STBL_INFO_GRP3", "GRP_TITLE3", CodeForm::kInteger, 0},
      {"NT_STBL_INFO_GRP4", "GRP_TITLE4", CodeForm::kInteger, 0},
      {"NT_STBL_INFO_GRP5", "GRP_TITLE5", CodeForm::kInteger, 0},
      {"NT_STBL_INFO_EV_ORGAN", "EVALUATE_ORGAN", CodeForm::kDigits, 2},
      {"NT_STBL_INFO_GATHER_MOC", "GATHER_MOC", CodeForm::kDigits, 3},
      {"NT_STBL_INFO_TECH_EVAL_RSLT", "TECH_EVAL_RSLT", CodeForm::kDigits, 1},
  };
  return tables;
}

// An empty string counts as not all digits, so every caller rejects empty codes.
bool AllDigits(const std::string& s) { return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos; }

// The numeric value of a code, or nothing when it is not in its table's form.
std::optional<double> CodeValue(const std::string& cd, const CodeTableCase& table) {
  switch (table.form) {
    case CodeForm::kDigits:
      // Leading zeros are allowed here. For example, "012" with width 3 gives 12.0, and the value
      // serves only for the order check.
      if (cd.size() != table.digits || !AllDigits(cd)) return std::nullopt;
      return std::stod(cd);
    case CodeForm::kInteger: {
      // Written as the number in decimal without leading zeros, as the
      // classification and office filters compare it.
      if (!AllDigits(cd) || cd.front() == '0') return std::nullopt;
      std::int64_t value = 0;
      std::from_chars(cd.data(), cd.data() + cd.size(), value);
      // A 10-digit value above 2147483647 fails the value check. Any longer string fails the size
      // check, which also covers from_chars overflowing int64 and leaving value at 0.
      if (cd.size() > 10 || value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
      return static_cast<double>(value);
    }
    case CodeForm::kFloat: {
      double value = 0;
      const auto [end, error] = std::from_chars(cd.data(), cd.data() + cd.size(), value);
      // The whole string must parse and start with a digit, so "-1", "+1" and ".5" are rejected
      // while "1.5" is accepted.
      if (error != std::errc() || end != cd.data() + cd.size() || cd.empty() || !AllDigits(cd.substr(0, 1))) {
        return std::nullopt;
      }
      return value;
    }
  }
  // Reached only if form holds a value outside the three enumerators.
  return std::nullopt;
}

// Precondition: s must be non-empty, because front() and back() are undefined on an empty string.
// The row test checks for an empty title before calling this.
bool HasOuterBlank(const std::string& s) {
  constexpr std::string_view kFullWidthSpace = "\xE3\x80\x80";
  return s.front() == ' ' || s.back() == ' ' || std::string_view(s).starts_with(kFullWidthSpace) ||
         std::string_view(s).ends_with(kFullWidthSpace);
}

TEST(ShippedCodeTables, EveryCodeTableHasItsFileAndThereIsNoOther) {
  std::set<std::string> expected;
  for (const auto& t : CodeTables()) expected.insert(std::string(t.table) + ".tsv");
  std::set<std::string> found;
  // Whole file names are compared, so any extra file in tables/ fails, a backup copy included.
  for (const auto& entry : std::filesystem::directory_iterator(ShippedDataDir() / "tables")) {
    found.insert(entry.path().filename().string());
  }
  EXPECT_EQ(found, expected);
}

TEST(ShippedCodeTables, EachTableHasTheCodeFormAndTitleOfItsLayout) {
  for (const auto& t : CodeTables()) {
    SCOPED_TRACE(t.table);
    const auto& fields = store::SchemaOf(t.table).fields;
    // Every code table must have exactly two fields, with CD first.
    ASSERT_EQ(fields.size(), 2U);
    EXPECT_EQ(fields[0].name, "CD");
    switch (t.form) {
      case CodeForm::kDigits:
        EXPECT_EQ(fields[0].code(), store::TypeCode::kString);
        EXPECT_EQ(fields[0].width(), static_cast<int>(t.digits));
        break;
      case CodeForm::kInteger:
        EXPECT_EQ(fields[0].code(), store::TypeCode::kInteger);
        break;
      case CodeForm::kFloat:
        EXPECT_EQ(fields[0].code(), store::TypeCode::kFloat);
        break;
    }
    EXPECT_EQ(fields[1].name, t.titleField);
    EXPECT_EQ(fields[1].width(), static_cast<int>(kTitleBytes));
  }
}

TEST(ShippedCodeTables, RowsHaveWellFormedUniqueOrderedCodesAndStorableTitles) {
  for (const auto& t : CodeTables()) {
    SCOPED_TRACE(t.table);
    const TsvTable tsv = ReadTsv(ShippedDataDir() / "tables" / (std::string(t.table) + ".tsv"));
    std::vector<std::string> layout;
    for (const auto& field : store::SchemaOf(t.table).fields) layout.push_back(field.name);
    // The header must name the schema's fields in the same order.
    EXPECT_EQ(tsv.header, layout);
    EXPECT_FALSE(tsv.rows.empty());

    std::set<std::string> codes;
    // Holds the last parsable code. A malformed code is left out of the order check, so it is
    // reported once rather than also as an order failure.
    std::optional<double> previous;
    for (std::size_t i = 0; i < tsv.rows.size(); ++i) {
      const auto& row = tsv.rows[i];
      const std::string& raw = tsv.rawLines[i];
      if (row.size() != 2) {
        ADD_FAILURE() << "expected 2 fields: " << raw;
        continue;
      }
      const std::string& cd = row[0];
      const std::string& title = row[1];

      const auto value = CodeValue(cd, t);
      EXPECT_TRUE(value.has_value()) << "code not in its table's form: " << raw;
      // Uniqueness is by text, but order is by numeric value. So "009" must come before "010", and
      // for kFloat, "1" followed by "1.0" passes this check but fails the strict order check.
      EXPECT_TRUE(codes.insert(cd).second) << "code given twice: " << raw;
      if (value && previous) {
        EXPECT_LT(*previous, *value) << "rows not in code order at: " << raw;
      }
      if (value) previous = value;

      if (title.empty()) {
        ADD_FAILURE() << "empty title: " << raw;
        // Skipping the remaining checks here keeps HasOuterBlank from being called on an empty
        // title.
        continue;
      }
      EXPECT_EQ(title.find('\r'), std::string::npos) << raw;
      EXPECT_FALSE(HasOuterBlank(title)) << "title starts or ends with a blank: " << raw;
      const Cp932Encoded encoded = Utf8ToCp932(title);
      EXPECT_TRUE(encoded.ok()) << "no CP932 form for U+" << std::hex << static_cast<unsigned>(encoded.unmappable)
                                << " in: " << raw;
      // The limit counts CP932 bytes. A kana takes three UTF-8 bytes but two in CP932, so 120 kana
      // pass at 240 bytes.
      EXPECT_LE(encoded.bytes.size(), kTitleBytes) << raw;
    }
  }
}

TEST(ShippedCodeTables, ProjectTypesAreTheProgramsBuiltInRows) {
  const TsvTable tsv = ReadTsv(ShippedDataDir() / "tables" / "PL_STBL_PJT_TYPE.tsv");
  const std::vector<std::vector<std::string>> builtIn = {
      {"1", "技術活用パイロット"},
      {"2", "特定技術活用パイロット"},
      {"3", "試験フィールド"},
      {"4", "リサイクルモデル事業"},
      {"5", "一般工事"},
      {"6", "特定試験フィールド"},
      {"9", "その他"},
  };
  // The parsed rows must match exactly, including their order and the gap between codes 6 and 9.
  EXPECT_EQ(tsv.rows, builtIn);
}

}  // namespace
}  // namespace tessaline::testing
