#include "store/manage_version.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <system_error>

#include "common/atomic_file.h"
#include "common/number_text.h"
#include "common/platform.h"
#include "common/string_helpers.h"
#include "store/copy_rows.h"
#include "store/file_batch.h"
#include "store/store_files.h"
#include "store/value_ops.h"

namespace tessaline::store {

namespace fs = std::filesystem;

namespace {

constexpr const char* kTitle = "Tessaline";
constexpr const char* kNewerData = "このデータを取り込めません。\r\nTessalineのバージョンアップを行って下さい。";
constexpr const char* kStepFailed =
    "データファイルのバージョンアップに失敗しました。\r\nデータの取り込みをもう一度やり直して下さい。";
constexpr const char* kStepDone =
    "このデータは古いバージョンのデータです。\r\nデータのバージョンアップを行います。\r\n"
    "バージョンアップの内容はヘルプを参照して下さい。";

constexpr std::array<std::string_view, 6> kOlderVersions = {"7000", "7100", "7200", "7300", "7400", "7500"};
constexpr double kOldestVersion = 7000;
constexpr double kNewestVersion = 7800;

std::string TableFileName(std::string_view table) { return std::string(table) + ".cds"; }

fs::path RequireTableFile(const fs::path& folder, std::string_view table) {
  // Table files travel between systems that spell the extension differently.
  fs::path path = FindExistingFile(folder, TableFileName(table));
  if (path.empty()) throw FileError((folder / TableFileName(table)).string() + ": no such table file");
  return path;
}

std::optional<Value> FirstRowValue(const fs::path& folder, std::string_view field) {
  const auto main = Table::Open("NT_TBL_MAIN", RequireTableFile(folder, "NT_TBL_MAIN"));
  const int index = main->fieldIndex(field);
  const auto ids = main->rowIds();
  if (index < 0 || ids.empty()) return std::nullopt;
  return main->row(ids.front())[static_cast<std::size_t>(index)];
}

void ShowMessage(MessageService& messages, MessageIcon icon, const char* text) {
  messages.Show(Message{kTitle, text, icon, kOk, kNoButton});
}

// One run of the upgrade chain over a working copy of the dossier's table
// files. Each operation reports failure instead of throwing, so that the
// chain can go on and report every step.
class UpgradeRun {
 public:
  UpgradeRun(fs::path work, fs::path templates) : work_(std::move(work)), templates_(std::move(templates)) {}

  bool Step(int step) {
    switch (step) {
      case 1:
        return SameFieldCounts({"NT_TBL_DETAIL", "NT_TBL_COMPANY"}) || MigrateAll({"NT_TBL_DETAIL", "NT_TBL_COMPANY"});
      case 2:
        return LayoutIsCurrent() || MigrateAll({"NT_TBL_MAIN", "NT_TBL_DETAIL", "NT_TBL_COMPANY"});
      case 3:
        return AddDetailFree() && (LayoutIsCurrent() || MigrateAll({"NT_TBL_MAIN", "NT_TBL_DETAIL", "NT_TBL_COMPANY"}));
      case 4:
        return AddDetailFree() && (LayoutIsCurrent() || Migrate("NT_TBL_MAIN"));
      case 5:
        return AddDetailFree() && (LayoutIsCurrent() || (Migrate("NT_TBL_DETAIL") && AddDetailFree()));
      case 6:
        return AddDetailFree() &&
               (LayoutIsCurrent() || MigrateAll({"NT_TBL_DETAIL", "NT_TBL_DESCRIPTION", "NT_TBL_PICTURE"}));
      default:
        return AddDetailFree();
    }
  }

 private:
  // The data already has the current layout when these tables have as
  // many fields as the templates, which have the store's layout.
  bool LayoutIsCurrent() { return SameFieldCounts({"NT_TBL_MAIN", "NT_TBL_DETAIL", "NT_TBL_COMPANY"}); }

  bool SameFieldCounts(std::initializer_list<std::string_view> tables) {
    try {
      for (const std::string_view table : tables) {
        const std::string name(table);
        if (Table::Open(name, RequireTableFile(work_, table))->fieldCount() !=
            Table::Open(name, RequireTableFile(templates_, table))->fieldCount()) {
          return false;
        }
      }
      return true;
    } catch (const std::exception&) {
      return false;  // the migration that follows reports it
    }
  }

  bool MigrateAll(std::initializer_list<std::string_view> tables) {
    return std::ranges::all_of(tables, [this](std::string_view table) { return Migrate(table); });
  }

  // Rows copied by position into an empty copy of the template, which then
  // takes the table file's place.
  bool Migrate(std::string_view table) {
    const fs::path copy = work_ / ("Z" + TableFileName(table));
    try {
      const std::string name(table);
      const fs::path staged = RequireTableFile(work_, table);
      fs::copy_file(RequireTableFile(templates_, table), copy, fs::copy_options::overwrite_existing);
      const auto source = Table::Open(name, staged);
      const auto target = Table::Open(name, copy);
      CopyRowsByPosition(*source, *target);
      target->save();
      // Replaced in one step: a crash leaves the old table or the migrated one.
      std::error_code ec;
      platform::CommitFile(copy, staged, ec);
      if (ec) throw fs::filesystem_error("cannot replace", copy, staged, ec);
      return true;
    } catch (const std::exception&) {
      std::error_code ignored;
      fs::remove(copy, ignored);
      return false;
    }
  }

  // NT_TBL_DETAIL_FREE as the empty template: older data has none.
  bool AddDetailFree() {
    try {
      const fs::path from = RequireTableFile(templates_, "NT_TBL_DETAIL_FREE");
      fs::path to = FindExistingFile(work_, TableFileName("NT_TBL_DETAIL_FREE"));
      if (to.empty()) to = work_ / from.filename();
      fs::copy_file(from, to, fs::copy_options::overwrite_existing);
      return true;
    } catch (const std::exception&) {
      return false;
    }
  }

  fs::path work_;
  fs::path templates_;
};

// A scratch folder inside the dossier's folder, removed when done.
class WorkCopy {
 public:
  explicit WorkCopy(const fs::path& folder) : path_(folder / ".upgrade") {
    fs::remove_all(path_);
    fs::create_directory(path_);
    try {
      for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file() && EqualsIgnoringCase(entry.path().extension().string(), ".cds"))
          fs::copy_file(entry.path(), path_ / entry.path().filename());
      }
    } catch (...) {
      std::error_code ignored;
      fs::remove_all(path_, ignored);
      throw;
    }
  }
  WorkCopy(const WorkCopy&) = delete;
  WorkCopy& operator=(const WorkCopy&) = delete;
  ~WorkCopy() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

  // Puts every file that changed back into `folder`, all of them or none.
  void CommitTo(const fs::path& folder) const {
    std::vector<FileContents> changed;
    for (const auto& entry : fs::directory_iterator(path_)) {
      const fs::path target = folder / entry.path().filename();
      std::string bytes = ReadWholeFile(entry.path());
      if (fs::exists(target) && ReadWholeFile(target) == bytes) continue;
      changed.push_back({target, std::move(bytes)});
    }
    WriteFilesTogether(changed);
  }

 private:
  fs::path path_;
};

// The steps for a version, or nothing when the data cannot be taken.
std::optional<std::vector<int>> StepsFor(std::string version) {
  if (version.empty()) version = kOlderVersions.front();
  const auto listed = std::ranges::find(kOlderVersions, version);
  if (listed != kOlderVersions.end()) {
    std::vector<int> steps;
    // 7000 starts with the first step, 7100 with the second and so on; the
    // second to sixth steps run for every version before theirs.
    const int first = static_cast<int>(listed - kOlderVersions.begin()) + 1;
    if (first == 1) steps.push_back(1);
    for (int step = std::max(first, 2); step <= 6; ++step) steps.push_back(step);
    return steps;
  }
  // An unlisted version is taken only when it reads as a number this
  // program knows; a text that is no version at all is never guessed at.
  const auto number = ParseNumber(version);
  if (!number || !(*number <= kNewestVersion)) return std::nullopt;
  return std::vector<int>{7};
}

}  // namespace

void StampVersion(Cursor& main) {
  main.edit();
  main.setValue("REG_VERSION", Value(std::string(kCurrentDataVersion)));
  main.post();
  main.edit();
  main.setValue("DATA_TYPE_CODE", Value("1"));
  main.post();
}

std::string DataVersionOf(const fs::path& folder) {
  const auto value = FirstRowValue(folder, "REG_VERSION");
  if (!value) return {};
  std::string text(TrimBlanks(FieldText(*value)));
  const auto number = ParseNumber(text);
  if (number && *number < kOldestVersion) return {};
  return text;
}

bool IsCurrentVersion(const fs::path& folder) { return DataVersionOf(folder) == kCurrentDataVersion; }

bool UpgradeData(const ProgramFolder& program, const fs::path& folder, MessageService& messages) {
  std::string version;
  try {
    version = DataVersionOf(folder);
  } catch (const std::exception&) {
    ShowMessage(messages, MessageIcon::Error, kStepFailed);
    return false;
  }
  if (version == kCurrentDataVersion) return true;

  const auto steps = StepsFor(version);
  if (!steps) {
    ShowMessage(messages, MessageIcon::Error, kNewerData);
    return false;
  }

  // Copying, stepping and committing may fail on the file system; the
  // folder's files then stay exactly as they were.
  try {
    const WorkCopy work(folder);
    UpgradeRun run(work.path(), program.Templates());
    // One import, one message: the steps are one upgrade to the user.
    bool ok = true;
    for (const int step : *steps) {
      ok = run.Step(step) && ok;
      if (step == 1 && !ok) break;  // a failed first step ends the chain
    }
    if (ok) work.CommitTo(folder);
    ShowMessage(messages, ok ? MessageIcon::Warning : MessageIcon::Error, ok ? kStepDone : kStepFailed);
    return ok;
  } catch (const std::exception&) {
    ShowMessage(messages, MessageIcon::Error, kStepFailed);
    return false;
  }
}

std::string EditionOf(const fs::path& folder) {
  const auto value = FirstRowValue(folder, "REG_NO");
  const std::string regNo = value ? FieldText(*value) : std::string();
  const bool thisEdition = regNo.size() >= 3 && std::toupper(static_cast<unsigned char>(regNo[2])) == 'K';
  return thisEdition ? "kw" : "ks";
}

void ClearForOtherEdition(Table& staged) {
  std::string_view name = staged.name();
  if (name.starts_with("CdsTemp")) name.remove_prefix(7);

  const auto setFields = [&staged](std::initializer_list<const char*> fields, const Value& value) {
    std::vector<int> indexes;
    for (const char* field : fields) indexes.push_back(staged.requireField(field));
    for (const RowId id : staged.rowIds()) {
      Row row = staged.row(id);
      for (const int index : indexes) row[static_cast<std::size_t>(index)] = value;
      staged.updateRow(id, std::move(row));
    }
  };

  if (name == "NT_TBL_DETAIL") {
    setFields(
        {"EVALUATE_MOC_NO", "EVALUATE_MOC_DATE", "EVALUATE_PRIVATE_NO", "EVALUATE_PRIVATE_DATE", "EVALUATE_ORGAN_CODE"},
        Value());
    setFields({"RESULTS_MOC", "RESULTS_TECH_USE", "RESULTS_SPE_TECH", "RESULTS_TEST", "RESULTS_RECYCLE",
               "RESULTS_PUBLIC", "RESULTS_PRIVATE"},
              Value(0.0));
  } else if (name == "NT_TBL_MAIN") {
    setFields({"LEVEL1_COMBO", "LEVEL2_COMBO", "LEVEL3_COMBO", "LEVEL4_COMBO"}, Value());
  } else if (name == "PL_TBL_PROJECT_MOC" || name == "PL_TBL_PROJECT_PRIVATE" || name == "NT_TBL_CONST_CONDITION") {
    if (staged.rowCount() == 0) return;
    staged.removeAllRows();
    staged.save();
  }
}

}  // namespace tessaline::store
