// The command line `tessaline` as the user runs it: exit statuses, what it
// prints, what it writes, and the lock it shares with the data-entry program.
#include <algorithm>
#include <cstdio>
#include <functional>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "archive/lha_extract.h"
#include "common/atomic_file.h"
#include "common/cp932_codec.h"
#include "common/platform.h"
#include "common/program_lock.h"
#include "dossier/testing/older_versions.h"
#include "exchange/exchange_tables.h"
#include "store/save_dates.h"
#include "store/store_files.h"
#include "store/value_ops.h"
#include "tests/archive/archive_test_support.h"
#include "tests/exchange/exchange_fixture.h"

namespace tessaline::test {
namespace {

// The result of one run: exit stays -1 when the process ended without a normal exit, out is
// standard output and err what it wrote to standard error.
struct CliRun {
  int exit = -1;
  std::string out;
  std::string err;
};

// Runs the program with `arguments` (each quoted), TESSALINE_HOME unset.
CliRun Tessaline(const std::vector<std::string>& arguments, const fs::path& scratch) {
  // TESSALINE_HOME is removed from the child's environment so only a --home argument chooses the
  // folder; each argument is quoted so spaces and Japanese text reach the program as one argument
  // each.
  std::string command = "env -u TESSALINE_HOME " + Quote(TESSALINE_PROGRAM);
  for (const std::string& argument : arguments) command += " " + Quote(argument);
  const fs::path errFile = scratch / "stderr.txt";
  // Standard error goes to a file rather than a second pipe, so only the output pipe needs reading
  // while the program runs.
  command += " 2>" + Quote(errFile);
  CliRun run;
  FILE* pipe = ::popen(command.c_str(), "r");
  char buffer[4096];
  // Reads to the end of the output before pclose waits for the exit.
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, n);
  const int status = ::pclose(pipe);
  run.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // Read once the process has ended, so the file holds all it wrote.
  run.err = store::ReadWholeFile(errFile);
  return run;
}

class TessalineCli : public ::testing::Test {
 protected:
  // The shipped preview templates beside the program.
  TessalineCli() {
    // Preview reads these from the program folder; the failure test removes Template3.htm to see
    // preview refuse.
    for (const char* name : {"Template.htm", "Template1.htm", "Template2.htm", "Template3.htm", "Template4.htm"})
      fs::copy_file(fs::path(TESSALINE_DIST_DIR) / name, home() / name);
  }
  CliRun Run(std::vector<std::string> arguments) {
    // Puts --home first so every command run this way works on the fixture's folder; the direct
    // Tessaline calls pass their own arguments or none.
    arguments.insert(arguments.begin(), {"--home", home().string()});
    return Tessaline(arguments, scratch_.path());
  }
  fs::path home() const { return folder_.folder().Root(); }
  ScratchFolder scratch_;
  ExchangeFolder folder_{3, 2};
};

TEST_F(TessalineCli, BadCommandLinesExitWithThree) {
  // Each is a usage error: no command, an unknown one, a surplus argument, export without its
  // archive path, import without a file, an unknown option and --home without its folder; all must
  // give status 3 and a message prefixed with the program name.
  const std::vector<std::vector<std::string>> bad = {
      {}, {"frob"}, {"list", "extra"}, {"export", "XXK-000001"}, {"import"}, {"--frob", "list"}, {"list", "--home"}};
  for (const auto& arguments : bad) {
    const CliRun run = Tessaline(arguments, scratch_.path());
    EXPECT_EQ(run.exit, 3) << testing::PrintToString(arguments);
    EXPECT_TRUE(run.err.starts_with("tessaline: ")) << run.err;
  }
  const CliRun help = Tessaline({"--help"}, scratch_.path());
  EXPECT_EQ(help.exit, 0);
  // The help text exits 0 and must mention every command and both global options.
  for (const char* command : {"list", "export", "import", "check", "preview", "verify", "--json", "--home"})
    EXPECT_NE(help.out.find(command), std::string::npos) << command;
}

TEST_F(TessalineCli, ListShowsNumberAndTitleOfEveryDossier) {
  // The command reads the table files, so the fixture's open tables are closed before it runs; the
  // other tests do the same.
  folder_.dm().CloseTables();
  const CliRun run = Run({"list"});
  ASSERT_EQ(run.exit, 0) << run.err;
  std::vector<std::string> numbers;
  // One dossier a line: its registration number before the first tab, and a tab on every line.
  for (std::size_t start = 0; start < run.out.size();) {
    const std::size_t end = run.out.find('\n', start);
    const std::string line = run.out.substr(start, end - start);
    numbers.push_back(line.substr(0, line.find('\t')));
    EXPECT_NE(line.find('\t'), std::string::npos) << line;
    start = end + 1;
  }
  EXPECT_EQ(numbers, (std::vector<std::string>{"XXK-000001", "XXK-000002", "XXK-000003"}));
  // A home folder that does not exist is a runtime failure, status 1, not a usage error.
  EXPECT_EQ(Tessaline({"--home", (scratch_ / "none").string(), "list"}, scratch_.path()).exit, 1);
}

// The lines of `text`.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  // A last line without a newline is kept and a final newline adds no empty line: "a\nb" and
  // "a\nb\n" both give {"a", "b"}, and the empty text gives none.
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    start = end == std::string::npos ? text.size() : end + 1;
  }
  return lines;
}

// With no tab, find gives npos and the whole line is the field.
std::string FirstField(const std::string& line) { return line.substr(0, line.find('\t')); }

// The window list's search and sort, from the command line.
TEST_F(TessalineCli, ListSearchesAndSortsAsTheWindowsListDoes) {
  folder_.dm().CloseTables();
  struct Case {
    std::vector<std::string> arguments;
    std::vector<std::string> numbers;
  };
  // Part of a number finds one dossier, full-width lower-case text finds the ASCII upper-case
  // number, text found nowhere prints nothing yet exits 0, and a descending sort by number
  // reverses the order.
  const Case cases[] = {
      {{"list", "--search", "000002"}, {"XXK-000002"}},
      {{"list", "--search", "ｘｘｋ－０００００３"}, {"XXK-000003"}},  // full-width, other case
      {{"list", "--search", "存在しない"}, {}},
      {{"list", "--sort", "regno", "--desc"}, {"XXK-000003", "XXK-000002", "XXK-000001"}},
  };
  for (const Case& c : cases) {
    const CliRun run = Run(c.arguments);
    ASSERT_EQ(run.exit, 0) << run.err;
    std::vector<std::string> numbers;
    for (const std::string& line : Lines(run.out)) numbers.push_back(FirstField(line));
    EXPECT_EQ(numbers, c.numbers) << testing::PrintToString(c.arguments);
  }

  // Every column under its header; the state is what `check` finds.
  const CliRun tsv = Run({"list", "--tsv"});
  ASSERT_EQ(tsv.exit, 0) << tsv.err;
  const std::vector<std::string> lines = Lines(tsv.out);
  // The header and one line for each of the fixture's three dossiers.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "登録番号\t技術名称\t分類\t開発年\t記入年月日\t入力チェック\t最終保存日");
  for (std::size_t l = 1; l < lines.size(); ++l) {
    std::vector<std::string> fields;
    // Splits at every tab and keeps empty fields, so "a\t\tb" gives three fields; the last field
    // runs to the end of the line.
    for (std::size_t at = 0; at != std::string::npos;) {
      const std::size_t tab = lines[l].find('\t', at);
      fields.push_back(lines[l].substr(at, tab == std::string::npos ? tab : tab - at));
      at = tab == std::string::npos ? tab : tab + 1;
    }
    ASSERT_EQ(fields.size(), 7u) << lines[l];
    // check prints one line per problem, so its line count is the number the list must show for
    // that dossier.
    const std::size_t problems = Lines(Run({"check", fields[0]}).out).size();
    const std::string& state = fields[5];
    // No problems shows 完了; three problems show 3件.
    EXPECT_EQ(state, problems == 0 ? std::string("完了") : std::to_string(problems) + "件") << lines[l];
  }

  // An unknown sort key and --search without its text are usage errors.
  for (const auto& bad : std::vector<std::vector<std::string>>{{"list", "--sort", "frob"}, {"list", "--search"}})
    EXPECT_EQ(Run(bad).exit, 3) << testing::PrintToString(bad);
}

TEST_F(TessalineCli, ExportThenImportIntoAnotherFolderPrintsTheNewNumbers) {
  const fs::path archive = scratch_ / "two.lzh";
  folder_.dm().CloseTables();
  CliRun run = Run({"export", "XXK-000002", archive.string()});
  ASSERT_EQ(run.exit, 0) << run.err;
  EXPECT_EQ(archive::ListLhaArchive(archive).size(), 13U + 7U);
  // A dossier that does not exist fails with 1 and leaves no archive behind.
  EXPECT_EQ(Run({"export", "XXK-000099", (scratch_ / "none.lzh").string()}).exit, 1);
  EXPECT_FALSE(fs::exists(scratch_ / "none.lzh"));

  ExchangeFolder other(4);
  other.dm().CloseTables();
  const auto before = FilesIn(other.folder().Store());
  store::WriteFileAtomically(scratch_ / "not.lzh", "not an archive");
  // One import of three inputs: the same archive twice with a file that is no archive between
  // them.
  run = Tessaline({"import", "--home", other.folder().Root().string(), archive.string(), (scratch_ / "not.lzh").string(),
                   archive.string()},
                  scratch_.path());
  // Status 2 marks the bad input, yet the third input is still taken in; each dossier taken in
  // prints its new number and the input it came from on standard output.
  EXPECT_EQ(run.exit, 2) << run.err;  // one bad input file among them
  EXPECT_EQ(run.out, "XXK-000005\t" + archive.string() + "\nXXK-000006\t" + archive.string() + "\n");
  // The error names the failing input by its place among the inputs and by its path.
  EXPECT_NE(run.err.find("[2/3] " + (scratch_ / "not.lzh").string()), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("新技術データではありません。"), std::string::npos) << run.err;
  other.Reopen();
  // The second copy came in under its own new number, with its contact rows and a picture named
  // for that number.
  EXPECT_EQ(RowsOf(other.dm().table("NT_TBL_COMPANY"), "REG_NO", "XXK-000006").size(), 4U);
  EXPECT_TRUE(fs::exists(other.folder().Images() / "XXK-000006S.jpg"));
  EXPECT_NE(FilesIn(other.folder().Store()), before);
  // The list tells when each came in.
  const store::SaveDates saved = store::ReadSaveDates(other.folder().Store());
  EXPECT_TRUE(saved.contains("XXK-000005") && saved.contains("XXK-000006")) << saved.size();
}

TEST_F(TessalineCli, WritingCommandsRefuseWhileTheFolderIsLocked) {
  folder_.dm().CloseTables();
  const auto before = FilesIn(folder_.folder().Store());
  {
    // Held by the test's process for the whole block, so the child finds the folder taken.
    const ProgramFolderLock held(home());  // as the data-entry program holds it
    ASSERT_TRUE(held.held());
    for (const std::vector<std::string>& writing :
         {std::vector<std::string>{"export", "XXK-000001", (scratch_ / "a.lzh").string()},
          std::vector<std::string>{"import", (scratch_ / "a.lzh").string()}}) {
      const CliRun run = Run(writing);
      // Writing commands fail with 1 and the in-use message while another holder has the folder.
      EXPECT_EQ(run.exit, 1) << writing[0];
      EXPECT_NE(run.err.find("他のプログラムが使用中です"), std::string::npos) << run.err;
    }
    EXPECT_EQ(Run({"list"}).exit, 0);  // reading needs no lock
    // A second program on the same folder is refused as well.
    const ProgramFolderLock second(home());
    EXPECT_FALSE(second.held());
    EXPECT_EQ(second.refusal(), kProgramFolderInUse);
  }
  // After the block: the refused commands changed no store file, left nothing in Temp and wrote no
  // archive.
  EXPECT_EQ(FilesIn(folder_.folder().Store()), before);
  EXPECT_TRUE(FilesIn(folder_.folder().Temp()).empty());
  EXPECT_FALSE(fs::exists(scratch_ / "a.lzh"));
  // The first lock's destructor freed the folder, so a new lock is held at once.
  EXPECT_TRUE(ProgramFolderLock(home()).held());  // released with its holder
}

TEST_F(TessalineCli, CheckListsEveryProblemAndExportRefusesAnIncompleteDossier) {
  // Empties the title of the first dossier and posts it, giving that dossier a known problem.
  folder_.Select("XXK-000001");
  folder_.dm().main().setValue("TECH_TITLE", store::Value());
  folder_.dm().main().post();
  folder_.dm().CloseTables();

  CliRun run = Run({"check", "XXK-000002"});  // the full dossier
  EXPECT_EQ(run.exit, 0) << run.out << run.err;
  // A complete dossier prints nothing and exits 0.
  EXPECT_EQ(run.out, "");

  run = Run({"check", "XXK-000001"});
  EXPECT_EQ(run.exit, 1) << run.err;
  // The page and the field as the window shows them; the empty name once.
  EXPECT_NE(run.out.find("名称を入力してください。\t名称・分類等\t技術名称\n"), std::string::npos) << run.out;
  // check gives each problem as message, page and field separated by tabs; the bullet form belongs
  // only to export's message, and lines end with \n alone.
  EXPECT_EQ(run.out.find("･ 技術名称"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find('\r'), std::string::npos) << run.out;

  const fs::path archive = scratch_ / "one.lzh";
  run = Run({"export", "XXK-000001", archive.string()});
  EXPECT_EQ(run.exit, 1);
  // Export refuses with 1, lists the problem in the bullet form on standard error and writes no
  // archive.
  EXPECT_NE(run.err.find("･ 技術名称"), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(archive));

  run = Run({"check", "XXK-000099"});
  EXPECT_EQ(run.exit, 1);
  // An unknown dossier is status 1 with a message, not a usage error.
  EXPECT_NE(run.err.find("no such dossier"), std::string::npos) << run.err;
}

TEST_F(TessalineCli, PreviewWritesThePageAsHtmlOrPdf) {
  folder_.dm().CloseTables();
  const fs::path html = scratch_ / "page.htm", pdf = scratch_ / "page.pdf";
  CliRun run = Run({"preview", "XXK-000002", "--html", html.string()});
  ASSERT_EQ(run.exit, 0) << run.err;
  const std::string page = store::ReadWholeFile(html);
  // The command writes only where it is told; the page the windowed program writes into the home
  // folder stays absent.
  EXPECT_FALSE(fs::exists(folder_.folder().Root() / "NewTech.htm"));  // the window's page is not the command's
  // No template placeholder is left unreplaced, and the page keeps CRLF line ends.
  EXPECT_EQ(page.find("<%=TECH_TITLE%>"), std::string::npos);
  EXPECT_TRUE(page.ends_with("\r\n"));

  run = Run({"preview", "XXK-000002", "--tab", "3", "--pdf", pdf.string()});
  ASSERT_EQ(run.exit, 0) << run.err;
  EXPECT_TRUE(store::ReadWholeFile(pdf).starts_with("%PDF-"));

  // Usage errors: no output named, two outputs, a tab without a template, and --tab with a command
  // that takes none.
  for (const std::vector<std::string>& bad :
       {std::vector<std::string>{"preview", "XXK-000002"},
        std::vector<std::string>{"preview", "XXK-000002", "--html", "a.htm", "--pdf", "a.pdf"},
        std::vector<std::string>{"preview", "XXK-000002", "--tab", "7", "--html", "a.htm"},
        std::vector<std::string>{"list", "--tab", "1"}}) {
    EXPECT_EQ(Run(bad).exit, 3) << testing::PrintToString(bad);
  }
  EXPECT_EQ(Run({"preview", "XXK-000099", "--html", html.string()}).exit, 1);
}

TEST_F(TessalineCli, ThePdfsTextIsWhatWasTyped) {
  // Characters that CP932 tables disagree about, and a full-width tilde
  // that fonts draw with the wave dash's glyph.
  const std::string typed = "鋼製～型枠￠￡￢工法";
  folder_.Select("XXK-000002");
  // The title is stored as CP932 bytes, and the text pdftotext reads back from the PDF must equal
  // the UTF-8 that was typed.
  folder_.dm().main().setValue("TECH_TITLE", store::Value(Utf8ToCp932(typed).bytes));
  folder_.dm().main().post();
  folder_.dm().CloseTables();
  const fs::path pdf = scratch_ / "page.pdf";
  const CliRun run = Run({"preview", "XXK-000002", "--tab", "1", "--pdf", pdf.string()});
  ASSERT_EQ(run.exit, 0) << run.err;
  const fs::path text = scratch_ / "page.txt";
  // Needs pdftotext installed; the assertion message names the package when it is missing.
  ASSERT_EQ(std::system(("pdftotext -enc UTF-8 " + Quote(pdf) + " " + Quote(text)).c_str()), 0)
      << "pdftotext (poppler-utils)";
  const std::string found = store::ReadWholeFile(text);
  EXPECT_NE(found.find(typed), std::string::npos) << found;
}

// Everything of a program folder a command could change: every file's
// bytes and permissions (Images/, the store with its backup, Temp/ …).
struct FolderState {
  // Two states are equal only when the same relative paths hold the same bytes and every file and
  // folder has the same permissions.
  std::map<std::string, std::string> files;
  std::map<std::string, fs::perms> permissions;
  friend bool operator==(const FolderState&, const FolderState&) = default;
};

FolderState StateOf(const fs::path& folder) {
  FolderState state{FilesIn(folder), {}};
  // Walks folders too, so a changed folder permission or a new empty folder shows in the map.
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    state.permissions[fs::relative(entry.path(), folder).string()] = entry.status().permissions();
  return state;
}

// The reading commands, their outputs outside the program folder.
std::vector<std::vector<std::string>> ReadingCommands(const fs::path& out) {
  // Every reading command, with preview outputs outside the home so the home's state can be
  // compared whole.
  return {{"list"},
          {"check", "XXK-000002"},
          {"preview", "XXK-000002", "--html", (out / "page.htm").string()},
          {"preview", "XXK-000002", "--tab", "2", "--pdf", (out / "page.pdf").string()}};
}

TEST_F(TessalineCli, ReadingCommandsChangeNothingWhileTheDataEntryProgramHoldsTheFolder) {
  folder_.dm().CloseTables();
  const ProgramFolder& folder = folder_.folder();
  // What a running data-entry program has there: its lock, the temporary
  // files of writes in progress, a pending table file it has not installed,
  // a read-only table file, a backup older than the tables.
  const ProgramFolderLock held(home());
  ASSERT_TRUE(held.held());
  // A name part of the platform's unique-name length, so the files look like the program's own
  // temporary files.
  const std::string unique(platform::kUniqueNameLength, 'a');
  // Temporary files, a pending copy, a read-only table and a missing backup file: the reading
  // commands must leave each as it is.
  store::WriteFileAtomically(folder.Store() / ("NT_TBL_COMPANY.cds.tmp-" + unique), "a table being written");
  store::WriteFileAtomically(folder.Images() / ("XXK-000002A.jpg.tmp-" + unique), "a picture being written");
  fs::copy_file(folder.Store() / "PL_STBL_CLIENT_MOC.cds", folder.Store() / "_PL_STBL_CLIENT_MOC.cds");
  fs::permissions(folder.Store() / "NT_TBL_DETAIL.cds", fs::perms::owner_write, fs::perm_options::remove);
  fs::remove(folder.Store() / "CdsBK" / "NT_TBL_COMPANY.cds");
  const FolderState before = StateOf(home());

  for (const auto& command : ReadingCommands(scratch_.path())) {
    const CliRun run = Run(command);
    EXPECT_EQ(run.exit, 0) << command[0] << run.err;
    // Compared after every command, so a change is caught at the command that made it.
    EXPECT_TRUE(StateOf(home()) == before) << testing::PrintToString(command);
  }

  // A damaged store is told, and neither restored from the backup nor changed.
  store::WriteFileAtomically(folder.Store() / "NT_TBL_MAIN.cds", "damaged");
  // The state with the main table replaced by text that is no table file.
  const FolderState damaged = StateOf(home());
  for (auto command : ReadingCommands(scratch_.path())) {
    // Even with --yes placed before the command, each fails with 1 and changes nothing; the
    // command name then sits at index 1.
    command.insert(command.begin(), "--yes");
    const CliRun run = Run(command);
    EXPECT_EQ(run.exit, 1) << command[1];
    EXPECT_NE(run.err.find("tessaline: データファイルが壊れている可能性があります。\n"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("NT_TBL_MAIN.cds"), std::string::npos) << run.err;
    EXPECT_TRUE(StateOf(home()) == damaged) << testing::PrintToString(command);
  }
}

TEST_F(TessalineCli, EveryFailureIsAMessageAndAnExitStatus) {
  folder_.dm().CloseTables();
  const fs::path archive = scratch_ / "two.lzh";
  // Twice: the export stamps the dossier, and the next writing command's
  // start takes the stamped tables into the backup.
  for (int i = 0; i < 2; ++i) ASSERT_EQ(Run({"export", "XXK-000002", archive.string()}).exit, 0);
  // An archive whose main table member is no table file.
  const fs::path unpacked = scratch_ / "unpacked";
  archive::ExtractLhaArchive(archive, unpacked, {});
  // Replaces the main table member with text that is no table file, then repacks the folder.
  store::WriteFileAtomically(unpacked / "NT_TBL_MAIN.Cds", "garbage");
  PackFolder(unpacked, scratch_ / "garbage.lzh");
  fs::remove(home() / "Template3.htm");
  // A folder under the name of the window's page file: a preview to a given path must still
  // succeed.
  fs::create_directories(home() / "NewTech.htm");  // in the way of the window's page only
  // A picture of the dossier, gone.
  fs::path picture;
  // Takes a picture whose name starts with the dossier number; its absence is what the export case
  // expects to be told.
  for (const auto& entry : fs::directory_iterator(home() / "Images"))
    if (entry.path().filename().string().starts_with("XXK-000002")) picture = entry.path();
  ASSERT_FALSE(picture.empty());
  fs::remove(picture);
  const std::string pictureGone = "写真ファイル「" + picture.filename().string() + "」が見つかりません。";
  // Taken once: every case, the successful preview too, must leave the home folder exactly so.
  const FolderState before = StateOf(home());

  struct Case {
    std::vector<std::string> command;
    int exit;
    const char* told;        // a part of the message; none: no message
    const char* notWritten;  // a file of the scratch folder that must not exist afterwards
    // A text the message must not contain; null checks nothing.
    const char* notTold = nullptr;
  };
  // A path in a folder that does not exist, so the output file cannot be made.
  const std::string missing = (scratch_ / "missing" / "out").string();
  // An archive path inside the program's own Temp folder, which export refuses.
  const std::string inTemp = (home() / "Temp" / "two.lzh").string();
  const Case cases[] = {
      {{"preview", "XXK-000002", "--html", missing + ".htm"}, 1, "out.htm", nullptr},
      {{"preview", "XXK-000002", "--pdf", missing + ".pdf"}, 1, "out.pdf", nullptr},
      {{"preview", "XXK-000002", "--html", (scratch_ / "page.htm").string()}, 0, nullptr, nullptr},
      {{"preview", "XXK-000002", "--tab", "3", "--html", (scratch_ / "tab3.htm").string()},
       1,
       "印刷用のひな形ファイル「Template3.htm」を読み込めません。",
       "tab3.htm"},
      {{"import", (scratch_ / "garbage.lzh").string()},
       2,
       "tessaline: 新技術データではありません。\n",
       nullptr,
       "Temp/"},  // nothing of the program's own working folders
      {{"export", "XXK-000002", inTemp}, 1, "「Temp」には保存できません。", nullptr},
      {{"export", "XXK-000002", (scratch_ / "six.lzh").string()}, 1, pictureGone.c_str(), "six.lzh"},
  };
  for (const Case& c : cases) {
    const CliRun run = Run(c.command);
    const std::string what = testing::PrintToString(c.command);
    EXPECT_EQ(run.exit, c.exit) << what << run.err;
    if (c.told != nullptr) {
      EXPECT_NE(run.err.find(c.told), std::string::npos) << what << run.err;
    } else {
      EXPECT_EQ(run.err, "") << what;
    }
    if (c.notTold != nullptr) {
      EXPECT_EQ(run.err.find(c.notTold), std::string::npos) << what << run.err;
    }
    if (c.notWritten != nullptr) {
      EXPECT_FALSE(fs::exists(scratch_ / c.notWritten)) << what;
    }
    EXPECT_TRUE(StateOf(home()) == before) << what;
  }
}

// Sets `field` of every row of a staged table.
std::function<void(store::Table&)> EveryRowSet(const char* field, store::Value value) {
  // The value is copied into the returned callable; the field name is a pointer and must outlive
  // it, as the string literals passed here do. requireField throws StoreError when the staged
  // table lacks the field, and updateRow converts the value to the field's type.
  return [field, value](store::Table& staged) {
    for (const store::RowId id : staged.rowIds()) {
      store::Row row = staged.row(id);
      row[static_cast<std::size_t>(staged.requireField(field))] = value;
      staged.updateRow(id, std::move(row));
    }
  };
}

TEST_F(TessalineCli, VerifyChecksArchivesWithoutTakingThemIn) {
  folder_.dm().CloseTables();
  const fs::path sound = scratch_ / "sound.lzh";
  ASSERT_EQ(Run({"export", "XXK-000002", sound.string()}).exit, 0);
  const fs::path unpacked = scratch_ / "unpacked";
  archive::ExtractLhaArchive(sound, unpacked, {});
  // The generated dossier's pictures are only named so: real ones instead.
  for (const auto& entry : fs::directory_iterator(unpacked))
    if (!entry.path().filename().string().ends_with(".Cds"))
      fs::copy_file(FixtureDir() / "inputs/photo.jpg", entry.path(), fs::copy_options::overwrite_existing);
  // The sound archive is packed again from the changed folder, so every case starts from real
  // pictures.
  fs::remove(sound);
  PackFolder(unpacked, sound);
  const auto mainRow = store::Table::Open("NT_TBL_MAIN", unpacked / "NT_TBL_MAIN.Cds");
  // The title as verify prints it: the field text of the first main row, turned from CP932 into
  // UTF-8.
  const std::string title = Cp932ToUtf8(
      store::FieldText(mainRow->row(mainRow->rowIds().front())[static_cast<std::size_t>(mainRow->requireField("TECH_TITLE"))]));

  // Each archive: the sound one changed in its unpacked files.
  const auto changed = [&](const std::string& name, const std::function<void(const fs::path&)>& change) {
    // Each case copies the unpacked sound archive into its own folder, changes it and packs it as
    // <name>.lzh.
    const fs::path folder = scratch_ / name;
    fs::copy(unpacked, folder);
    change(folder);
    PackFolder(folder, scratch_ / (name + ".lzh"));
    return scratch_ / (name + ".lzh");
  };
  const fs::path incomplete = changed("incomplete", [](const fs::path& folder) {
    ChangeStagedTable(folder, "NT_TBL_MAIN", EveryRowSet("TECH_TITLE", store::Value()));
  });
  const fs::path noMainRow = changed("no-main-row", [](const fs::path& folder) {
    ChangeStagedTable(folder, "NT_TBL_MAIN", [](store::Table& staged) { staged.removeAllRows(); });
  });
  const fs::path stray = changed("stray", [](const fs::path& folder) {
    // An extra picture named for another dossier, used by no field.
    fs::copy_file(folder / "XXK-000002A.jpg", folder / "KTK-123456Q.jpg");
  });
  const fs::path missing = changed("missing", [](const fs::path& folder) {
    ASSERT_TRUE(fs::remove(store::FindFileNamed(folder, "XXK-000002S.jpg")));
  });
  const fs::path png = changed("png", [](const fs::path& folder) {
    // PNG bytes under a JPEG name, which verify reports as neither GIF nor JPEG.
    WriteBytes(folder / "XXK-000002A.jpg", ToBytes(std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10\0\0\0\x10", 24)));
  });
  const fs::path newer = changed("newer", [](const fs::path& folder) {
    // A REG_VERSION the program refuses, as the expected message of this case shows.
    ChangeStagedTable(folder, "NT_TBL_MAIN", EveryRowSet("REG_VERSION", store::Value(std::string("7900"))));
  });
  // Every dossier of a store in one archive.
  const fs::path store = scratch_ / "store";
  fs::create_directories(store);
  // Every exchange table of the whole store under its staging name: several dossiers in one
  // archive, which verify does not take as one submission.
  for (const exchange::ExchangeTable& table : exchange::ExchangeTables())
    fs::copy_file(store::FindFileNamed(folder_.folder().Store(), table.name + ".cds"),
                  store / exchange::StagingFileName(table.name));
  PackFolder(store, scratch_ / "store.lzh");
  const fs::path hostile = scratch_ / "hostile.lzh";
  // One member whose name climbs out of the extraction folder.
  WriteBytes(hostile, ArchiveOf({Level0Member("..\\..\\NT_TBL_MAIN.Cds", ReadBytes(unpacked / "NT_TBL_MAIN.Cds"))}));

  // A refused archive prints its name with an empty number and title, then one problem line with
  // an empty page and field.
  const std::string notOurs = "\t新技術データではありません。\t\t\n";
  // A readable archive prints its number and title; each problem follows on a line of its own that
  // starts with a tab.
  const std::string head = "\tXXK-000002\t" + title + "\n";
  struct Case {
    fs::path archive;
    int exit;
    std::string lines;  // after the archive's name
  };
  // Exit 0 for a sound archive, 1 for one with problems, 2 for one that verify does not take as a
  // submission.
  const std::vector<Case> cases = {
      {sound, 0, head},
      {incomplete, 1,
       "\tXXK-000002\t\n\t名称を入力してください。\tTbsPattern1\tTECH_TITLE\n"},
      {scratch_ / "store.lzh", 2, "\t\t\n" + notOurs},
      {noMainRow, 2, "\t\t\n" + notOurs},
      {stray, 1, head + "\tファイル「KTK-123456Q.jpg」はどの写真にも使われていません。\t\t\n"},
      {missing, 1, head + "\t画像ファイルが見つかりません。 画像ファイルを選択し直して下さい。\tPageControl2\tBtnPICTURE_S\n"},
      {png, 1, head + "\t写真ファイル「XXK-000002A.jpg」はGIFまたはJPEGの画像ではありません。\tPageControl2\tBtnPICTURE_A\n"},
      {newer, 2, "\t\t\n\tこのデータを取り込めません。 Tessalineのバージョンアップを行って下さい。\t\t\n"},
      {hostile, 2,
       "\t\t\n\t書庫内のファイル \"../../NT_TBL_MAIN.Cds\" は展開先フォルダーの外を指しているため、展開できません。\t\t\n"},
  };

  // Private folders go below TMPDIR, and none stays behind.
  const fs::path tmp = scratch_ / "tmp";
  // The environment passes to the children popen starts, so their private folders land here and
  // the end can see that none remains.
  fs::create_directories(tmp);
  ::setenv("TMPDIR", tmp.c_str(), 1);
  const FolderState before = StateOf(home());
  std::string all;
  std::vector<std::string> files;
  for (const Case& c : cases) {
    const CliRun run = Run({"verify", c.archive.string()});
    const std::string expected = c.archive.string() + c.lines;
    EXPECT_EQ(run.out, expected) << c.archive;
    EXPECT_EQ(run.exit, c.exit) << c.archive << run.err;
    EXPECT_EQ(run.err, "") << c.archive;
    all += run.out;
    files.push_back(c.archive.string());
  }

  // All at once, side by side: the same lines in the order given, the worst status.
  std::vector<std::string> command = {"verify"};
  command.insert(command.end(), files.begin(), files.end());
  CliRun run = Run(command);
  // Several archives print the same lines as one at a time, in the order given, and exit with the
  // highest status: 2 here.
  EXPECT_EQ(run.out, all);
  EXPECT_EQ(run.exit, 2);
  const std::vector<std::string> soundOnes = {"verify", sound.string(), sound.string()};
  // The same sound archive twice is still 0; a sound archive with an incomplete one gives 1.
  EXPECT_EQ(Run(soundOnes).exit, 0);
  EXPECT_EQ(Run({"verify", sound.string(), incomplete.string()}).exit, 1);

  // The JSON document says the same.
  command.insert(command.begin() + 1, "--json");
  run = Run(command);
  EXPECT_EQ(run.exit, 2);
  const nlohmann::json document = nlohmann::json::parse(run.out);
  ASSERT_TRUE(document.is_array());
  ASSERT_EQ(document.size(), cases.size());
  std::string again;
  for (const nlohmann::json& archive : document) {
    again += archive.at("file").get<std::string>() + "\t" + archive.at("regNo").get<std::string>() + "\t" +
             archive.at("title").get<std::string>() + "\n";
    for (const nlohmann::json& problem : archive.at("problems")) {
      std::string message = problem.at("message").get<std::string>();
      // The text output puts a space where a message has a line break, as in the missing-picture
      // case.
      std::replace(message.begin(), message.end(), '\n', ' ');
      again += "\t" + message + "\t" + problem.at("page").get<std::string>() + "\t" +
               problem.at("field").get<std::string>() + "\n";
    }
  }
  EXPECT_EQ(again, all);
  // One verdict per case, in the order of the cases.
  const std::vector<std::string> verdicts = {"sound", "problems", "not a submission archive", "not a submission archive",
                                             "problems", "problems", "problems", "not a submission archive",
                                             "not a submission archive"};
  for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(document[i].at("verdict"), verdicts[i]) << i;

  // Older data is brought to the current layout, as import brings it, and then checked.
  const fs::path older = scratch_ / "older";
  fs::create_directories(older);
  store::testing::WriteDossierFiles(older, store::testing::OlderLayoutOf("7000"), "XXK-000007", store::Value(7000.0));
  // Renames each file to its stem plus .Cds, the extension the archive members carry.
  for (const auto& entry : fs::directory_iterator(older))
    fs::rename(entry.path(), older / (entry.path().stem().string() + ".Cds"));
  PackFolder(older, scratch_ / "older.lzh");
  run = Run({"verify", (scratch_ / "older.lzh").string()});
  // Reaching the dossier's own checks shows the older layout was taken and brought to the current
  // one.
  EXPECT_EQ(run.exit, 1) << run.out << run.err;  // the generated dossier is incomplete
  EXPECT_TRUE(run.out.starts_with((scratch_ / "older.lzh").string() + "\tXXK-000007\t")) << run.out;

  ::unsetenv("TMPDIR");
  // Verify left the home untouched and removed every private folder it made under TMPDIR.
  EXPECT_TRUE(StateOf(home()) == before);
  EXPECT_TRUE(fs::is_empty(tmp));
}

}  // namespace
}  // namespace tessaline::test
