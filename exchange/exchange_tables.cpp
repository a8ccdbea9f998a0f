/*
 * Defines the fixed list of exchanged tables that export, import and verification iterate, and
 * derives the staging file names from it.
 */
#include "exchange/exchange_tables.h"

namespace tessaline::exchange {

const std::vector<ExchangeTable>& ExchangeTables() {
  // Built once on first call and returned by reference; only NT_TBL_COMPARE_DETAIL is keyed by
  // comparison, and NT_TBL_MAIN comes last.
  static const std::vector<ExchangeTable> tables = {
      {"NT_TBL_DETAIL", false, NewKeys::kRegNoOnly, true},
      {"NT_TBL_DETAIL_FREE", false, NewKeys::kRegNoOnly, false},
      {"NT_TBL_DESCRIPTION", false, NewKeys::kRegNoOnly, false},
      {"NT_TBL_PICTURE", false, NewKeys::kRegNoOnly, false},
      {"NT_TBL_COMPANY", false, NewKeys::kContacts, false},
      {"NT_TBL_EVALUATE_RESULT", false, NewKeys::kRegNoOnly, false},
      {"PL_TBL_PROJECT_MOC", false, NewKeys::kRegNoOnly, true},
      {"PL_TBL_PROJECT_PRIVATE", false, NewKeys::kRegNoOnly, true},
      {"NT_TBL_COMPARE_MAIN", false, NewKeys::kComparison, false},
      {"NT_TBL_COMPARE_DETAIL", true, NewKeys::kComparison, false},
      {"NT_TBL_CONST_CONDITION", false, NewKeys::kRegNoOnly, true},
      {"NT_TBL_INFO_IMAGES", false, NewKeys::kPictureRows, false},
      {"NT_TBL_MAIN", false, NewKeys::kRegNoOnly, true},
  };
  return tables;
}

// Appends ".Cds" with that exact case, so NT_TBL_MAIN gives NT_TBL_MAIN.Cds.
std::string StagingFileName(const std::string& table) { return table + ".Cds"; }

const std::vector<std::string>& RequiredStagingFiles() {
  // Computed once by an immediately invoked lambda; twelve of the thirteen tables end up required,
  // since NT_TBL_DETAIL_FREE is left out.
  static const std::vector<std::string> files = [] {
    std::vector<std::string> names;
    for (const ExchangeTable& table : ExchangeTables())
      if (table.name != "NT_TBL_DETAIL_FREE") names.push_back(StagingFileName(table.name));
    return names;
  }();
  return files;
}

}  // namespace tessaline::exchange
