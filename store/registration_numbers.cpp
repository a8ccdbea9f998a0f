/*
 * Finds, formats and parses the numbers that identify dossiers and their rows. HighestStoredRegNo
 * opens each existing file of the RegNoTables list and keeps the maximum of HighestRegNoIn, which
 * reads every REG_NO through IssuedNumberOf. FormatRegNo writes numbers in the form IssuedNumberOf
 * reads. GetMaxID, ComparisonIdOf and PictureTypeOfFile each work on one cursor or one text and
 * share no state.
 */
#include "store/registration_numbers.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>

#include "common/string_helpers.h"
#include "store/cursor.h"
#include "store/store_files.h"
#include "store/table.h"

namespace tessaline::store {

namespace {

bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The number of an issued registration number, or -1.
int IssuedNumberOf(const std::string& regNo) {
  // Only the first ten characters count: "xxk-000123A" gives 123, and any text after the six
  // digits is ignored.
  if (regNo.size() < 10 || !EqualsIgnoringCase(std::string_view(regNo).substr(0, 4), "XXK-")) return -1;
  const std::string_view digits = std::string_view(regNo).substr(4, 6);
  if (!AllDigits(digits)) return -1;
  // Six digits always fit an int, so stoi cannot throw here.
  return std::stoi(std::string(digits));
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

}  // namespace

const std::vector<std::string>& RegNoTables() {
  static const std::vector<std::string> tables = {
      "NT_TBL_MAIN",         "NT_TBL_DETAIL",          "NT_TBL_DETAIL_FREE",     "NT_TBL_DESCRIPTION",
      "NT_TBL_PICTURE",      "NT_TBL_COMPANY",         "NT_TBL_EVALUATE_RESULT", "NT_TBL_CONST_CONDITION",
      "NT_TBL_COMPARE_MAIN", "PL_TBL_PROJECT_PRIVATE", "PL_TBL_PROJECT_MOC",     "NT_TBL_INFO_IMAGES"};
  return tables;
}

int HighestStoredRegNo(const std::filesystem::path& storeFolder) {
  int highest = 0;
  for (const std::string& name : RegNoTables()) {
    const std::filesystem::path file = FindExistingFile(storeFolder, name + ".cds");
    if (file.empty()) continue;
    const auto CdsGetMaxRegNo = Table::Open("CdsGetMaxRegNo", file);
    highest = std::max(highest, HighestRegNoIn(*CdsGetMaxRegNo));
  }
  return highest;
}

int HighestRegNoIn(const Table& table) {
  const int regNo = table.fieldIndex("REG_NO");
  if (regNo < 0) return 0;
  int highest = 0;
  for (const RowId id : table.rowIds())
    highest = std::max(highest, IssuedNumberOf(std::string(table.value(id, regNo).bytes())));
  return highest;
}

std::string FormatRegNo(int number) {
  char text[32];
  // Numbers above 999999 are not cut: 1234567 gives "XXK-1234567".
  std::snprintf(text, sizeof text, "XXK-%06d", number);
  return text;
}

std::string GetMaxID(const Cursor& cursor, int position) {
  std::int64_t largest = 0;
  for (int p = 0; p < cursor.rowCount(); ++p) {
    // position counts from 1, the cursor's columns from 0.
    const Value value = cursor.valueAt(p, position - 1);
    double number = 0;
    if (value.isEmpty() || !value.asNumber(number)) continue;
    // Fractions are cut toward zero, and negatives never lower the starting 0: values 4.9 and -3
    // give "5".
    largest = std::max(largest, static_cast<std::int64_t>(number));
  }
  return std::to_string(largest + 1);
}

std::optional<std::int64_t> ComparisonIdOf(std::string_view regNo) {
  const std::string_view trimmed = Trimmed(regNo);
  if (trimmed.size() < 5) return std::nullopt;
  const std::string_view digits = trimmed.substr(4);
  // At most 18 digits stays below the int64 limit, so stoll cannot throw. The first four
  // characters are not checked: "  XXK-000042 " gives 42.
  if (!AllDigits(digits) || digits.size() > 18) return std::nullopt;
  return std::stoll(std::string(digits));
}

std::string PictureTypeOfFile(std::string_view fileName) {
  static constexpr std::array<std::string_view, 10> kShort = {"TH-", "KT-", "HR-", "CB-", "KK-",
                                                              "CG-", "SK-", "QS-", "XX-", "HK-"};
  static constexpr std::array<std::string_view, 10> kLong = {"THK-", "KTK-", "HRK-", "CBK-", "KKK-",
                                                             "CGK-", "SKK-", "QSK-", "XXK-", "HKK-"};
  auto startsWithAny = [&](const auto& prefixes) {
    return std::any_of(prefixes.begin(), prefixes.end(),
                       [&](std::string_view prefix) { return fileName.substr(0, prefix.size()) == prefix; });
  };
  if (!startsWithAny(kShort) && !startsWithAny(kLong)) return {};
  const std::size_t dot = fileName.find('.');
  // The slot letter is the character just before the first dot; a name without a dot gives empty.
  if (dot == std::string_view::npos || dot == 0) return {};
  return std::string(1, fileName[dot - 1]);
}

}  // namespace tessaline::store
