/*
 * Collects hand-picked rows per table, writes each table as a store file in a fresh program
 * folder, then opens the store with the main cursor on kRegNo so pages can be built from it. Call
 * Rows or Row first, then Open, then Build.
 */
#include "tests/preview/preview_store.h"

#include "preview/page_generator.h"
#include "store/schemas.h"

namespace tessaline::test {

PreviewStore& PreviewStore::Rows(const std::string& table, std::vector<Fields> rows) {
  // A table counts as a dossier table when REG_NO is its first or second field; the size check
  // keeps the index 1 lookup in range.
  const bool dossierTable =
      store::SchemaOf(table).fields.size() > 1 &&
      (store::SchemaOf(table).fields[0].name == "REG_NO" || store::SchemaOf(table).fields[1].name == "REG_NO");
  for (Fields& fields : rows) {
    if (dossierTable) fields.emplace_back("REG_NO", kRegNo);
    rows_[table].push_back(std::move(fields));
  }
  return *this;
}

bool PreviewStore::Open() {
  // A store without a main row would leave locate nothing to find, so an empty main row is added
  // unless one was given.
  if (!rows_.contains("NT_TBL_MAIN")) Row("NT_TBL_MAIN", {});
  for (const auto& [table, rows] : rows_) store::testing::WriteTable(disk_.store(table + ".cds"), table, rows);
  // The && stops locate from running on a store that did not open; both steps must succeed for
  // true.
  return dm_.DataModuleCreate() == store::StartResult::kOpened && dm_.main().locate({"REG_NO"}, {store::Value(kRegNo)});
}

std::string PreviewStore::Build(const std::string& templateText) {
  return preview::BuildPage(templateText, dm_, shown, disk_.folder());
}

}  // namespace tessaline::test
