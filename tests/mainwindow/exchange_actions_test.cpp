// The main window's export and import actions on a real store, with the
// file dialogs scripted and the converter started as a process.
#include <QAbstractItemModel>
#include <QTableView>

#include "archive/lha_extract.h"
#include "common/atomic_file.h"
#include "dossier/testing/older_versions.h"
#include "mainwindow/list_page.h"
#include "tests/converter/legacy_file_writer.h"
#include "tests/mainwindow/lifecycle_fixture.h"
#include "tests/support/scripted_file_dialogs.h"

namespace tessaline::test {

class ExchangeActionsTest : public QObject {
  Q_OBJECT

 private:
  // A session whose program folder has its empty templates and our dialogs.
  struct Session {
    explicit Session(int dossiers) : session(dossiers) {
      store::testing::WriteTemplates(session.Root() / "Zero");
      fs::create_directories(session.Root() / "Temp");
      session.Form().SetFileDialogs(dialogs);
    }
    // The generated dossiers lack required items (their store has no code
    // tables); tests of the archive itself let them count as complete.
    // Their picture rows name files that Images/ does not hold, which
    // export refuses: the tests of the archive itself drop them.
    void TakeAsComplete() {
      session.Form().Exchange().SetRequiredItemsCheck([] { return false; });
      store::Table& pictures = session.Data().table("NT_TBL_INFO_IMAGES");
      for (const store::RowId id : pictures.rowIds()) pictures.removeRow(id);
    }
    LifecycleSession session;
    ScriptedFileDialogs dialogs;
  };

  static int ListRows(TFrmMain& form) { return form.List()->Grid()->model()->rowCount(); }

 private slots:
  void ExportWritesTheArchiveAndDisablesTheSaveCommands() {
    Session s(4);
    s.TakeAsComplete();
    QTemporaryDir out;
    s.session.Data().main().locate({"REG_NO"}, {store::Value("XXK-000003")});
    s.session.Form().EnablePost();
    const fs::path target = fs::path(out.path().toStdString()) / "dossier.lzh";
    s.dialogs.ChooseSave(target);
    Action(s.session.Form(), "ActExport")->trigger();
    QVERIFY(fs::exists(target));
    const auto members = archive::ListLhaArchive(target);
    QCOMPARE(members.size(), std::size_t{13});
    QCOMPARE(s.session.Messages().Shown().back().icon, MessageIcon::Information);
    QVERIFY(!Button(s.session.Form(), "BitBtnPost")->isEnabled());
    QVERIFY(!Action(s.session.Form(), "ActCancel")->isEnabled());
  }

  void MissingRequiredItemsStopTheExport() {
    Session s(2);
    Action(s.session.Form(), "ActExport")->trigger();
    QVERIFY(!s.session.Messages().Shown().empty());
    const Message& shown = s.session.Messages().Shown().back();
    QVERIFY(shown.text.starts_with("以下の入力必須項目が未入力であるため、登録用ファイルが作成できません。"));
    QCOMPARE(shown.icon, MessageIcon::Error);
    QVERIFY(s.dialogs.SaveRequests().empty());
  }

  void ImportAddsTheDossierToTheListAndSelectsIt() {
    Session source(3);
    source.TakeAsComplete();
    QTemporaryDir out;
    const fs::path archive = fs::path(out.path().toStdString()) / "in.lzh";
    source.dialogs.ChooseSave(archive);
    Action(source.session.Form(), "ActExport")->trigger();
    QVERIFY(fs::exists(archive));

    Session target(5);
    target.dialogs.SetDesktop(out.path().toStdString());
    const int before = ListRows(target.session.Form());
    target.dialogs.ChooseOfType(TypedChoice{archive, 0});
    Action(target.session.Form(), "ActImport")->trigger();
    QCOMPARE(ListRows(target.session.Form()), before + 1);
    QCOMPARE(target.session.Data().main().fieldText("REG_NO"), std::string("XXK-000006"));
    QCOMPARE(RowsInFile(target.session.Store(), "NT_TBL_MAIN", "REG_NO", "XXK-000006"), 1);
    QVERIFY(target.session.Messages().Shown().empty());
    // The dialog opens in the folder of the last file chosen.
    target.dialogs.ChooseOfType(std::nullopt);
    Action(target.session.Form(), "ActImport")->trigger();
    QCOMPARE(target.dialogs.TypedRequests().size(), std::size_t{2});
    QCOMPARE(target.dialogs.TypedRequests()[1].folder, archive.parent_path());
  }

  void LegacyImportRunsTheConverterOfTheProgramFolder() {
    Session s(2);
    fs::create_symlink(MIRVANE_PROGRAM, s.session.Root() / "Mirvane");
    QTemporaryDir legacy;
    const fs::path folder = fs::path(legacy.path().toStdString()) / "old data";
    fs::create_directories(folder);
    NewTechRecordDescription record;
    record.texts = {{"REG_NO", "TH-000001"}, {"TECH_TITLE", "legacy title"}};
    store::WriteFileAtomically(folder / "NewTech.nt6", WriteNewTechFile({.version = 6100, .records = {record}}));
    s.dialogs.ChooseOfType(TypedChoice{folder / "NewTech.nt6", 1});
    s.session.Messages().Answer(kNo);  // no comparison files
    Action(s.session.Form(), "ActImport")->trigger();
    QCOMPARE(s.session.Messages().Shown().back().text,
             std::string("旧新技術データを取り込みました。\r\n分類と区分、及び画像ファイルについては選択しなおしてください。"));
    QCOMPARE(FieldInFile(s.session.Store(), "NT_TBL_MAIN", "REG_NO", "XXK-000003", "TECH_TITLE"),
             std::string("legacy title"));
  }
};

}  // namespace tessaline::test

QTEST_MAIN(tessaline::test::ExchangeActionsTest)
#include "exchange_actions_test.moc"
