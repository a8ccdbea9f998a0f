#include "exchange/staging_check.h"

#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/string_helpers.h"
#include "exchange/exchange_messages.h"
#include "exchange/exchange_tables.h"
#include "store/store_files.h"
#include "store/table.h"
#include "store/value_ops.h"

namespace tessaline::exchange {

namespace fs = std::filesystem;

namespace {

// The texts of `field` in every row of `table`; nothing when it has no such field.
std::optional<std::vector<std::string>> KeysOf(const store::Table& table, const char* field, bool asNumber) {
  const int index = table.fieldIndex(field);
  if (index < 0) return std::nullopt;
  std::vector<std::string> keys;
  for (const store::RowId id : table.rowIds()) {
    const store::Value value = table.value(id, index);
    keys.push_back(asNumber ? store::ValueKey(value) : std::string(TrimBlanks(store::FieldText(value))));
  }
  return keys;
}

// The staged tables, read, when they hold exactly one dossier: one main
// row, and no row of another registration number (or, for the cost lines,
// of another comparison) in the other tables. Import gives all staged rows
// the new number, so rows of a second dossier would merge into the first.
// Nothing when a table is damaged or the tables hold other than one dossier.
std::optional<std::map<std::string, std::shared_ptr<store::Table>>> OneDossier(const fs::path& folder) {
  std::map<std::string, std::shared_ptr<store::Table>> staged;
  try {
    for (const ExchangeTable& exchanged : ExchangeTables()) {
      const fs::path file = store::FindExistingFile(folder, StagingFileName(exchanged.name));
      if (!file.empty()) staged[exchanged.name] = store::Table::Open(exchanged.name, file);
    }
  } catch (const std::exception&) {
    return std::nullopt;  // no table file at all, or a damaged one
  }
  const std::optional<std::vector<std::string>> regNos = KeysOf(*staged.at("NT_TBL_MAIN"), "REG_NO", false);
  const std::optional<std::vector<std::string>> comparisons = KeysOf(*staged.at("NT_TBL_COMPARE_MAIN"), "REC_ID", true);
  if (!regNos || regNos->size() != 1 || !comparisons) return std::nullopt;
  const std::set<std::string> comparisonOfDossier(comparisons->begin(), comparisons->end());
  for (const ExchangeTable& exchanged : ExchangeTables()) {
    if (!staged.contains(exchanged.name)) continue;
    const auto keys = KeysOf(*staged.at(exchanged.name), exchanged.keyedByComparison ? "REC_ID" : "REG_NO",
                             exchanged.keyedByComparison);
    if (!keys) return std::nullopt;
    for (const std::string& key : *keys)
      if (exchanged.keyedByComparison ? !comparisonOfDossier.contains(key) : key != regNos->front())
        return std::nullopt;
  }
  return staged;
}

}  // namespace

StagedTables OpenStagingFolder(const fs::path& folder) {
  bool complete = true;
  for (const std::string& file : RequiredStagingFiles())
    complete = complete && !store::FindExistingFile(folder, file).empty();
  if (!complete) {
    if (!store::FindExistingFile(folder, "NewTech.nt6").empty()) return {message::kOlderArchive, {}};
    return {message::kNotOurData, {}};
  }
  auto tables = OneDossier(folder);
  if (!tables) return {message::kNotOurData, {}};
  return {{}, std::move(*tables)};
}

std::string CheckStagingFolder(const fs::path& folder) { return OpenStagingFolder(folder).problem; }

}  // namespace tessaline::exchange
