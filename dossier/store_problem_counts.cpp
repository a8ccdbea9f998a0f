/*
 * Opens a separate data module on the program folder for reading, with questions muted. It
 * collects every registration number of NT_TBL_MAIN first, then counts the entries of each
 * dossier's check report. The stop callback is polled before each dossier, and a stop discards the
 * counts gathered so far.
 */
#include "dossier/store_problem_counts.h"

#include "dossier/check_report.h"
#include "store/data_module.h"
#include "store/value_ops.h"

namespace tessaline {

namespace {

// A read-only store asks nobody anything.
class NoQuestions : public MessageService {
 public:
  // Every message is answered with OK and nothing is shown.
  MessageButton Show(const Message&) override { return kOk; }
};

}  // namespace

std::optional<std::map<std::string, int>> CountStoredProblems(const ProgramFolder& folder,
                                                              const std::function<bool()>& stopped) {
  NoQuestions quiet;
  store::TDM1 store(folder, quiet);
  if (!store.OpenForReading()) return std::nullopt;
  std::vector<std::string> numbers;
  const store::Table& main = store.table("NT_TBL_MAIN");
  const int regNo = main.requireField("REG_NO");
  for (const store::RowId id : main.rowIds())
    numbers.emplace_back(store::FieldText(main.value(id, regNo)));
  std::map<std::string, int> counts;
  for (const std::string& number : numbers) {
    if (stopped()) return std::nullopt;
    // A number stored twice keeps one map entry, and its check gives the same count each time.
    counts[number] = static_cast<int>(store::CheckReport(store, number).size());
  }
  return counts;
}

}  // namespace tessaline
