// A store of 5,000 dossiers: opening all thirteen dossier tables, moving
// the main cursor through every dossier with every detail view linked, and
// closing. Moving the master costs an index look-up per linked view, not a
// pass over the tables.
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "dossier/testing/store_generator.h"
#include "store/cursor.h"
#include "store/schemas.h"

namespace {

using namespace tessaline::store;

const std::filesystem::path& StoreFolder() {
  // Generated once per process on first use and shared by every benchmark below; the process id
  // keeps concurrent runs apart.
  static const std::filesystem::path folder = [] {
    auto path = std::filesystem::temp_directory_path() / ("tessaline-bench-store-" + std::to_string(::getpid()));
    testing::WriteStore(path, 5000);
    return path;
  }();
  return folder;
}

// Cursors are held through unique_ptr so their addresses stay put as the vector grows; the master
// links made below refer to them.
struct OpenStore {
  std::map<std::string, std::shared_ptr<Table>> tables;
  std::vector<std::unique_ptr<Cursor>> cursors;
  Cursor* main = nullptr;

  explicit OpenStore(const std::filesystem::path& folder) {
    for (const TableSchema& schema : DossierTableSchemas())
      tables[schema.name] = Table::Open(schema.name, folder / (schema.name + ".cds"));
    // The main cursor is made first, ordered by REG_NO, because every detail cursor links to it.
    main = add("NT_TBL_MAIN");
    main->setOrder({{"REG_NO"}});
    Cursor* compareMain = nullptr;
    for (const TableSchema& schema : DossierTableSchemas()) {
      // The cost lines link to the compare main cursor, not to main, so they are added after this
      // loop, once that cursor has been found.
      if (schema.name == "NT_TBL_MAIN" || schema.name == "NT_TBL_COMPARE_DETAIL") continue;
      Cursor* detail = add(schema.name);
      detail->setMasterLink(*main, {"REG_NO"}, {"REG_NO"});
      if (schema.name == "NT_TBL_COMPARE_MAIN") compareMain = detail;
    }
    Cursor* costs = add("NT_TBL_COMPARE_DETAIL");
    costs->setMasterLink(*compareMain, {"REC_ID"}, {"REC_ID"});
    // One more cursor per view, filtered, linked by the view's field to main or to the compare
    // main cursor, and ordered.
    for (const ViewDefinition& view : ViewDefinitions()) {
      Cursor* cursor = add(view.base);
      cursor->setFilter(view.filter);
      cursor->setMasterLink(view.master == "NT_TBL_MAIN" ? *main : *compareMain, {view.linkField}, {view.linkField});
      cursor->setOrder({{view.order}});
    }
  }
  Cursor* add(const std::string& table) {
    // tables.at throws std::out_of_range for a table name that was not opened above.
    cursors.push_back(std::make_unique<Cursor>(tables.at(table)));
    return cursors.back().get();
  }
};

void BM_OpenStore(benchmark::State& state) {
  const auto& folder = StoreFolder();
  for (auto _ : state) {
    // Building and destroying the store both fall inside the timed loop.
    OpenStore store(folder);
    benchmark::DoNotOptimize(store.main->rowCount());
  }
}
BENCHMARK(BM_OpenStore)->Unit(benchmark::kMillisecond);

void BM_MoveMasterThroughAllDossiers(benchmark::State& state) {
  OpenStore store(StoreFolder());
  std::int64_t moves = 0;
  std::int64_t shown = 0;
  for (auto _ : state) {
    for (store.main->first(); !store.main->eof(); store.main->next()) {
      // Reading every cursor's row count makes each linked view follow the move.
      for (const auto& cursor : store.cursors) shown += cursor->rowCount();
      ++moves;
    }
  }
  benchmark::DoNotOptimize(shown);
  state.counters["us_per_move"] =
      benchmark::Counter(static_cast<double>(moves), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["moves"] = static_cast<double>(moves);
}
BENCHMARK(BM_MoveMasterThroughAllDossiers)->Unit(benchmark::kMillisecond);

void BM_CloseStoreAfterOneEdit(benchmark::State& state) {
  const auto& folder = StoreFolder();
  for (auto _ : state) {
    // Opening the store and the edit are left out of the timing, so only closing is measured.
    state.PauseTiming();
    OpenStore store(folder);
    store.main->setValue("TECH_TITLE", "x");
    store.main->post();
    state.ResumeTiming();
    for (auto& [name, table] : store.tables) table->close();  // writes NT_TBL_MAIN only
  }
}
BENCHMARK(BM_CloseStoreAfterOneEdit)->Unit(benchmark::kMillisecond);

}  // namespace
