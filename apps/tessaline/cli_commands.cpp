#include "apps/tessaline/cli_commands.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <system_error>
#include <vector>

#include <QGuiApplication>
#include <QTextDocument>

#include "apps/tessaline/console_messages.h"
#include "apps/tessaline/verify_report.h"
#include "common/atomic_file.h"
#include "common/cp932_codec.h"
#include "common/program_folder.h"
#include "common/program_home.h"
#include "common/program_lock.h"
#include "dossier/check_report.h"
#include "dossier/check_required.h"
#include "dossier/classification_names.h"
#include "dossier/dossier_list.h"
#include "dossier/field_captions.h"
#include "dossier/stored_dossier_model.h"
#include "exchange/archive_verification.h"
#include "exchange/export_dossier.h"
#include "exchange/import_dossier.h"
#include "mainwindow/page_pdf.h"
#include "preview/page_generator.h"
#include "store/data_module.h"
#include "store/value_ops.h"

namespace tessaline::cli {

namespace fs = std::filesystem;

namespace {

// The first line of the data-entry program's question for a table that
// cannot be read.
constexpr const char* kDamagedStore = "データファイルが壊れている可能性があります。";

struct Context {
  ProgramFolder folder;
  std::vector<std::string> arguments;  // after the command's name
  std::ostream& out;
  std::ostream& err;
  bool answerYes = false;
  std::map<std::string, std::string> options;  // the command's own options and their values
};

struct Command {
  const char* name;
  const char* usage;          // arguments, for --help
  const char* description;    // UTF-8
  std::size_t minArguments;
  std::size_t maxArguments;   // SIZE_MAX: any number
  bool writes;                // takes the program folder's lock
  std::function<int(Context&)> run;
  std::vector<std::string> options = {};  // options of its own, each with a value
};

int BadCommandLine(std::ostream& err, const std::string& why) {
  err << "tessaline: " << why << " (tessaline --help)\n";
  return kBadCommandLine;
}

// Opens the store as the data-entry program does; null (told why) when it cannot.
std::unique_ptr<store::TDM1> OpenStore(Context& c, ConsoleMessages& messages) {
  auto dm = std::make_unique<store::TDM1>(c.folder, messages);
  const store::StartResult started = dm->DataModuleCreate();
  if (started == store::StartResult::kOpened || started == store::StartResult::kRestored) return dm;
  c.err << "tessaline: " << dm->failureDetail() << '\n';
  return nullptr;
}

// Opens the store for a command that only reads: it runs without the lock,
// beside the data-entry program, so it changes nothing in the folder (no
// clean-up, pending files, backup or restore). A table that cannot be read
// is told; the data-entry program offers the restore from the backup.
std::unique_ptr<store::TDM1> OpenStoreForReading(Context& c, ConsoleMessages& messages) {
  auto dm = std::make_unique<store::TDM1>(c.folder, messages);
  if (dm->OpenForReading()) return dm;
  c.err << "tessaline: " << kDamagedStore << '\n' << "tessaline: " << dm->failureDetail() << '\n';
  return nullptr;
}

// The dossiers, one a line: number and title, or with --tsv every column
// of the window's list under a header line. --search narrows them as the
// window's search box does, --sort orders them by a column (--desc the
// other way round); by default they go in the order of the numbers.
int List(Context& c) {
  const auto option = [&](const char* name) { return c.options.contains(name) ? c.options.at(name) : std::string(); };
  const std::optional<ListColumn> column =
      c.options.contains("--sort") ? ListColumnNamed(option("--sort")) : std::optional(ListColumn::kRegNo);
  if (!column) return BadCommandLine(c.err, "--sort takes regno, title, class, year, entry, state or saved");
  const bool everyColumn = c.options.contains("--tsv");
  ConsoleMessages messages(c.err, c.answerYes);
  const auto dm = OpenStoreForReading(c, messages);
  if (!dm) return kReportedError;
  std::vector<ListedDossier> dossiers =
      ListDossiers(dm->table("NT_TBL_MAIN"), dm->table("NT_TBL_DETAIL"), dm->table(ClassificationCodeTable(1)),
                   store::ReadSaveDates(dm->folder().Store()));
  if (everyColumn || *column == ListColumn::kProblems) {
    for (ListedDossier& dossier : dossiers)
      SetProblemCount(dossier, static_cast<int>(store::CheckReport(*dm, dossier.Shown(ListColumn::kRegNo)).size()));
  }
  const std::vector<std::size_t> shown =
      FindAndSort(dossiers, DossierSearch(option("--search")), *column, c.options.contains("--desc"));
  const std::size_t columns = everyColumn ? kListColumnCount : 2;
  if (everyColumn) {
    for (std::size_t i = 0; i < columns; ++i)
      c.out << (i > 0 ? "\t" : "") << ListColumnTitle(static_cast<ListColumn>(i));
    c.out << '\n';
  }
  for (const std::size_t d : shown) {
    for (std::size_t i = 0; i < columns; ++i)
      c.out << (i > 0 ? "\t" : "") << Cp932ToUtf8(dossiers[d].shown[i]);
    c.out << '\n';
  }
  return kSuccess;
}

// Writes what the command changed; false (told why) when a table failed.
bool CloseStore(Context& c, store::TDM1& dm) {
  dm.CloseTables();
  const std::vector<std::string> failures = dm.TakeWriteFailures();
  for (const std::string& failure : failures) c.err << "tessaline: not written: " << failure << '\n';
  return failures.empty();
}

int Export(Context& c) {
  ConsoleMessages messages(c.err, c.answerYes);
  const auto dm = OpenStore(c, messages);
  if (!dm) return kReportedError;
  const std::string regNo = c.arguments[0];
  if (!dm->main().locate({"REG_NO"}, {store::Value(regNo)})) {
    c.err << "tessaline: " << regNo << ": no such dossier\n";
    return kReportedError;
  }
  fs::path target = c.arguments[1];
  if (target.extension().empty()) target += ".lzh";
  // A submission file is made only of a complete dossier; levels that offer
  // nothing to choose get their "00" codes as on the screen.
  const store::RequiredResult required =
      store::CheckRequired(*dm, store::StoredDossierModel(*dm, regNo), &dm->main());
  if (!required.missing.empty()) {
    c.err << "tessaline: " << regNo << ": " << ReplaceLineBreaks(store::MissingItemsMessage(required.missing), "\n")
          << '\n';
    CloseStore(c, *dm);
    return kReportedError;
  }
  try {
    exchange::StampForExport(*dm);
    exchange::WriteSubmissionArchive(*dm, regNo, fs::absolute(target));
  } catch (const std::exception& error) {
    c.err << "tessaline: " << error.what() << '\n';
    return kReportedError;
  }
  return CloseStore(c, *dm) ? kSuccess : kReportedError;
}

int Import(Context& c) {
  ConsoleMessages messages(c.err, c.answerYes);
  const auto dm = OpenStore(c, messages);
  if (!dm) return kReportedError;
  int exit = kSuccess;
  const std::size_t count = c.arguments.size();
  for (std::size_t i = 0; i < count; ++i) {
    const fs::path file = c.arguments[i];
    if (count > 1) c.err << "tessaline: [" << i + 1 << "/" << count << "] " << file.string() << '\n';
    const exchange::ImportOutcome outcome = exchange::ImportArchive(*dm, fs::absolute(file), messages);
    if (outcome.result == exchange::ImportResult::kImported) {
      c.out << outcome.regNo << '\t' << file.string() << '\n';
    } else if (outcome.result == exchange::ImportResult::kFailed) {
      exit = kReportedError;
    } else if (exit == kSuccess) {
      exit = kBadInputFile;
    }
  }
  if (!CloseStore(c, *dm)) exit = kReportedError;
  return exit;
}

// Every format and completeness problem of a stored dossier, one a line:
// the message (its line breaks as blanks), the page and the field.
int Check(Context& c) {
  ConsoleMessages messages(c.err, c.answerYes);
  const auto dm = OpenStoreForReading(c, messages);
  if (!dm) return kReportedError;
  const std::string regNo = c.arguments[0];
  if (!store::StoredDossierModel(*dm, regNo).Found()) {
    c.err << "tessaline: " << regNo << ": no such dossier\n";
    return kReportedError;
  }
  const std::vector<CheckFailure> problems = store::CheckReport(*dm, regNo);
  for (const CheckFailure& problem : problems) {
    // The page and the field as the window shows them.
    c.out << ReplaceLineBreaks(problem.message, " ") << '\t' << PageCaption(problem.page) << '\t'
          << FieldCaption(problem.control) << '\n';
  }
  return problems.empty() ? kSuccess : kReportedError;
}

// The print preview of a stored dossier as the window shows it, written as
// HTML (CP932, as the window's NewTech.htm) or as an A4 PDF file; nothing
// else is written.
int Preview(Context& c) {
  const auto option = [&](const char* name) { return c.options.contains(name) ? c.options.at(name) : std::string(); };
  const std::string html = option("--html"), pdf = option("--pdf"), tabText = option("--tab");
  if (html.empty() == pdf.empty()) return BadCommandLine(c.err, "preview needs one of --html OUT.htm and --pdf OUT.pdf");
  const int tab = tabText.empty() ? 0 : tabText.size() == 1 && tabText[0] >= '0' && tabText[0] <= '4' ? tabText[0] - '0' : -1;
  if (tab < 0) return BadCommandLine(c.err, "--tab takes 0 to 4");
  ConsoleMessages messages(c.err, c.answerYes);
  const auto dm = OpenStoreForReading(c, messages);
  if (!dm) return kReportedError;
  const std::string regNo = c.arguments[0];
  const store::StoredDossierModel shown(*dm, regNo);
  if (!shown.Found() || !dm->main().locate({"REG_NO"}, {store::Value(regNo)})) {
    c.err << "tessaline: " << regNo << ": no such dossier\n";
    return kReportedError;
  }
  const std::optional<std::string> built = preview::PreviewPage(c.folder, tab, *dm, shown);
  if (!built) {
    c.err << "tessaline: " << preview::MissingTemplateText(c.folder.Root() / preview::TemplateFileName(tab)) << '\n';
    return kReportedError;
  }
  const std::string& page = *built;
  if (!html.empty()) {
    store::WriteFileAtomically(fs::absolute(html), page);
    return kSuccess;
  }
  // Laying the page out needs fonts: a GUI application without a screen.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int argc = 1;
  char name[] = "tessaline";
  char* argv[] = {name, nullptr};
  const QGuiApplication application(argc, argv);
  QTextDocument document;
  LoadPreviewPage(document, page, c.folder.Root());
  std::string error;
  if (!WritePagePdf(document, fs::absolute(pdf), error)) {
    c.err << "tessaline: " << error << '\n';
    return kReportedError;
  }
  return kSuccess;
}

// Submission archives checked without taking them in, side by side: per
// archive its number, title and problems (or one JSON document with
// --json). Needs the program folder only for what comes with the program.
int Verify(Context& c) {
  const std::vector<fs::path> archives(c.arguments.begin(), c.arguments.end());
  const std::vector<exchange::ArchiveVerification> checked =
      exchange::VerifyArchives(c.folder, archives, fs::temp_directory_path());
  if (c.options.contains("--json"))
    WriteVerificationJson(checked, c.out);
  else
    WriteVerificationLines(checked, c.out);
  return VerificationExit(checked);
}

const std::vector<Command>& Commands() {
  static const std::vector<Command> commands = {
      {"list", "[--search TEXT] [--sort COLUMN [--desc]] [--tsv]",
       "登録番号と技術名称を一件一行で表示します。--search は一覧の検索と同じく絞り込み、--sort は列 "
       "(regno, title, class, year, entry, state, saved) で並べ替え、--tsv は一覧のすべての列を見出し付きで書きます。",
       0, 0, false, List, {"--search", "--sort", "--desc", "--tsv"}},
      {"export", "REG_NO OUT.lzh", "一件の提出用ファイルを作成します。", 2, 2, true, Export},
      {"import", "FILE.lzh…", "提出用ファイルを取り込み、新しい登録番号を表示します。", 1, SIZE_MAX, true, Import},
      {"check", "REG_NO", "入力内容の問題を一件一行で表示します(問題があれば終了コード 1)。", 1, 1, false, Check},
      {"preview", "REG_NO [--tab N] (--html OUT.htm | --pdf OUT.pdf)",
       "印刷プレビュー (タブ 0～4、既定 0: 一括印刷) を HTML または PDF に書き出します。", 1, 1, false, Preview,
       {"--tab", "--html", "--pdf"}},
      {"verify", "[--json] FILE.lzh…",
       "提出用ファイルを取り込まずに調べ、一件ごとに登録番号、技術名称と問題を一件一行で表示します"
       "(問題があれば終了コード 1、提出用ファイルでなければ 2)。",
       1, SIZE_MAX, false, Verify, {"--json"}},
  };
  return commands;
}

void Usage(std::ostream& out) {
  out << "usage: tessaline [--home DIR] [--yes] COMMAND [ARGUMENTS]\n\n";
  for (const Command& command : Commands())
    out << "  tessaline " << command.name << (*command.usage ? " " : "") << command.usage << "\n      "
        << command.description << '\n';
  out << "\n  --home DIR  このプログラムフォルダーを使います (既定: TESSALINE_HOME、またはプログラムのフォルダー)\n"
         "  --yes       質問 (他エディションのデータの取り込みなど) に「はい」と答えます\n"
         "  --json      verify: 結果を一つの JSON 文書で書きます\n"
         "\nexit status: 0 success, 1 an error was reported, 2 a bad input file, 3 a bad command line\n";
}

}  // namespace

int Run(std::span<const std::string> arguments, const fs::path& executableFolder, std::ostream& out,
        std::ostream& err) {
  // Options may stand anywhere; everything else is the command and its arguments.
  std::string home;
  bool answerYes = false;
  std::map<std::string, std::string> options;
  std::vector<std::string> words;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "--help") {
      Usage(out);
      return kSuccess;
    }
    if (argument == "--yes") {
      answerYes = true;
    } else if (argument == "--home") {
      if (i + 1 == arguments.size()) return BadCommandLine(err, "--home needs a folder");
      home = arguments[++i];
    } else if (argument == "--json" || argument == "--desc" || argument == "--tsv") {
      options[argument] = "";
    } else if (argument == "--tab" || argument == "--html" || argument == "--pdf" || argument == "--search" ||
               argument == "--sort") {
      if (i + 1 == arguments.size()) return BadCommandLine(err, argument + " needs a value");
      options[argument] = arguments[++i];
    } else if (argument.starts_with("--")) {
      return BadCommandLine(err, "unknown option " + argument);
    } else {
      words.push_back(argument);
    }
  }
  if (words.empty()) return BadCommandLine(err, "no command");
  const auto& commands = Commands();
  const auto command =
      std::find_if(commands.begin(), commands.end(), [&](const Command& c) { return words[0] == c.name; });
  if (command == commands.end()) return BadCommandLine(err, "unknown command " + words[0]);
  const std::vector<std::string> rest(words.begin() + 1, words.end());
  for (const auto& [option, value] : options)
    if (std::find(command->options.begin(), command->options.end(), option) == command->options.end())
      return BadCommandLine(err, std::string(command->name) + " takes no " + option);
  if (rest.size() < command->minArguments || rest.size() > command->maxArguments)
    return BadCommandLine(err, std::string("usage: tessaline ") + command->name + (*command->usage ? " " : "") +
                                   command->usage);

  ProgramHomeSources sources = ProgramHomeSourcesOfProcess(executableFolder);
  if (!home.empty()) sources.homeOverride = fs::absolute(home).string();
  const PreparedProgramHome prepared = PrepareProgramHome(sources);
  if (!prepared.error.empty()) {
    err << "tessaline: " << prepared.error << '\n';
    return kReportedError;
  }
  std::error_code missing;
  if (!fs::is_directory(prepared.root, missing)) {
    err << "tessaline: " << prepared.root.string() << ": no such folder\n";
    return kReportedError;
  }
  Context context{ProgramFolder(prepared.root), rest, out, err, answerYes, options};
  std::optional<ProgramFolderLock> lock;
  if (command->writes) {
    lock.emplace(prepared.root);
    if (!lock->held()) {
      std::string refusal = lock->refusal();
      std::erase(refusal, '\r');
      err << "tessaline: " << refusal << '\n';
      return kReportedError;
    }
  }
  // Every failure, of reading commands too, is a message and an exit status.
  try {
    return command->run(context);
  } catch (const std::exception& error) {
    err << "tessaline: " << error.what() << '\n';
    return kReportedError;
  }
}

}  // namespace tessaline::cli
