// The archive component and its drivers: command lines as the libraries
// receive them, type detection, the messages for missing libraries and
// entries, and packing and extracting through every built-in library.

#include "archive/archive_file.h"

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

#include "archive/archiver_error.h"
#include "archive/builtin_libraries.h"
#include "archive/cmd_opt.h"
#include "archive/lha_extract.h"
#include "archive/libarchive_io.h"
#include "archive_test_support.h"
#include "common/cp932_codec.h"

namespace tessaline::test {
namespace {

using namespace tessaline::archive;

// Runs the action and returns the text of the first EArchiver it throws. Other exception types are
// not caught and pass through to the test. The "(no failure)" result makes an action that should
// have thrown show up as a readable mismatch in the expectation.
std::string MessageOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const EArchiver& e) {
    return e.what();
  }
  return "(no failure)";
}

// Every test leaves the process-wide libraries as built in.
class Drivers : public ::testing::Test {
 protected:
  // Resets before each test as well as after, so a test starts from the built-in libraries even if
  // an earlier test stopped partway.
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  // Restores the registry of built-in libraries, then unloads the library each driver may still
  // hold. Without this, a library removed or replaced in one test would stay loaded into the next.
  static void Reset() {
    ArchiverLibraries::RestoreBuiltIns();
    TLha32().UnloadDll();
    TZip32().UnloadDll();
    TCab32().UnloadDll();
    TTar32().UnloadDll();
    ArjUnload();
  }
  // No ARJ library is built in. An empty library is registered under the ARJ name so the ARJ
  // driver can unload while that name resolves. The name is then removed so the registry ends as
  // built in.
  static void ArjUnload() {
    ArchiverLibraries::Register(std::make_shared<ArchiverLibrary>("UNARJ32J.DLL", std::map<std::string, Entry>{}));
    TArj32().UnloadDll();
    ArchiverLibraries::Remove("UNARJ32J.DLL");
  }
};

// Each Add call writes its own leading space. A number of -1 or a kNotSet value writes nothing at
// all. A zero number and an empty quoted value are still written. Folders gain a trailing '/'
// unless they already end in one, and an empty folder writes nothing.
TEST(CmdOpt, AppendsLikeTheArchiverCommandLines) {
  const struct {
    std::string what;
    std::function<void(TCmdOpt&)> build;
    std::string text;
  } cases[] = {
      {"empty text still gives a space", [](TCmdOpt& c) { c.AddText(""); }, " "},
      {"number", [](TCmdOpt& c) { c.AddNumber("n", 1); }, " -n1"},
      {"number not set", [](TCmdOpt& c) { c.AddNumber("n", -1); }, ""},
      {"zero is set", [](TCmdOpt& c) { c.AddNumber("x", 0); }, " -x0"},
      {"quoted with name", [](TCmdOpt& c) { c.AddQuoted("jo", "abc"); }, " \"-joabc\""},
      {"quoted without name", [](TCmdOpt& c) { c.AddQuoted("", "a b.lzh"); }, " \"a b.lzh\""},
      {"quoted not set", [](TCmdOpt& c) { c.AddQuoted("jz", kNotSet); }, ""},
      {"quoted empty is not the marker", [](TCmdOpt& c) { c.AddQuoted("", ""); }, " \"\""},
      {"list",
       [](TCmdOpt& c) {
         c.AddList("jx", {"*.bak", "*.tmp"});
       },
       " \"-jx*.bak\" \"-jx*.tmp\""},
      {"folder gets a separator", [](TCmdOpt& c) { c.AddFolder("", "/prog/Temp"); }, " \"/prog/Temp/\""},
      {"folder separator not doubled", [](TCmdOpt& c) { c.AddFolder("", "/prog/Temp/"); }, " \"/prog/Temp/\""},
      {"folder with name", [](TCmdOpt& c) { c.AddFolder("w", "/tmp"); }, " \"-w/tmp/\""},
      {"empty folder", [](TCmdOpt& c) { c.AddFolder("", ""); }, ""},
      {"folder not set", [](TCmdOpt& c) { c.AddFolder("w", kNotSet); }, ""},
  };
  // A fresh TCmdOpt per case keeps each case's text independent; the case's description is
  // attached to any failure.
  for (const auto& c : cases) {
    TCmdOpt cmd;
    c.build(cmd);
    EXPECT_EQ(cmd.Text(), c.text) << c.what;
  }
}

// A default options object holds the "not set" form of each kind of field. That is -1 for numbers,
// a one-NUL string for w, kNotSet for jz, an empty list for jx and an empty user option string.
TEST(ArchiverOptions, StartNotSet) {
  const TArchiverOptions o;
  EXPECT_EQ(o.a, -1);
  EXPECT_EQ(o.gw, -1);
  EXPECT_EQ(o.w, std::string(1, '\0'));
  EXPECT_EQ(o.jz, kNotSet);
  EXPECT_TRUE(o.jx.empty());
  EXPECT_EQ(o.UserOptions, "");
}

// Every numeric switch gets a distinct digit, so a switch written in the wrong place shows up in
// the comparison.
TEST_F(Drivers, LhaCommandLineWritesEverySwitchInItsPlace) {
  TArchiverOptions o;
  int v = 0;
  // The digits are handed out in this list's order: a gets 0, c gets 1, and so on, wrapping after
  // 9. For example, o gets 10 % 10 = 0 and gw gets 48 % 10 = 8.
  for (int* sw : {&o.a,  &o.c,  &o.d,  &o.e,   &o.f,  &o.h,   &o.i,   &o.l,   &o.m,   &o.n,   &o.o,  &o.p,  &o.r,
                  &o.s,  &o.t,  &o.u,  &o.x,   &o.y,  &o.z,   &o.jc,  &o.jd,  &o.je,  &o.jf,  &o.jh, &o.ji, &o.jm,
                  &o.jn, &o.jp, &o.jr, &o.jss, &o.jw, &o.jyc, &o.jyd, &o.jyk, &o.jyn, &o.jyo, &o.ga, &o.gd, &o.ge,
                  &o.gf, &o.gj, &o.gm, &o.gn,  &o.go, &o.gp,  &o.gr,  &o.gs,  &o.gu,  &o.gw})
    *sw = v++ % 10;
  o.w = "/work";
  o.jo = "O";
  o.job = "B";
  o.jx = {"*.bak"};
  o.jz = "Z";
  o.UserOptions = "-user";
  o.UserFileList = "extra.txt";
  std::string line;
  const FileList files = {"a.txt"};
  // The expected line below orders switches by the driver, not by this assignment order. For
  // example, the quoted -w folder comes between -u and -x, and -jo, -job, -jx and -jz are quoted.
  // The command is followed by "-+", then the switches, then user options, archive, output folder
  // with a trailing '/', files and the user file list.
  TLha32().MakeCommandLine("u", "a.lzh", line, &files, "/out", o);
  EXPECT_EQ(line,
            "u -+ -a0 -c1 -d2 -e3 -f4 -h5 -i6 -l7 -m8 -n9 -o0 -p1 -r2 -s3 -t4 -u5 \"-w/work/\" -x6 -y7 -z8 -jc9 "
            "-jd0 -je1 -jf2 -jh3 -ji4 -jm5 -jn6 \"-joO\" \"-jobB\" -jp7 -jr8 -jss9 -jw0 \"-jx*.bak\" -jyc1 -jyd2 "
            "-jyk3 -jyn4 -jyo5 \"-jzZ\" -ga6 -gd7 -ge8 -gf9 -gj0 -gm1 -gn2 -go3 -gp4 -gr5 -gs6 -gu7 -gw8 -user "
            "\"a.lzh\" \"/out/\" \"a.txt\" extra.txt");
}

// The same options give a different line for each driver. With defaults, zip writes only the
// command. Tar always adds -g, and tgz adds -g -z6. Tar writes -f before the archive and -o before
// the output folder.
TEST_F(Drivers, OtherDriversBuildTheirOwnCommandLines) {
  TArchiverOptions quiet;
  quiet.n = 1;
  quiet.x = 0;
  quiet.c = 1;
  // These values switch on the tar-only flags seen in the expected line (-AH, --display-dialog=0,
  // --check-all-path=0, --use-directory=1).
  TArchiverOptions tar;
  tar.a = 1;
  tar.n = 1;
  tar.p = 0;
  tar.x = 1;
  const FileList files = {"a.txt"};
  const struct {
    std::string what;
    std::function<std::unique_ptr<TArchiver>()> make;
    TArchiverOptions options;
    std::string line;
  } cases[] = {
      {"zip", [] { return std::make_unique<TZip32>(); }, quiet, "-x -o --i -j  \"a.zip\" \"/out/\" \"a.txt\" "},
      {"zip defaults", [] { return std::make_unique<TZip32>(); }, {}, "-x  \"a.zip\" \"/out/\" \"a.txt\" "},
      {"cab", [] { return std::make_unique<TCab32>(); }, quiet, "-x -o -i -j  \"a.zip\" \"/out/\" \"a.txt\" "},
      {"tar", [] { return std::make_unique<TTar32>(); }, tar,
       "-x -AH --display-dialog=0 -g --check-all-path=0 --use-directory=1  -f \"a.zip\" -o \"/out/\" \"a.txt\" "},
      {"tar defaults", [] { return std::make_unique<TTar32>(); }, {}, "-x -g  -f \"a.zip\" -o \"/out/\" \"a.txt\" "},
      {"tgz", [] { return std::make_unique<TTgz32>(); }, {}, "-x -g -z6  -f \"a.zip\" -o \"/out/\" \"a.txt\" "},
  };
  for (const auto& c : cases) {
    std::string line;
    // Each case builds a fresh driver, so no state from an earlier line carries over.
    c.make()->MakeCommandLine("-x", "a.zip", line, &files, "/out", c.options);
    EXPECT_EQ(line, c.line) << c.what;
  }
}

// Only the last extension of the name counts, and case is ignored. ".Z", ".gz", ".tgz" and ".taz"
// all map to tgz. A bare "lzh", a ".bak" after ".lzh", an empty name, and ".lzh" on a folder part
// of a path all give atNone.
TEST(DetectArchiverType, GoesByTheExtensionWithoutRegardToCase) {
  const std::pair<std::string, TArchiverType> cases[] = {
      {"a.arj", atArj},  {"a.CAB", atCab}, {"a.zip", atZip},      {"a.lzh", atLha}, {"DOSSIER.LZH", atLha},
      {"a.tar", atTar},  {"a.Z", atTgz},   {"a.gz", atTgz},       {"a.tgz", atTgz}, {"a.taz", atTgz},
      {"a.txt", atNone}, {"lzh", atNone},  {"a.lzh.bak", atNone}, {"", atNone},     {"/dir.lzh/file", atNone}};
  for (const auto& [name, type] : cases) EXPECT_EQ(DetectArchiverType(name), type) << name;
}

// An .exe name has no archive extension, so type detection reads the file itself. The LHA and ZIP
// data are each placed after a DOS program. A program with no archive, or a file that does not
// exist, gives atNone rather than an exception.
TEST_F(Drivers, SelfExtractingNamesAreProbedWithEachLibrary) {
  ScratchFolder scratch;
  Bytes sfx = DosProgram("This archive unpacks itself.\r\n");
  const Bytes archive = ReadBytes(FixtureDir() / "jlha_h2_lh5_hello.lzh");
  // Appends the fixture archive after the DOS program stub, the layout of a self-extracting LHA
  // file.
  sfx.insert(sfx.end(), archive.begin(), archive.end());
  WriteBytes(scratch / "lha.exe", sfx);
  WriteBytes(scratch / "data.txt", ToBytes("plain"));
  PackWithLibarchive(scratch / "zip.exe", {scratch / "data.txt"}, WriteFormat::kZip);
  WriteBytes(scratch / "plain.exe", DosProgram("No archive here.\r\n"));
  EXPECT_EQ(DetectArchiverType((scratch / "lha.exe").string()), atLha);
  EXPECT_EQ(DetectArchiverType((scratch / "zip.exe").string()), atZip);
  EXPECT_EQ(DetectArchiverType((scratch / "plain.exe").string()), atNone);
  EXPECT_EQ(DetectArchiverType((scratch / "missing.exe").string()), atNone);
}

// A new component has no file name and no driver. Extracting through it throws kUnknownFormat, and
// so does packing or extracting after a name with no known extension.
TEST_F(Drivers, ComponentStartsUndecidedAndKeepsItsDriverForUnknownNames) {
  TArchiveFile file;
  EXPECT_EQ(file.FileName(), kNotSet);
  EXPECT_EQ(file.ArchiverType(), atAutoDetect);
  EXPECT_EQ(MessageOf([&] { file.ExtractFiles(nullptr, "/tmp/x", nullptr); }), message::kUnknownFormat);

  TArchiveFile fresh;
  fresh.SetFileName("notes.txt");
  EXPECT_EQ(fresh.ArchiverType(), atAutoDetect);
  EXPECT_EQ(MessageOf([&] { fresh.ExtractFiles(nullptr, "/tmp/x", nullptr); }), message::kUnknownFormat);
  EXPECT_EQ(MessageOf([&] { fresh.PackFiles(nullptr, "", nullptr); }), message::kUnknownFormat);

  // Once a driver is chosen, a later unknown name is still stored but keeps the LHA driver.
  TArchiveFile lha;
  lha.SetFileName("a.LZH");
  lha.SetFileName("notes.txt");
  EXPECT_EQ(lha.ArchiverType(), atLha);
  EXPECT_EQ(lha.FileName(), "notes.txt");
  // Choosing auto-detect, or a value outside the enumeration such as 42, throws and leaves the
  // driver as it was. Choosing atNone does not throw and also leaves LHA in place.
  EXPECT_EQ(MessageOf([&] { lha.SetArchiverType(atAutoDetect); }), message::kUnsupportedType);
  EXPECT_EQ(MessageOf([&] { lha.SetArchiverType(static_cast<TArchiverType>(42)); }), message::kUnsupportedType);
  EXPECT_EQ(lha.ArchiverType(), atLha);
  lha.SetArchiverType(atNone);
  EXPECT_EQ(lha.ArchiverType(), atLha);
}

// Removing a type's libraries makes SetFileName throw that type's message and leave the file name
// unset. ZIP reports its message only when both the unzip and the zip library are gone.
TEST_F(Drivers, MissingLibrariesGiveTheirMessages) {
  const struct {
    std::vector<std::string> removed;
    std::string file_name;
    std::string message;
  } cases[] = {
      {{"UNLHA32.DLL"}, "a.lzh", message::kLhaLibraryNeeded},
      {{}, "a.arj", message::kArjLibraryNeeded},  // no ARJ library is built in
      {{"tar32.dll"}, "a.tgz", message::kTarLibraryNeeded},
      {{"CAB32.DLL"}, "a.cab", message::kCabLibraryNeeded},
      {{"UNZIP32.DLL", "LMZIP32.DLL"}, "a.zip", message::kZipLibraryNeeded},
  };
  for (const auto& c : cases) {
    // Each case starts from the built-in registry, because the previous case removed libraries.
    Reset();
    for (const std::string& name : c.removed) ArchiverLibraries::Remove(name);
    TArchiveFile file;
    EXPECT_EQ(MessageOf([&] { file.SetFileName(c.file_name); }), c.message) << c.file_name;
    EXPECT_EQ(file.FileName(), kNotSet);
  }
}

// With only the packing library gone, the ZIP name is still accepted because extraction remains
// possible. The failure comes when packing.
TEST_F(Drivers, ZipPackingNeedsLmzip) {
  ArchiverLibraries::Remove("LMZIP32.DLL");
  TArchiveFile file;
  file.SetFileName("a.zip");
  EXPECT_EQ(MessageOf([&] { file.PackFiles(nullptr, "", nullptr); }), message::kZipPackLibraryNeeded);
}

// The library loads, but the lookup of its "Unlha" entry fails at extraction time. The message
// joins the library's full path and the entry name.
TEST_F(Drivers, AMissingEntryNamesTheLibraryAndTheEntry) {
  auto library = MakeLhaLibrary();
  library->RemoveEntry("Unlha");
  ArchiverLibraries::Register(library);
  TArchiveFile file;
  file.SetFileName("a.lzh");
  EXPECT_EQ(MessageOf([&] { file.ExtractFiles(nullptr, "/tmp/x", nullptr); }),
            library->FullPath() + " に Unlha のエントリが見つかりません。");
  EXPECT_NE(library->FullPath().find("UNLHA32.DLL"), std::string::npos);
}

// Each driver refuses operations it lacks with a fixed message. Packing CAB gives the CAB library
// message rather than an "unsupported" one. The empty ARJ library is registered so TArj32 can be
// built for these calls.
TEST_F(Drivers, UnsupportedOperationsGiveTheirMessages) {
  ArchiverLibraries::Register(std::make_shared<ArchiverLibrary>("UNARJ32J.DLL", std::map<std::string, Entry>{}));
  TArchiverOptions o;
  const struct {
    std::string what;
    std::function<void()> action;
    std::string message;
  } cases[] = {
      {"arj pack", [&] { TArj32().Add(nullptr, "a.arj", nullptr, "", o); }, message::kArjPackUnsupported},
      {"arj sfx", [&] { TArj32().MakeSfx(nullptr, "a.arj", o); }, message::kArjSfxUnsupported},
      {"arj delete", [&] { TArj32().Delete(nullptr, "a.arj", nullptr, o); }, message::kDeleteUnsupported},
      {"zip sfx", [&] { TZip32().MakeSfx(nullptr, "a.zip", o); }, message::kZipSfxUnsupported},
      {"zip delete", [&] { TZip32().Delete(nullptr, "a.zip", nullptr, o); }, message::kDeleteUnsupported},
      {"tar delete", [&] { TTgz32().Delete(nullptr, "a.tgz", nullptr, o); }, message::kDeleteUnsupported},
      {"cab pack", [&] { TCab32().Add(nullptr, "a.cab", nullptr, "", o); }, message::kCabLibraryNeeded},
  };
  for (const auto& c : cases) EXPECT_EQ(MessageOf(c.action), c.message) << c.what;
}

// The two operations the system performs, end to end, with the exact lines.
TEST_F(Drivers, ExportAndImportLinesPackAndExtractTheDossier) {
  ScratchFolder program;
  fs::create_directories(program / "Temp");
  fs::create_directories(program / "Images");
  const std::vector<std::string> tables = {"NT_TBL_MAIN.Cds", "NT_TBL_DETAIL.Cds", "PL_TBL_PROJECT_MOC.Cds"};
  // notes.txt and XXK-000013A.jpg sit beside the packed files but match neither pattern, so they
  // must not reach the archive.
  for (const std::string& t : tables) WriteBytes(program / "Temp" / t, PseudoText(3000, 7));
  WriteBytes(program / "Temp" / "notes.txt", ToBytes("not packed"));
  WriteBytes(program / "Images" / "XXK-000012A.jpg", ReadBytes(FixtureDir() / "inputs/photo.jpg"));
  WriteBytes(program / "Images" / "XXK-000013A.jpg", ToBytes("another dossier"));
  // The archive name contains a space and non-ASCII characters, which the command line must carry
  // inside quotes.
  const std::string archive = (program / "技術 名.lzh").string();

  TArchiveFile exporter;
  exporter.SetFileName(archive);
  exporter.Options().n = 1;
  exporter.Options().x = 0;
  const FileList patterns = {(program / "Temp/*.Cds").string(), (program / "Images/XXK-000012*.*").string()};
  // An empty base folder adds nothing to the line. The patterns are passed as written rather than
  // expanded, which gives the two spaces after -x0.
  EXPECT_EQ(exporter.PackFiles(nullptr, "", &patterns), result::kOk);
  EXPECT_EQ(exporter.LastCommandLine(),
            "u -+ -n1 -x0  \"" + archive + "\" \"" + patterns[0] + "\" \"" + patterns[1] + "\" ");

  const fs::path target = program / "Import";
  TArchiveFile importer;
  importer.SetFileName(archive);
  importer.Options().n = 1;
  importer.Options().x = 1;
  // Extraction writes the members by bare name into the target. The target's path gains a trailing
  // '/' on the command line.
  EXPECT_EQ(importer.ExtractFiles(nullptr, target.string(), nullptr), result::kOk);
  EXPECT_EQ(importer.LastCommandLine(), "x -+ -n1 -x1  \"" + archive + "\" \"" + target.string() + "/\" ");
  EXPECT_EQ(FilesBelow(target), (std::vector<std::string>{"NT_TBL_DETAIL.Cds", "NT_TBL_MAIN.Cds",
                                                          "PL_TBL_PROJECT_MOC.Cds", "XXK-000012A.jpg"}));
  // A byte-for-byte comparison shows the photo went through packing and extraction unchanged.
  EXPECT_EQ(ReadBytes(target / "XXK-000012A.jpg"), ReadBytes(FixtureDir() / "inputs/photo.jpg"));
}

// Calls the library's command entry directly with raw lines. Each line gives a result code instead
// of throwing. The cases run in order and build on one another: pack, extract, then delete.
TEST_F(Drivers, LhaLibraryInterpretsOnlyWhatItUnderstands) {
  ScratchFolder scratch;
  WriteBytes(scratch / "a.Cds", ToBytes("a"));
  const std::string archive = (scratch / "a.lzh").string();
  // The lookup name is lower case while the built-in registers "UNLHA32.DLL", so library names are
  // matched without regard to case.
  const auto unlha = std::get<CommandEntry>(*ArchiverLibraries::Load("unlha32.dll")->Find("Unlha"));
  const struct {
    std::string line;
    int code;
  } cases[] = {
      {"u -+ -n1 -x0  \"" + archive + "\" \"" + (scratch / "*.CDS").string() + "\" ", result::kOk},
      {"u -a1 \"" + archive + "\" \"" + (scratch / "a.Cds").string() + "\"", result::kNotSupported},
      {"l \"" + archive + "\"", result::kNotSupported},
      {"x \"" + archive, result::kBadCommandLine},
      {"u \"" + archive + "\" \"" + (scratch / "*.none").string() + "\"", result::kNoFiles},
      {"x \"" + (scratch / "a.Cds").string() + "\" \"" + (scratch / "out/").string() + "\"", result::kFailed},
      {"x -+ \"" + archive + "\" \"" + (scratch / "out/").string() + "\" \"A.*\"", result::kOk},
      {"d \"" + archive + "\" \"*.cds\"", result::kOk},
  };
  // Window handle, output buffer and size are all given as null or zero; the cases only check the
  // returned code.
  for (const auto& c : cases) EXPECT_EQ(unlha(nullptr, c.line, nullptr, 0), c.code) << c.line;
  EXPECT_EQ(FilesBelow(scratch / "out"), std::vector<std::string>{"a.Cds"});
  EXPECT_TRUE(ListLhaArchive(archive).empty());  // deleted again
  // The failed call stores its reason, which LastArchiverMessage returns afterward.
  EXPECT_EQ(unlha(nullptr, "x \"" + (scratch / "a.Cds").string() + "\"", nullptr, 0), result::kFailed);
  EXPECT_NE(LastArchiverMessage().find("LHA 形式の書庫ではありません"), std::string::npos);
}

// Packs two files through the component, then uses an LHA driver directly to list members through
// an open handle and to delete one.
TEST_F(Drivers, LhaDriverListsAndDeletesMembers) {
  ScratchFolder scratch;
  const std::string archive = (scratch / "a.lzh").string();
  WriteBytes(scratch / "one.txt", PseudoText(4000, 1));
  WriteBytes(scratch / "two.jpg", ReadBytes(FixtureDir() / "inputs/photo.jpg"));
  TArchiveFile file;
  file.SetFileName(archive);
  const FileList files = {(scratch / "one.txt").string(), (scratch / "two.jpg").string()};
  ASSERT_EQ(file.PackFiles(nullptr, "", &files), result::kOk);

  TLha32 lha;
  const ArchiveHandle handle = lha.OpenArchive(nullptr, archive, 0);
  ASSERT_NE(handle, 0U);
  IndividualInfo info;
  std::vector<std::string> seen;
  // Iteration stops at the first result other than kOk. The end of the list is not told apart from
  // a failure.
  for (int r = lha.FindFirst(handle, "*.*", info); r == result::kOk; r = lha.FindNext(handle, info))
    seen.push_back(info.file_name + " " + info.method + " " + std::to_string(info.original_size));
  // The handle must be closed before the archive is rewritten by Delete below.
  lha.CloseArchive(handle);
  EXPECT_EQ(seen, (std::vector<std::string>{"one.txt -lh5- 4000", "two.jpg -lh5- 22268"}));
  // A file that is not an LHA archive opens as handle 0.
  EXPECT_EQ(lha.OpenArchive(nullptr, (scratch / "one.txt").string(), 0), 0U);

  const FileList drop = {"ONE.TXT"};
  // The member name is given in upper case yet still matches one.txt. Exactly one member remains
  // afterward.
  EXPECT_EQ(lha.Delete(nullptr, archive, &drop, TArchiverOptions{}), result::kOk);
  EXPECT_EQ(lha.CommandLine(), "d -+  \"" + archive + "\" \"ONE.TXT\" ");
  ASSERT_EQ(ListLhaArchive(archive).size(), 1U);
}

// The same steps run for each of ZIP, tar and tgz in a fresh scratch folder. Files are given as an
// absolute pattern and as a name relative to the base folder. After extraction both appear under
// their bare names, without the "sub" folder.
TEST_F(Drivers, ZipTarAndTgzPackAndExtractUnderBareNames) {
  for (const std::string name : {"a.zip", "a.tar", "a.tgz"}) {
    ScratchFolder scratch;
    fs::create_directories(scratch / "in/sub");
    WriteBytes(scratch / "in/text.txt", PseudoText(5000, 3));
    WriteBytes(scratch / "in/sub/photo.jpg", ReadBytes(FixtureDir() / "inputs/photo.jpg"));
    TArchiveFile file;
    file.SetFileName((scratch / name).string());
    const FileList files = {(scratch / "in/*.txt").string(), "sub/photo.jpg"};
    ASSERT_EQ(file.PackFiles(nullptr, (scratch / "in").string(), &files), result::kOk) << LastArchiverMessage();
    // The bsdtar check runs only when that program is on the path. Otherwise the test relies on
    // the round trip alone.
    if (HaveProgram("bsdtar")) {
      EXPECT_EQ(RunQuiet("bsdtar -tf " + Quote(scratch / name)), 0) << name;
    }
    // The output folder does not exist yet; the extraction has to create it.
    ASSERT_EQ(file.ExtractFiles(nullptr, (scratch / "out").string(), nullptr), result::kOk) << LastArchiverMessage();
    EXPECT_EQ(FilesBelow(scratch / "out"), (std::vector<std::string>{"photo.jpg", "text.txt"})) << name;
    EXPECT_EQ(ReadBytes(scratch / "out/photo.jpg"), ReadBytes(FixtureDir() / "inputs/photo.jpg")) << name;
  }
}

// A folder named where the library expects a file fails the command with a
// message; nothing is thrown out of the library.
TEST_F(Drivers, AFolderWhereAFileBelongsFailsTheCommand) {
  ScratchFolder scratch;
  fs::create_directories(scratch / "folder.lzh");
  fs::create_directories(scratch / "folder.zip");
  fs::create_directories(scratch / "in/sub");
  WriteBytes(scratch / "in/a.txt", ToBytes("a"));
  const FileList with_folder = {(scratch / "in/a.txt").string(), (scratch / "in/sub").string()};
  const FileList plain = {(scratch / "in/a.txt").string()};
  const struct {
    std::string what;
    std::string archive;
    bool extract;
    const FileList* files;
  } cases[] = {
      {"extract an LHA folder", "folder.lzh", true, nullptr},
      {"pack into an LHA folder", "folder.lzh", false, &plain},
      {"pack a folder into LHA", "new.lzh", false, &with_folder},
      {"extract a ZIP folder", "folder.zip", true, nullptr},
      {"pack a folder into ZIP", "new.zip", false, &with_folder},
  };
  for (const auto& c : cases) {
    // Clears the shared message so each case's check sees only the text its own call stored.
    SetLastArchiverMessage("");
    TArchiveFile file;
    file.SetFileName((scratch / c.archive).string());
    const int code = c.extract ? file.ExtractFiles(nullptr, (scratch / "out").string(), nullptr)
                               : file.PackFiles(nullptr, "", c.files);
    EXPECT_EQ(code, result::kFailed) << c.what;
    EXPECT_NE(LastArchiverMessage().find("はフォルダーです"), std::string::npos)
        << c.what << ": " << LastArchiverMessage();
  }
  EXPECT_FALSE(fs::exists(scratch / "new.lzh"));
  EXPECT_FALSE(fs::exists(scratch / "new.zip"));
  EXPECT_FALSE(fs::exists(scratch / "out"));
}

// Computes the CRC-32 the ZIP headers need, using the reflected polynomial 0xEDB88320 with the
// usual all-ones start and final inversion. The term 0U - (crc & 1U) is all ones when the low bit
// is set and zero otherwise. That selects whether the polynomial is XORed in without a branch.
std::uint32_t Crc32(const Bytes& data) {
  std::uint32_t crc = 0xFFFFFFFFU;
  for (std::uint8_t byte : data) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320U & (0U - (crc & 1U)));
  }
  return ~crc;
}

// A ZIP of stored members; a member is marked UTF-8 (flag 0x800) or not.
struct ZipMember {
  std::string raw_name;
  bool utf8_flag;
  Bytes data;
};

// Builds the archive in memory: a local header and data for each member, then a central directory
// entry per member, then the end record. All values are little-endian. Method 0 stores the data,
// so compressed and uncompressed sizes are equal. Each directory entry records the offset where
// its member's local header starts.
Bytes ZipOf(const std::vector<ZipMember>& members) {
  Bytes out;
  Bytes directory;
  // Writes the low width bytes of v, least significant first. For example, v = 0x0800 with width 2
  // writes 0x00 then 0x08.
  auto le = [](Bytes& b, std::uint32_t v, int width) {
    for (int i = 0; i < width; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  for (const ZipMember& m : members) {
    const auto offset = static_cast<std::uint32_t>(out.size());
    const auto size = static_cast<std::uint32_t>(m.data.size());
    const auto name_size = static_cast<std::uint32_t>(m.raw_name.size());
    const std::uint32_t flags = m.utf8_flag ? 0x800 : 0;
    le(out, 0x04034B50, 4), le(out, 20, 2), le(out, flags, 2), le(out, 0, 2), le(out, 0, 2), le(out, 0x21, 2);
    le(out, Crc32(m.data), 4), le(out, size, 4), le(out, size, 4), le(out, name_size, 2), le(out, 0, 2);
    out.insert(out.end(), m.raw_name.begin(), m.raw_name.end());
    out.insert(out.end(), m.data.begin(), m.data.end());
    le(directory, 0x02014B50, 4), le(directory, 20, 2), le(directory, 20, 2), le(directory, flags, 2);
    le(directory, 0, 2), le(directory, 0, 2), le(directory, 0x21, 2), le(directory, Crc32(m.data), 4);
    le(directory, size, 4), le(directory, size, 4), le(directory, name_size, 2), le(directory, 0, 2);
    le(directory, 0, 2), le(directory, 0, 2), le(directory, 0, 2), le(directory, 0, 4), le(directory, offset, 4);
    directory.insert(directory.end(), m.raw_name.begin(), m.raw_name.end());
  }
  // The directory starts right after the last member's data. Its start and size go into the end
  // record so a reader can find it from the back of the file.
  const auto directory_at = static_cast<std::uint32_t>(out.size());
  out.insert(out.end(), directory.begin(), directory.end());
  const auto count = static_cast<std::uint32_t>(members.size());
  le(out, 0x06054B50, 4), le(out, 0, 2), le(out, 0, 2), le(out, count, 2), le(out, count, 2);
  le(out, static_cast<std::uint32_t>(directory.size()), 4), le(out, directory_at, 4), le(out, 0, 2);
  return out;
}

// Names without the UTF-8 flag are CP932, as Japanese Windows writes them;
// split before decoding, "表" (0x95 0x5C) would lose its second byte.
TEST_F(Drivers, ZipNamesWithoutTheUtf8FlagAreShiftJis) {
  ScratchFolder scratch;
  WriteBytes(scratch / "a.zip", ZipOf({{Utf8ToCp932("表.txt").bytes, false, ToBytes("cp932")},
                                       {Utf8ToCp932("フォルダ\\ソフト.txt").bytes, false, ToBytes("folder")},
                                       {"能力.txt", true, ToBytes("utf8")}}));
  TArchiveFile file;
  file.SetFileName((scratch / "a.zip").string());
  ASSERT_EQ(file.ExtractFiles(nullptr, (scratch / "out").string(), nullptr), result::kOk) << LastArchiverMessage();
  EXPECT_EQ(FilesBelow(scratch / "out"), (std::vector<std::string>{"ソフト.txt", "能力.txt", "表.txt"}));
  EXPECT_EQ(ReadBytes(scratch / "out/表.txt"), ToBytes("cp932"));
  EXPECT_EQ(ReadBytes(scratch / "out/ソフト.txt"), ToBytes("folder"));
}

// A one-folder, uncompressed cabinet holding one file.
Bytes Cabinet(const std::string& name, const Bytes& data) {
  Bytes b;
  auto le = [&](std::uint32_t v, int width) {
    for (int i = 0; i < width; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  const std::uint32_t files_at = 36 + 8;
  const std::uint32_t data_at = files_at + 16 + static_cast<std::uint32_t>(name.size()) + 1;
  const std::uint32_t total = data_at + 8 + static_cast<std::uint32_t>(data.size());
  for (char c : std::string("MSCF")) b.push_back(static_cast<std::uint8_t>(c));
  le(0, 4), le(total, 4), le(0, 4), le(files_at, 4), le(0, 4);
  b.push_back(3), b.push_back(1);
  le(1, 2), le(1, 2), le(0, 2), le(0, 2), le(0, 2);
  le(data_at, 4), le(1, 2), le(0, 2);  // folder: one data block, stored
  le(static_cast<std::uint32_t>(data.size()), 4), le(0, 4), le(0, 2), le(0x5822, 2), le(0x1883, 2), le(0x20, 2);
  for (char c : name) b.push_back(static_cast<std::uint8_t>(c));
  b.push_back(0);
  // The data block header holds a zero checksum and then the same size twice, since stored data is
  // not compressed.
  le(0, 4), le(static_cast<std::uint32_t>(data.size()), 2), le(static_cast<std::uint32_t>(data.size()), 2);
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

// The folder part of the member name is dropped, so only inside.txt appears. The driver still
// records its command line even though libarchive does the extracting.
TEST_F(Drivers, CabExtractsThroughLibarchive) {
  ScratchFolder scratch;
  const Bytes data = PseudoText(2000, 5);
  WriteBytes(scratch / "a.cab", Cabinet("folder\\inside.txt", data));
  TArchiveFile file;
  file.SetFileName((scratch / "a.cab").string());
  ASSERT_EQ(file.ExtractFiles(nullptr, (scratch / "out").string(), nullptr), result::kOk) << LastArchiverMessage();
  EXPECT_EQ(FilesBelow(scratch / "out"), std::vector<std::string>{"inside.txt"});
  EXPECT_EQ(ReadBytes(scratch / "out/inside.txt"), data);
  EXPECT_EQ(file.LastCommandLine(),
            "-x  \"" + (scratch / "a.cab").string() + "\" \"" + (scratch / "out").string() + "/\" ");
}

// A tar archive whose members no writer of ours would produce.
void WriteHostileTar(const fs::path& path, const std::string& name, int type, const std::string& link_target) {
  struct archive* a = archive_write_new();
  archive_write_set_format_pax_restricted(a);
  archive_write_open_filename(a, path.c_str());
  auto add = [&](const std::string& member, int member_type, const std::string& target, const std::string& body) {
    struct archive_entry* e = archive_entry_new();
    archive_entry_set_pathname(e, member.c_str());
    archive_entry_set_filetype(e, static_cast<unsigned>(member_type));
    archive_entry_set_perm(e, 0644);
    if (!target.empty()) archive_entry_set_symlink(e, target.c_str());
    archive_entry_set_size(e, static_cast<la_int64_t>(body.size()));
    archive_write_header(a, e);
    archive_write_data(a, body.data(), body.size());
    archive_entry_free(e);
  };
  add("good.txt", AE_IFREG, "", "good");
  add(name, type, link_target, type == AE_IFREG ? "evil" : "");
  archive_write_close(a);
  archive_write_free(a);
}

// Each archive has one ordinary member and one that points outside the target, is absolute, is a
// symlink to an absolute path, climbs out through "..", or has a ':' in its name. Extraction must
// fail and set a message.
TEST_F(Drivers, HostileTarArchivesAreRefusedWithoutWritingAnything) {
  const struct {
    std::string name;
    int type;
    std::string link;
  } cases[] = {{"../escape.txt", AE_IFREG, ""},
               {"/etc/abs.txt", AE_IFREG, ""},
               {"link.txt", AE_IFLNK, "/etc/passwd"},
               {"sub/../../up.txt", AE_IFREG, ""},
               {"good.txt:stream", AE_IFREG, ""}};
  for (const auto& c : cases) {
    ScratchFolder scratch;
    WriteHostileTar(scratch / "h.tar", c.name, c.type, c.link);
    TArchiveFile file;
    file.SetFileName((scratch / "h.tar").string());
    EXPECT_EQ(file.ExtractFiles(nullptr, (scratch / "target").string(), nullptr), result::kFailed) << c.name;
    EXPECT_FALSE(LastArchiverMessage().empty());
    // Only h.tar remains in the scratch folder. That means good.txt, which comes first in the
    // archive, is not written either, and the target folder is never created.
    EXPECT_EQ(FilesBelow(scratch.path()), std::vector<std::string>{"h.tar"}) << c.name;
  }
}

}  // namespace
}  // namespace tessaline::test
