// The export action's checks, the proposed name and a failed pack.
#include <gtest/gtest.h>

#include "common/atomic_file.h"
#include "common/cp932_codec.h"
#include "exchange/export_dossier.h"
#include "store/value_ops.h"
#include "tests/archive/archive_test_support.h"
#include "tests/exchange/exchange_fixture.h"

namespace tessaline::test {
namespace {

using exchange::ExportResult;

// Titles are turned into CP932 bytes first, as the store holds them; the cases show slash, colon,
// question mark, angle brackets and bar dropped, outer spaces trimmed, and % and ' widened to
// their full-width forms.
TEST(ProposedFileName, DropsWhatNoFileNameHoldsAndWidensPercentAndQuote) {
  const struct {
    const char* title;
    const char* proposed;
  } cases[] = {
      {"A/B:C?", "ABC.lzh"},
      {"  橋梁 工法  ", "橋梁 工法.lzh"},
      {"50%の'技術'", "50％の’技術’.lzh"},
      {"＜新＞工法｜補強", "新工法補強.lzh"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(exchange::ProposedFileName(Utf8ToCp932(c.title).bytes), c.proposed) << c.title;
}

// Each test gets a store of three generated dossiers, the second being the full one with pictures,
// and a scratch folder for archive targets.
class ExportChecks : public ::testing::Test {
 protected:
  // `missing` is the answer of the required-items check; true makes the export stop before any
  // message or dialog.
  ExportResult Export(bool missing = false) {
    exchange::ExportServices services{folder_.messages(), folder_.dialogs(), [missing] { return missing; }};
    return exchange::ExportCurrentDossier(folder_.dm(), services);
  }
  ScratchFolder scratch_;
  ExchangeFolder folder_{3, 2};
};

TEST_F(ExportChecks, MissingRequiredItemsStopBeforeAnythingIsAsked) {
  folder_.Select("XXK-000002");
  EXPECT_EQ(Export(true), ExportResult::kStopped);
  EXPECT_TRUE(folder_.messages().Shown().empty());
  EXPECT_TRUE(folder_.dialogs().SaveRequests().empty());
}

TEST_F(ExportChecks, TheSaveDialogProposesTheTitleOnTheDesktop) {
  folder_.Select("XXK-000002");
  // The slash is one of the characters ProposedFileName drops, which is why the dialog below
  // proposes 新工法.lzh.
  folder_.dm().main().setValue("TECH_TITLE", store::Value(Utf8ToCp932("新/工法").bytes));
  folder_.dm().main().post();
  folder_.dialogs().SetDesktop(scratch_.path());
  // Choosing no file is how the scripted dialog cancels.
  folder_.dialogs().ChooseSave(std::nullopt);
  EXPECT_EQ(Export(), ExportResult::kCancelled);
  EXPECT_EQ(folder_.dialogs().SaveRequests(),
            (std::vector<SaveFileRequest>{{"", "新技術データ|*.lzh", scratch_.path(), "新工法.lzh", "lzh"}}));
  // The stamps were posted before the dialog.
  EXPECT_EQ(folder_.dm().main().fieldText("REG_VERSION"), "7800");
  EXPECT_EQ(folder_.dm().main().fieldText("DATA_TYPE_CODE"), "1");
  // A cancelled export leaves nothing behind in the program's Temp folder.
  EXPECT_TRUE(FilesIn(folder_.folder().Temp()).empty());
}

TEST_F(ExportChecks, AnEmptyStoreHasNothingToExport) {
  // A separate folder with no dossiers at all, not the fixture's.
  ExchangeFolder empty(0);
  exchange::ExportServices services{empty.messages(), empty.dialogs(), [] { return false; }};
  EXPECT_EQ(exchange::ExportCurrentDossier(empty.dm(), services), ExportResult::kStopped);
  EXPECT_EQ(empty.messages().Shown(),
            (std::vector<Message>{{"注意", "登録用ファイルを作成できません。", MessageIcon::Warning, kOk}}));
}

TEST_F(ExportChecks, AnEmptyRegistrationNumberIsRepairedAndExportStops) {
  folder_.Select("XXK-000002");
  store::TDM1& dm = folder_.dm();
  // The dossier's rows lose their number together with the main row, as a damaged store has it.
  const std::size_t contacts = static_cast<std::size_t>(dm.cursor("NT_TBL_COMPANY").rowCount());
  const std::size_t lines = static_cast<std::size_t>(dm.cursor("NT_TBL_COMPARE_DETAIL").rowCount());
  // Without contact rows the count comparison after the repair would prove nothing.
  ASSERT_GT(contacts, 0U);
  // NT_TBL_COMPARE_DETAIL is not changed here; its rows are counted above and later expected under
  // the repaired REC_ID.
  for (const char* table : {"NT_TBL_COMPANY", "NT_TBL_DETAIL", "NT_TBL_COMPARE_MAIN"}) {
    store::Table& t = dm.table(table);
    const int field = t.requireField("REG_NO");
    for (const store::RowId id : t.rowIds()) {
      store::Row row = t.row(id);
      // Only this dossier's rows lose their number; other dossiers keep theirs.
      if (row[static_cast<std::size_t>(field)].bytes() != "XXK-000002") continue;
      row[static_cast<std::size_t>(field)] = store::Value("");
      t.updateRow(id, row);
    }
  }
  dm.main().setValue("REG_NO", store::Value(""));
  dm.main().post();
  EXPECT_EQ(Export(), ExportResult::kStopped);
  EXPECT_EQ(folder_.messages().Shown().back(),
            (Message{"Tessaline",
                     "選択データにエラーが発生しました。\r\n\r\nすべての写真ファイルを選択し直し、入力データを再確認して"
                     "から、再度提出用ファイル作成を実行してください。",
                     MessageIcon::Error, kOk}));
  // The repair gave the dossier XXK-990001, and the checks below show its company, detail and
  // comparison rows followed it, the comparison tables by REC_ID 990001.
  EXPECT_EQ(dm.main().fieldText("REG_NO"), "XXK-990001");
  EXPECT_EQ(RowsOf(dm.table("NT_TBL_COMPANY"), "REG_NO", "XXK-990001").size(), contacts);
  EXPECT_EQ(RowsOf(dm.table("NT_TBL_DETAIL"), "REG_NO", "XXK-990001").size(), 1U);
  EXPECT_EQ(RowsOf(dm.table("NT_TBL_COMPARE_MAIN"), "REC_ID", "990001").size(), 1U);
  EXPECT_EQ(RowsOf(dm.table("NT_TBL_COMPARE_DETAIL"), "REC_ID", "990001").size(), lines);
  // The save dialog is never reached once the repair stopped the export.
  EXPECT_TRUE(folder_.dialogs().SaveRequests().empty());
}

TEST_F(ExportChecks, AFailedPackKeepsTheExistingArchiveAndSaysWhy) {
  folder_.Select("XXK-000002");
  const fs::path target = scratch_ / "out.lzh";
  // An archive already at the target, which the failed export must leave byte for byte.
  store::WriteFileAtomically(target, "the archive of yesterday");
  // A picture file whose name Shift-JIS cannot hold cannot be packed.
  store::WriteFileAtomically(folder_.folder().Images() / "XXK-000002😀.jpg", "x");
  folder_.dialogs().ChooseSave(target);
  EXPECT_EQ(Export(), ExportResult::kFailed);
  EXPECT_EQ(store::ReadWholeFile(target), "the archive of yesterday");
  // Only the old archive remains in the scratch folder, so no partial archive was left there.
  EXPECT_EQ(FilesIn(scratch_.path()).size(), 1U);  // no partial archive left
  ASSERT_EQ(folder_.messages().Shown().size(), 1U);
  EXPECT_EQ(folder_.messages().Shown()[0].icon, MessageIcon::Error);
  EXPECT_NE(folder_.messages().Shown()[0].text.find("Shift-JIS で表せない"), std::string::npos)
      << folder_.messages().Shown()[0].text;
  EXPECT_TRUE(FilesIn(folder_.folder().Temp()).empty());
}

TEST_F(ExportChecks, AMissingPictureOrATargetInTempWritesNoArchive) {
  folder_.Select("XXK-000002");
  const fs::path images = folder_.folder().Images();
  std::string picture;  // the file of the dossier's first picture row
  for (const auto& [name, bytes] : FilesIn(images))
    if (name.starts_with("XXK-000002") && picture.empty()) picture = name;
  ASSERT_FALSE(picture.empty());
  const struct {
    const char* what;
    fs::path target;
    bool pictureGone;
    std::string told;  // a part of the error message
  } cases[] = {
      {"target in Temp", folder_.folder().Temp() / "out.lzh", false,
       (folder_.folder().Temp() / "out.lzh").string() +
           ": プログラムの作業用フォルダー「Temp」には保存できません。別のフォルダーを選んで下さい。"},
      {"target in Temp by another path", folder_.folder().Images() / ".." / "Temp" / "out.lzh", false, "「Temp」"},
      {"a picture gone", scratch_ / "out.lzh", true,
       "写真ファイル「" + picture +
           "」が見つかりません。写真を選択し直してから、再度提出用ファイル作成を実行してください。"},
  };
  // The cases share one folder and run in order; the picture is removed only in the last case, so
  // the earlier ones still find it.
  for (const auto& c : cases) {
    if (c.pictureGone) fs::remove(images / picture);
    folder_.dialogs().ChooseSave(c.target);
    EXPECT_EQ(Export(), ExportResult::kFailed) << c.what;
    const Message told = folder_.messages().Shown().back();
    EXPECT_EQ(told.icon, MessageIcon::Error) << c.what;
    EXPECT_NE(told.text.find(c.told), std::string::npos) << c.what << told.text;
    // No case writes an archive at its target.
    EXPECT_FALSE(fs::exists(c.target)) << c.what;
    EXPECT_TRUE(FilesIn(folder_.folder().Temp()).empty()) << c.what;
  }
  // None of the failed exports left anything in the scratch folder.
  EXPECT_TRUE(FilesIn(scratch_.path()).empty());
}

TEST_F(ExportChecks, ASuccessfulExportReplacesTheArchiveOfTheSameName) {
  folder_.Select("XXK-000002");
  // The chosen name has no extension; the export adds .lzh, so the existing file with that
  // extension is the one replaced.
  const fs::path target = scratch_ / "name without extension";
  store::WriteFileAtomically(scratch_ / "name without extension.lzh", "old");
  folder_.dialogs().ChooseSave(target);
  EXPECT_EQ(Export(), ExportResult::kExported);
  EXPECT_NE(store::ReadWholeFile(scratch_ / "name without extension.lzh"), "old");
  // The message names the folder with a trailing slash and the file with its added extension.
  EXPECT_EQ(folder_.messages().Shown().back().text,
            "\"" + scratch_.path().string() + "/\"にファイル\"name without extension.lzh\"をエクスポートしました。");
}

}  // namespace
}  // namespace tessaline::test
