// The command line `tessaline` as the user runs it: exit statuses, what it
// prints, what it writes, and the lock it shares with the data-entry program.
#include <cstdio>

#include <gtest/gtest.h>

#include "archive/lha_extract.h"
#include "common/atomic_file.h"
#include "common/platform.h"
#include "common/program_lock.h"
#include "exchange/exchange_tables.h"
#include "tests/archive/archive_test_support.h"
#include "tests/exchange/exchange_fixture.h"

namespace tessaline::test {
namespace {

struct CliRun {
  int exit = -1;
  std::string out;
  std::string err;
};

// Runs the program with `arguments` (each quoted), TESSALINE_HOME unset.
CliRun Tessaline(const std::vector<std::string>& arguments, const fs::path& scratch) {
  std::string command = "env -u TESSALINE_HOME " + Quote(TESSALINE_PROGRAM);
  for (const std::string& argument : arguments) command += " " + Quote(argument);
  const fs::path errFile = scratch / "stderr.txt";
  command += " 2>" + Quote(errFile);
  CliRun run;
  FILE* pipe = ::popen(command.c_str(), "r");
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, n);
  const int status = ::pclose(pipe);
  run.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.err = store::ReadWholeFile(errFile);
  return run;
}

class TessalineCli : public ::testing::Test {
 protected:
  // The shipped preview templates beside the program.
  TessalineCli() {
    for (const char* name : {"Template.htm", "Template1.htm", "Template2.htm", "Template3.htm", "Template4.htm"})
      fs::copy_file(fs::path(TESSALINE_DIST_DIR) / name, home() / name);
  }
  CliRun Run(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"--home", home().string()});
    return Tessaline(arguments, scratch_.path());
  }
  fs::path home() const { return folder_.folder().Root(); }
  ScratchFolder scratch_;
  ExchangeFolder folder_{3, 2};
};

TEST_F(TessalineCli, BadCommandLinesExitWithThree) {
  const std::vector<std::vector<std::string>> bad = {
      {}, {"frob"}, {"list", "extra"}, {"export", "XXK-000001"}, {"import"}, {"--frob", "list"}, {"list", "--home"}};
  for (const auto& arguments : bad) {
    const CliRun run = Tessaline(arguments, scratch_.path());
    EXPECT_EQ(run.exit, 3) << testing::PrintToString(arguments);
    EXPECT_TRUE(run.err.starts_with("tessaline: ")) << run.err;
  }
  const CliRun help = Tessaline({"--help"}, scratch_.path());
  EXPECT_EQ(help.exit, 0);
  for (const char* command : {"list", "export", "import", "check", "preview", "--home"})
    EXPECT_NE(help.out.find(command), std::string::npos) << command;
}

TEST_F(TessalineCli, ListShowsNumberAndTitleOfEveryDossier) {
  folder_.dm().CloseTables();
  const CliRun run = Run({"list"});
  ASSERT_EQ(run.exit, 0) << run.err;
  std::vector<std::string> numbers;
  for (std::size_t start = 0; start < run.out.size();) {
    const std::size_t end = run.out.find('\n', start);
    const std::string line = run.out.substr(start, end - start);
    numbers.push_back(line.substr(0, line.find('\t')));
    EXPECT_NE(line.find('\t'), std::string::npos) << line;
    start = end + 1;
  }
  EXPECT_EQ(numbers, (std::vector<std::string>{"XXK-000001", "XXK-000002", "XXK-000003"}));
  EXPECT_EQ(Tessaline({"--home", (scratch_ / "none").string(), "list"}, scratch_.path()).exit, 1);
}

TEST_F(TessalineCli, ExportThenImportIntoAnotherFolderPrintsTheNewNumbers) {
  const fs::path archive = scratch_ / "two.lzh";
  folder_.dm().CloseTables();
  CliRun run = Run({"export", "XXK-000002", archive.string()});
  ASSERT_EQ(run.exit, 0) << run.err;
  EXPECT_EQ(archive::ListLhaArchive(archive).size(), 13U + 7U);
  EXPECT_EQ(Run({"export", "XXK-000099", (scratch_ / "none.lzh").string()}).exit, 1);
  EXPECT_FALSE(fs::exists(scratch_ / "none.lzh"));

  ExchangeFolder other(4);
  other.dm().CloseTables();
  const auto before = FilesIn(other.folder().Store());
  store::WriteFileAtomically(scratch_ / "not.lzh", "not an archive");
  run = Tessaline({"import", "--home", other.folder().Root().string(), archive.string(), (scratch_ / "not.lzh").string(),
                   archive.string()},
                  scratch_.path());
  EXPECT_EQ(run.exit, 2) << run.err;  // one bad input file among them
  EXPECT_EQ(run.out, "XXK-000005\t" + archive.string() + "\nXXK-000006\t" + archive.string() + "\n");
  EXPECT_NE(run.err.find("[2/3] " + (scratch_ / "not.lzh").string()), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("新技術データではありません。"), std::string::npos) << run.err;
  other.Reopen();
  EXPECT_EQ(RowsOf(other.dm().table("NT_TBL_COMPANY"), "REG_NO", "XXK-000006").size(), 4U);
  EXPECT_TRUE(fs::exists(other.folder().Images() / "XXK-000006S.jpg"));
  EXPECT_NE(FilesIn(other.folder().Store()), before);
}

TEST_F(TessalineCli, WritingCommandsRefuseWhileTheFolderIsLocked) {
  folder_.dm().CloseTables();
  const auto before = FilesIn(folder_.folder().Store());
  {
    const ProgramFolderLock held(home());  // as the data-entry program holds it
    ASSERT_TRUE(held.held());
    for (const std::vector<std::string>& writing :
         {std::vector<std::string>{"export", "XXK-000001", (scratch_ / "a.lzh").string()},
          std::vector<std::string>{"import", (scratch_ / "a.lzh").string()}}) {
      const CliRun run = Run(writing);
      EXPECT_EQ(run.exit, 1) << writing[0];
      EXPECT_NE(run.err.find("他のプログラムが使用中です"), std::string::npos) << run.err;
    }
    EXPECT_EQ(Run({"list"}).exit, 0);  // reading needs no lock
    // A second program on the same folder is refused as well.
    const ProgramFolderLock second(home());
    EXPECT_FALSE(second.held());
    EXPECT_EQ(second.refusal(), kProgramFolderInUse);
  }
  EXPECT_EQ(FilesIn(folder_.folder().Store()), before);
  EXPECT_TRUE(FilesIn(folder_.folder().Temp()).empty());
  EXPECT_FALSE(fs::exists(scratch_ / "a.lzh"));
  EXPECT_TRUE(ProgramFolderLock(home()).held());  // released with its holder
}

TEST_F(TessalineCli, CheckListsEveryProblemAndExportRefusesAnIncompleteDossier) {
  folder_.Select("XXK-000001");
  folder_.dm().main().setValue("TECH_TITLE", store::Value());
  folder_.dm().main().post();
  folder_.dm().CloseTables();

  CliRun run = Run({"check", "XXK-000002"});  // the full dossier
  EXPECT_EQ(run.exit, 0) << run.out << run.err;
  EXPECT_EQ(run.out, "");

  run = Run({"check", "XXK-000001"});
  EXPECT_EQ(run.exit, 1) << run.err;
  EXPECT_NE(run.out.find("名称を入力してください。\tTbsPattern1\tTECH_TITLE\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("･ 技術名称"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find('\r'), std::string::npos) << run.out;

  const fs::path archive = scratch_ / "one.lzh";
  run = Run({"export", "XXK-000001", archive.string()});
  EXPECT_EQ(run.exit, 1);
  EXPECT_NE(run.err.find("･ 技術名称"), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(archive));

  run = Run({"check", "XXK-000099"});
  EXPECT_EQ(run.exit, 1);
  EXPECT_NE(run.err.find("no such dossier"), std::string::npos) << run.err;
}

TEST_F(TessalineCli, PreviewWritesThePageAsHtmlOrPdf) {
  folder_.dm().CloseTables();
  const fs::path html = scratch_ / "page.htm", pdf = scratch_ / "page.pdf";
  CliRun run = Run({"preview", "XXK-000002", "--html", html.string()});
  ASSERT_EQ(run.exit, 0) << run.err;
  const std::string page = store::ReadWholeFile(html);
  EXPECT_FALSE(fs::exists(folder_.folder().Root() / "NewTech.htm"));  // the window's page is not the command's
  EXPECT_EQ(page.find("<%=TECH_TITLE%>"), std::string::npos);
  EXPECT_TRUE(page.ends_with("\r\n"));

  run = Run({"preview", "XXK-000002", "--tab", "3", "--pdf", pdf.string()});
  ASSERT_EQ(run.exit, 0) << run.err;
  EXPECT_TRUE(store::ReadWholeFile(pdf).starts_with("%PDF-"));

  for (const std::vector<std::string>& bad :
       {std::vector<std::string>{"preview", "XXK-000002"},
        std::vector<std::string>{"preview", "XXK-000002", "--html", "a.htm", "--pdf", "a.pdf"},
        std::vector<std::string>{"preview", "XXK-000002", "--tab", "7", "--html", "a.htm"},
        std::vector<std::string>{"list", "--tab", "1"}}) {
    EXPECT_EQ(Run(bad).exit, 3) << testing::PrintToString(bad);
  }
  EXPECT_EQ(Run({"preview", "XXK-000099", "--html", html.string()}).exit, 1);
}

// Everything of a program folder a command could change: every file's
// bytes and permissions (Images/, the store with its backup, Temp/ …).
struct FolderState {
  std::map<std::string, std::string> files;
  std::map<std::string, fs::perms> permissions;
  friend bool operator==(const FolderState&, const FolderState&) = default;
};

FolderState StateOf(const fs::path& folder) {
  FolderState state{FilesIn(folder), {}};
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    state.permissions[fs::relative(entry.path(), folder).string()] = entry.status().permissions();
  return state;
}

// The reading commands, their outputs outside the program folder.
std::vector<std::vector<std::string>> ReadingCommands(const fs::path& out) {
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
  const std::string unique(platform::kUniqueNameLength, 'a');
  store::WriteFileAtomically(folder.Store() / ("NT_TBL_COMPANY.cds.tmp-" + unique), "a table being written");
  store::WriteFileAtomically(folder.Images() / ("XXK-000002A.jpg.tmp-" + unique), "a picture being written");
  fs::copy_file(folder.Store() / "PL_STBL_CLIENT_MOC.cds", folder.Store() / "_PL_STBL_CLIENT_MOC.cds");
  fs::permissions(folder.Store() / "NT_TBL_DETAIL.cds", fs::perms::owner_write, fs::perm_options::remove);
  fs::remove(folder.Store() / "CdsBK" / "NT_TBL_COMPANY.cds");
  const FolderState before = StateOf(home());

  for (const auto& command : ReadingCommands(scratch_.path())) {
    const CliRun run = Run(command);
    EXPECT_EQ(run.exit, 0) << command[0] << run.err;
    EXPECT_TRUE(StateOf(home()) == before) << testing::PrintToString(command);
  }

  // A damaged store is told, and neither restored from the backup nor changed.
  store::WriteFileAtomically(folder.Store() / "NT_TBL_MAIN.cds", "damaged");
  const FolderState damaged = StateOf(home());
  for (auto command : ReadingCommands(scratch_.path())) {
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
  store::WriteFileAtomically(unpacked / "NT_TBL_MAIN.Cds", "garbage");
  PackFolder(unpacked, scratch_ / "garbage.lzh");
  fs::remove(home() / "Template3.htm");
  fs::create_directories(home() / "NewTech.htm");  // in the way of the window's page only
  // A picture of the dossier, gone.
  fs::path picture;
  for (const auto& entry : fs::directory_iterator(home() / "Images"))
    if (entry.path().filename().string().starts_with("XXK-000002")) picture = entry.path();
  ASSERT_FALSE(picture.empty());
  fs::remove(picture);
  const std::string pictureGone = "写真ファイル「" + picture.filename().string() + "」が見つかりません。";
  const FolderState before = StateOf(home());

  struct Case {
    std::vector<std::string> command;
    int exit;
    const char* told;        // a part of the message; none: no message
    const char* notWritten;  // a file of the scratch folder that must not exist afterwards
    const char* notTold = nullptr;
  };
  const std::string missing = (scratch_ / "missing" / "out").string();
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

}  // namespace
}  // namespace tessaline::test
