/*
 * Holds the fixed control names of the five text tables, looks them up by field name, and clamps a
 * heading count for display.
 */
#include "dossier/text_table_names.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

namespace tessaline {

namespace {

// TextTableNamesList returns these entries in this order, so reordering them changes the order of
// saving.
constexpr TextTableNames kTables[] = {
    {"SUMMARY_TABLE", "SUMMARY_TABLE_TITLE", "SUMMARY_TABLE_MEMO", "eTCntSUMMARYcol", "udSUMMARY_TABLE_Col",
     "eTCntSUMMARYrow", "udSUMMARY_TABLE_Row", "概要の表で入力文字数が2000文字を超えています。", "SummaryTable"},
    {"FEATURE_TABLE", "FEATURE_TABLE_TITLE", "FEATURE_TABLE_MEMO", "eTCntFEATUREcol", "udTCntFEATUREcol",
     "eTCntFEATURErow", "udTCntFEATURErow", "特徴の表で入力文字数が2000文字を超えています。", "NoveltyTable"},
    {"CNST_METHOD_TABLE", "CNST_METHOD_TABLE_TITLE", "CNST_METHOD_TABLE_MEMO", "eTCntCNST_METHODcol",
     "udTCntCNST_METHODcol", "eTCntCNST_METHODrow", "udTCntCNST_METHODrow",
     "施工方法の表で入力文字数が2000文字を超えています。", "MethodTable"},
    {"CNST_COST_TABLE", "CNST_COST_TABLE_TITLE", "CNST_COST_TABLE_MEMO", "eTCntCNST_COSTcol", "udTCntCNST_COSTcol",
     "eTCntCNST_COSTrow", "udTCntCNST_COSTrow", "施工単価の表で入力文字数が2000文字を超えています。", "UnitCostTable"},
    {"TEST_TABLE", "TEST_TABLE_TITLE", "TEST_TABLE_MEMO", "eTCntTEST_TITLEScol", "udTCntTESTcol",
     "eTCntTEST_TITLESrow", "udTCntTESTrow", "実験等実施状況の表で入力文字数が2000文字を超えています。", "TestsTable"},
};

}  // namespace

std::span<const TextTableNames> TextTableNamesList() { return kTables; }

// Linear search by exact field name; there is no case folding.
const TextTableNames& TextTableNamed(std::string_view field) {
  const auto found =
      std::find_if(std::begin(kTables), std::end(kTables), [field](const auto& names) { return field == names.field; });
  if (found == std::end(kTables)) throw std::out_of_range("no text table " + std::string(field));
  return *found;
}

// Only whole numbers above kMaxHeadingCount are changed: "7" gives "3" and "2" stays "2", while
// "-1", "x", "+5" or " 5" come back unchanged, because from_chars reads no leading blank or plus.
std::string HeadingCountText(std::string_view text) {
  if (text.empty()) return "0";
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  const bool whole = error == std::errc() && end == text.data() + text.size();
  if (whole && value > kMaxHeadingCount) return std::to_string(kMaxHeadingCount);
  return std::string(text);
}

}  // namespace tessaline
