// Other LHA tools read what export writes and write what import reads; a
// legacy record file goes through the real converter.
#include <algorithm>

#include <gtest/gtest.h>

#include "archive/lha_extract.h"
#include "common/atomic_file.h"
#include "exchange/export_dossier.h"
#include "exchange/import_dossier.h"
#include "exchange/spawned_converter.h"
#include "store/value_ops.h"
#include "tests/archive/archive_test_support.h"
#include "tests/converter/legacy_file_writer.h"
#include "tests/exchange/exchange_fixture.h"

namespace tessaline::test {
namespace {

using exchange::ImportResult;

// Expands to a bare if statement, so use it as a whole statement in a test body, never as the
// single branch of an unbraced if.
#define REQUIRE_PEER(name) \
  if (!HaveProgram(name)) GTEST_SKIP() << name << " is not installed (scripts/install-deps.sh installs it)"

// lhasa gives a name written wholly in capitals back in small letters, as
// MS-DOS archivers expect; names in the program folder are found without
// regard to case all the same.
std::map<std::string, std::string> ByFoldedName(const std::map<std::string, std::string>& files) {
  std::map<std::string, std::string> folded;
  for (const auto& [name, bytes] : files) {
    std::string lower = name;
    // The cast to unsigned char keeps tolower defined for bytes above 127.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Two names that differ only in case fold to one key, and the later one in map order
    // overwrites the earlier.
    folded[lower] = bytes;
  }
  return folded;
}

std::vector<std::string> Names(const std::map<std::string, std::string>& files) {
  std::vector<std::string> names;
  // "name size" entries let a mismatch in names or lengths show up as a readable list diff before
  // any bytes are compared.
  for (const auto& entry : files) names.push_back(entry.first + " " + std::to_string(entry.second.size()));
  return names;
}

class Peers : public ::testing::Test {
 protected:
  void SetUp() override {
    source_.Select("XXK-000012");
    source_.dialogs().ChooseSave(archive_);
    exchange::ExportServices services{source_.messages(), source_.dialogs(), [] { return false; }};
    // One export serves both tests in this fixture.
    ASSERT_EQ(exchange::ExportCurrentDossier(source_.dm(), services), exchange::ExportResult::kExported);
    archive::ExtractLhaArchive(archive_, ours_, {});
    // The project's own extractor must yield all 20 members, the table files and the seven
    // pictures, which serve as the reference below.
    ASSERT_EQ(FilesIn(ours_).size(), 20U);
  }
  ScratchFolder scratch_;
  ExchangeFolder source_{12, 12};
  // Built from scratch_, which is declared earlier and so already exists.
  fs::path archive_ = scratch_ / "export.lzh";
  fs::path ours_ = scratch_ / "ours";
};

TEST_F(Peers, ExtractEveryMemberByteForByte) {
  const struct {
    const char* program;
    // Tests without these programs are skipped instead of failed.
    std::string command;  // %o: output folder
  } peers[] = {
      {"lhasa", "lhasa xqw=%o " + Quote(archive_)},
      {"7z", "7z x -y -o%o " + Quote(archive_)},
      {"bsdtar", "bsdtar -x -C %o -f " + Quote(archive_)},
  };
  // Counts the peers that actually ran, so the test can skip when none is installed.
  int ran = 0;
  for (const auto& peer : peers) {
    if (!HaveProgram(peer.program)) continue;
    ++ran;
    const fs::path out = scratch_ / peer.program;
    fs::create_directories(out);
    std::string command = peer.command;
    // Only the first "%o" is replaced, and each command holds one.
    command.replace(command.find("%o"), 2, Quote(out));
    EXPECT_EQ(RunQuiet(command), 0) << peer.program;
    const auto theirs = ByFoldedName(FilesIn(out));
    const auto ours = ByFoldedName(FilesIn(ours_));
    // Asserted so that at() below finds every name that ours holds.
    ASSERT_EQ(Names(theirs), Names(ours)) << peer.program;
    for (const auto& [name, bytes] : ours) EXPECT_TRUE(theirs.at(name) == bytes) << peer.program << ": " << name;
  }
  if (ran == 0) GTEST_SKIP() << "no LHA peer is installed (scripts/install-deps.sh installs them)";
}

TEST_F(Peers, AnArchiveMadeByJlhaFromExportedFilesIsImported) {
  REQUIRE_PEER("jlha");
  const fs::path made = scratch_ / "jlha.lzh";
  // Packing from inside ours_ gives members bare names. The command's return value is not checked;
  // the archive's presence is asserted instead.
  RunQuiet("cd " + Quote(ours_) + " && jlha aq " + Quote(made) + " *");
  ASSERT_TRUE(fs::exists(made));
  // A target of 5 dossiers, so the import must take number 6.
  ExchangeFolder target(5);
  const exchange::ImportOutcome imported = exchange::ImportArchive(target.dm(), made, target.messages());
  ASSERT_EQ(imported.result, ImportResult::kImported)
      << (target.messages().Shown().empty() ? "" : target.messages().Shown().back().text);
  EXPECT_EQ(imported.regNo, "XXK-000006");
  // The full dossier's 4 contact rows and 7 picture rows arrive through the other tool's archive.
  EXPECT_EQ(RowsOf(target.dm().table("NT_TBL_COMPANY"), "REG_NO", imported.regNo).size(), 4U);
  EXPECT_EQ(RowsOf(target.dm().table("NT_TBL_INFO_IMAGES"), "REG_NO", imported.regNo).size(), 7U);
}

TEST(EncodedConverterPath, WritesEveryBlankAsTheToken) {
  // The outer blanks vanish, and each inner blank becomes "spacespacespace": "a b" yields three
  // "space"s and the two blanks of "My  File" yield six.
  EXPECT_EQ(exchange::EncodedConverterPath(" /home/a b/My  File.nt6 "),
            "/home/aspacespacespaceb/Myspacespacespacespacespacespace" "File.nt6");
}

// The legacy files of one dossier in a folder whose name holds blanks.
class LegacyImport : public ::testing::Test {
 protected:
  // One legacy dossier, TH-000001: a record file at version 6100, a comparison index linking it to
  // REC_ID 7, and one cost line for 7.
  void SetUp() override {
    fs::create_directories(legacy_);
    NewTechRecordDescription record;
    record.texts = {{"REG_NO", "TH-000001"}, {"TECH_TITLE", "title"}, {"REG_DATE", "2001/02/03"}};
    store::WriteFileAtomically(legacy_ / "NewTech.nt6", WriteNewTechFile({.version = 6100, .records = {record}}));
    store::WriteFileAtomically(
        legacy_ / "CmpTech.id6",
        WriteComparisonIndexFile({.records = {{.regNo = "TH-000001", .recId = 7, .baseUnit = "m2"}}}));
    store::WriteFileAtomically(legacy_ / "CmpTech.ct6",
                               WriteComparisonLineFile({{.recId = 7, .ord = 1, .item = "item", .price = 10}}));
  }
  // Bundles the target's recorders with the real converter. The test body keeps the result in a
  // local so the services outlive the calls.
  exchange::ImportServices services() { return {target_.messages(), target_.dialogs(), converter_}; }

  ScratchFolder scratch_;
  // Blanks in the folder names force the converter path through the encoding.
  fs::path legacy_ = scratch_ / "old data" / "from 2003";
  ExchangeFolder target_{5};
  exchange::SpawnedConverter converter_;
};

const char* const kLegacyImported =
    "旧新技術データを取り込みました。\r\n分類と区分、及び画像ファイルについては選択しなおしてください。";

TEST_F(LegacyImport, ThroughTheRealConverterWithAndWithoutTheComparison) {
  InstallConverter(target_.folder());
  for (const bool withComparison : {false, true}) {
    // The queued answer decides whether the comparison is taken. Only with Yes is the CmpTech.id6
    // choice scripted for the file dialog.
    target_.messages().Answer(withComparison ? kYes : kNo);
    if (withComparison) target_.dialogs().ChooseOfType(TypedChoice{legacy_ / "CmpTech.id6", 0});
    auto s = services();
    const std::size_t shownBefore = target_.messages().Shown().size();
    const exchange::ImportOutcome imported = exchange::ImportLegacyFile(target_.dm(), legacy_ / "NewTech.nt6", s);
    ASSERT_EQ(imported.result, ImportResult::kImported) << target_.messages().Shown().back().text;
    // The converted data has the oldest layout; its upgrade is told once per import.
    const auto& shown = target_.messages().Shown();
    // The upgrade notice must appear exactly once among the messages of this import.
    EXPECT_EQ(std::count_if(shown.begin() + static_cast<std::ptrdiff_t>(shownBefore), shown.end(),
                            [](const Message& m) { return m.text.starts_with("このデータは古いバージョンのデータです"); }),
              1);
    // The first round takes 6, so the second takes 7.
    EXPECT_EQ(imported.regNo, withComparison ? "XXK-000007" : "XXK-000006");
    EXPECT_EQ(target_.messages().Shown().back(), (Message{"注意", kLegacyImported, MessageIcon::Warning, kOk}));
    const auto main = RowsOf(target_.dm().table("NT_TBL_MAIN"), "REG_NO", imported.regNo);
    ASSERT_EQ(main.size(), 1U);
    EXPECT_EQ(store::FieldText(main[0][static_cast<std::size_t>(target_.dm().table("NT_TBL_MAIN").requireField("TECH_TITLE"))]),
              "title");
    // The comparison key is the number without prefix and zeros, "6" or "7".
    const std::string comparison = std::to_string(std::stoi(imported.regNo.substr(4)));
    EXPECT_EQ(RowsOf(target_.dm().table("NT_TBL_COMPARE_DETAIL"), "REC_ID", comparison).size(), withComparison ? 1U : 0U);
    EXPECT_TRUE(FilesIn(target_.folder().Temp()).empty());
  }
  // Only the Yes round asks for a file, so there is exactly one typed request.
  ASSERT_EQ(target_.dialogs().TypedRequests().size(), 1U);
  EXPECT_EQ(target_.dialogs().TypedRequests()[0],
            (TypedOpenRequest{"", "旧活用の効果データ|CmpTech.id6|", legacy_, "CmpTech.id6"}));
}

TEST_F(LegacyImport, AMissingOrFailingConverterImportsNothing) {
  const auto before = FilesIn(target_.folder().Store());
  // No converter in the program folder.
  auto s = services();
  // No converter is installed yet, so the import fails with one error message.
  EXPECT_EQ(exchange::ImportLegacyFile(target_.dm(), legacy_ / "NewTech.nt6", s).result, ImportResult::kFailed);
  ASSERT_EQ(target_.messages().Shown().size(), 1U);
  EXPECT_EQ(target_.messages().Shown()[0].icon, MessageIcon::Error);
  EXPECT_TRUE(target_.messages().Shown()[0].text.starts_with("旧新技術データを変換できませんでした。"));
  // The real converter refusing the file's version: its own message is shown.
  InstallConverter(target_.folder());
  // The real converter rejects version 6000 and names the program version to use.
  store::WriteFileAtomically(legacy_ / "NewTech.nt6", WriteNewTechFile({.version = 6000, .records = {{}}}));
  EXPECT_EQ(exchange::ImportLegacyFile(target_.dm(), legacy_ / "NewTech.nt6", s).result, ImportResult::kFailed);
  EXPECT_NE(target_.messages().Shown().back().text.find("Ver.6000のプログラムを使用してください"), std::string::npos)
      << target_.messages().Shown().back().text;
  // A damaged header is no legacy file, not a file of an impossible version.
  store::WriteFileAtomically(legacy_ / "NewTech.nt6", WriteNewTechFile({.version = -2115964948, .records = {{}}}));
  // A header value far outside any version must be reported as not a legacy file, with no version
  // in the message.
  EXPECT_EQ(exchange::ImportLegacyFile(target_.dm(), legacy_ / "NewTech.nt6", s).result, ImportResult::kFailed);
  EXPECT_NE(target_.messages().Shown().back().text.find("「NewTech.nt6」は旧形式のデータファイルではありません"),
            std::string::npos)
      << target_.messages().Shown().back().text;
  EXPECT_EQ(target_.messages().Shown().back().text.find("Ver."), std::string::npos);
  // None of the three failures may touch the store files, the 5 main rows or Temp.
  EXPECT_EQ(FilesIn(target_.folder().Store()), before);
  EXPECT_EQ(target_.dm().table("NT_TBL_MAIN").rowCount(), 5U);
  EXPECT_TRUE(FilesIn(target_.folder().Temp()).empty());
}

TEST_F(LegacyImport, TheDialogChoosesTheModeAndRemembersTheFolder) {
  ScriptedConverter scripted;
  // One scripted outcome, enough for the single converter call below.
  scripted.outcomes = {{true, 0, ""}};
  exchange::ImportServices s{target_.messages(), target_.dialogs(), scripted};
  // Requests open on the desktop until a folder has been remembered.
  target_.dialogs().SetDesktop(scratch_.path());
  fs::path remembered;
  // Cancelled: nothing remembered.
  target_.dialogs().ChooseOfType(std::nullopt);
  EXPECT_EQ(exchange::ImportWithDialog(target_.dm(), s, remembered).result, ImportResult::kCancelled);
  // "NewTech.nt6" with the first type: not our data, no converter.
  target_.dialogs().ChooseOfType(TypedChoice{legacy_ / "NewTech.nt6", 0});
  EXPECT_EQ(exchange::ImportWithDialog(target_.dm(), s, remembered).result, ImportResult::kRefused);
  EXPECT_EQ(target_.messages().Shown().back().text, "新技術データではありません。");
  EXPECT_TRUE(scripted.calls.empty());
  // The folder is remembered even though the import was refused.
  EXPECT_EQ(remembered, legacy_);
  // With the second type: the converter, started from the program folder with the encoded path.
  target_.dialogs().ChooseOfType(TypedChoice{legacy_ / "NewTech.nt6", 1});
  target_.messages().Answer(kNo);
  exchange::ImportWithDialog(target_.dm(), s, remembered);
  ASSERT_EQ(scripted.calls.size(), 1U);
  // The converter is started from the program folder's root.
  EXPECT_EQ(scripted.calls[0].program, target_.folder().Root() / "Mirvane");
  // The second argument is the text "1".
  EXPECT_EQ(scripted.calls[0].arguments,
            (std::vector<std::string>{exchange::EncodedConverterPath(legacy_ / "NewTech.nt6"), "1"}));
  const auto& requests = target_.dialogs().TypedRequests();
  // The cancelled and the refused choices both opened on the desktop, because nothing was
  // remembered before either. The third request opens in the folder remembered from the second.
  ASSERT_EQ(requests.size(), 3U);
  const TypedOpenRequest onDesktop{"", "新技術データ|*.lzh|旧新技術データ|NewTech.nt6", scratch_.path(), ""};
  EXPECT_EQ(requests[0], onDesktop);
  EXPECT_EQ(requests[1], onDesktop);
  EXPECT_EQ(requests[2].folder, legacy_);
}

}  // namespace
}  // namespace tessaline::test
