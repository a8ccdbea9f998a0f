// The dossier list of a 5,000-dossier store: reading it (the columns and the
// sort keys), each keystroke's search and each sort, against one pass over
// the titles measured in the same run (what any list must at least do).
// The aim: a keystroke's search and a sort within one frame (16 ms).
#include <filesystem>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "dossier/classification_names.h"
#include "dossier/dossier_list.h"
#include "dossier/testing/store_generator.h"
#include "store/value_ops.h"

namespace {

using namespace tessaline;

struct ListedStore {
  std::shared_ptr<store::Table> main;
  std::shared_ptr<store::Table> detail;
  std::shared_ptr<store::Table> codes;
  std::vector<ListedDossier> listed;
  ListedStore() {
    const auto folder =
        std::filesystem::temp_directory_path() / ("tessaline-bench-list-" + std::to_string(::getpid()));
    store::testing::WriteStore(folder, 5000);
    main = store::Table::Open("NT_TBL_MAIN", folder / "NT_TBL_MAIN.cds");
    detail = store::Table::Open("NT_TBL_DETAIL", folder / "NT_TBL_DETAIL.cds");
    codes = std::make_shared<store::Table>(ClassificationCodeTable(1),
                                           store::SchemaOf(ClassificationCodeTable(1)).fields);
    listed = ListDossiers(*main, *detail, *codes);
    std::filesystem::remove_all(folder);
  }
};

ListedStore& Store() {
  static ListedStore store;
  return store;
}

// The reference: one pass over the titles, touching each byte.
void BM_OnePassOverTheTitles(benchmark::State& state) {
  const store::Table& main = *Store().main;
  const int title = main.requireField("TECH_TITLE");
  for (auto _ : state) {
    std::size_t bytes = 0;
    for (const store::RowId id : main.rowIds())
      for (const char c : store::FieldText(main.value(id, title)))
        bytes += static_cast<unsigned char>(c);
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK(BM_OnePassOverTheTitles)->Unit(benchmark::kMicrosecond);

// What the list costs at start: its texts only.
void BM_ReadTheList(benchmark::State& state) {
  const ListedStore& s = Store();
  for (auto _ : state) benchmark::DoNotOptimize(ListDossiers(*s.main, *s.detail, *s.codes).size());
}
BENCHMARK(BM_ReadTheList)->Unit(benchmark::kMillisecond);

// The first search and the first sort by a column make what they need.
void BM_PrepareSearch(benchmark::State& state) {
  const ListedStore& s = Store();
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<ListedDossier> listed = ListDossiers(*s.main, *s.detail, *s.codes);
    state.ResumeTiming();
    PrepareSearch(listed);
  }
}
BENCHMARK(BM_PrepareSearch)->Unit(benchmark::kMillisecond);

void BM_PrepareTitleSortKeys(benchmark::State& state) {
  const ListedStore& s = Store();
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<ListedDossier> listed = ListDossiers(*s.main, *s.detail, *s.codes);
    state.ResumeTiming();
    PrepareSortKeys(listed, ListColumn::kTitle);
  }
}
BENCHMARK(BM_PrepareTitleSortKeys)->Unit(benchmark::kMillisecond);

// The list after one keystroke of a search typed in hiragana: the search
// as it stands after the N-th character.
void BM_SearchAtAKeystroke(benchmark::State& state) {
  ListedStore& s = Store();
  const char* typed[] = {"こ", "こん", "こんく", "こんくり", "こんくりー", "こんくりーと"};
  const char* search = typed[state.range(0) - 1];
  std::size_t found = 0;
  for (auto _ : state) found = FindAndSort(s.listed, DossierSearch(search), ListColumn::kRegNo, false).size();
  state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(BM_SearchAtAKeystroke)->DenseRange(1, 6)->Unit(benchmark::kMillisecond);

void BM_SortByEachColumn(benchmark::State& state) {
  ListedStore& s = Store();
  const auto column = static_cast<ListColumn>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(FindAndSort(s.listed, DossierSearch(""), column, true).size());
}
BENCHMARK(BM_SortByEachColumn)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
