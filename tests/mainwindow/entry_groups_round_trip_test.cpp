// A classification, a construction condition and a text table typed into a
// new dossier reach their table files on Save and come back when the
// dossier is opened again after the program restarted.

#include <fstream>

#include <QCheckBox>
#include <QTabWidget>
#include <QTest>

#include "common/cp932_codec.h"
#include "dossier/testing/store_generator.h"
#include "mainwindow/frm_main.h"
#include "mainwindow/scroll_page.h"
#include "pages/classification_selectors.h"
#include "pages/text_tables.h"
#include "store/data_module.h"
#include "tests/mainwindow/lifecycle_fixture.h"
#include "tests/support/scripted_messages.h"
#include "widgets/db_edit.h"

namespace tessaline::test {

namespace fs = std::filesystem;

// The program on a folder, with the classification lists chosen as the user does.
struct Program : ProgramOnFolder {
  using ProgramOnFolder::ProgramOnFolder;
  // Drops the list down before searching, as the user does, then sets the index and emits
  // activated by hand, because setCurrentIndex alone never emits activated; findText gives -1 when
  // the title is not offered.
  void Choose(const char* listName, const QString& title) {
    auto& list = Find<pages::LevelList>(listName);
    list.showPopup();
    const int index = list.findText(title);
    list.hidePopup();
    list.setCurrentIndex(index);
    emit list.activated(index);
  }
};

class EntryGroupsRoundTripTest : public QObject {
  Q_OBJECT

 private slots:
  void answersSurviveSaveAndRestart() {
    QTemporaryDir dir;
    const fs::path root(dir.path().toStdString());
    store::testing::WriteStore(root / "FLATT_FILES", 2);
    fs::create_directories(root / "Images");
    std::ofstream(root / "HELP.TXT", std::ios::binary) << "help";
    // Its rows are keyed by 1010101, the level-3 code chosen below, and written in CP932 with CR
    // LF.
    std::ofstream(root / "CNSTDEF.TXT", std::ios::binary)
        << Utf8ToCp932("1010101\t1\tM\t構造物\t橋梁/擁壁/函渠\r\n1010101\t2\tN\t長さ\tm\r\n").bytes;
    std::string regNo;
    {
      // This program is destroyed at the end of the block, so the second one reads only what Save
      // wrote to the folder.
      Program p(root);
      // Rows are added before Start so that the level lists can offer these titles.
      const auto add = [&p](const char* table, double code, const char* title) {
        p.data->table(table).appendRow({store::Value(code), store::Value(Utf8ToCp932(title).bytes)});
      };
      add("NT_STBL_INFO_GRP3", 101, "共通工");
      add("NT_STBL_INFO_GRP4", 10101, "作業土工");
      add("NT_STBL_INFO_GRP5", 1010101, "床掘り");
      p.Start();
      p.form->Lifecycle()->ActNewExecute();
      // The new dossier's number is kept to find it again after the restart.
      regNo = p.data->main().fieldText("REG_NO");
      p.Find<DBEdit>("TECH_TITLE").setTextAndCaret(QStringLiteral("往復"), 0);
      p.Choose("Level1", QStringLiteral("共通工"));
      p.Choose("Level2", QStringLiteral("作業土工"));
      p.Choose("Level3", QStringLiteral("床掘り"));
      // The second page is shown first, since isVisible is false on a hidden page.
      p.form->PageControl()->setCurrentWidget(p.form->EntryPage(1));
      QVERIFY(p.Find<QCheckBox>("CheckBox2").isVisible());
      QTest::mouseClick(&p.Find<QCheckBox>("CheckBox2"), Qt::LeftButton);
      auto& length = p.Find<DBEdit>("DBEdit_N2");
      // Tab focus and selectAll make the typed 7.5 replace what the edit held.
      length.setFocus(Qt::TabFocusReason);
      length.selectAll();
      QTest::keyClicks(&length, QStringLiteral("7.5"));
      auto& grid = p.Find<pages::TableGrid>("FEATURE_TABLE");
      grid.setCellText(2, 2, QStringLiteral("効果"));
      p.Find<Edit>("FEATURE_TABLE_TITLE").setTextAndCaret(QStringLiteral("比較"), 0);
      // The answer is queued before the save asks its question.
      p.messages.Answer(kYes);
      p.form->Lifecycle()->ActPostExecute();
      // The save button turns off only when the save went through.
      QVERIFY(!p.form->PostButtonEnabled());
    }
    Program p(root);
    p.Start();
    QVERIFY(p.data->main().locate({"REG_NO"}, {store::Value(regNo)}));
    p.form->Lifecycle()->ActEditExecute();
    QCOMPARE(p.Find<pages::LevelList>("Level3").currentText(), QStringLiteral("床掘り"));
    // The stored code, not just the shown title, must come back.
    QCOMPARE(p.Find<DBEdit>("LEVEL3_COMBO").text(), QStringLiteral("1010101"));
    QCOMPARE(p.Find<pages::TableGrid>("FEATURE_TABLE").cellText(2, 2), QStringLiteral("効果"));
    QCOMPARE(p.Find<Edit>("FEATURE_TABLE_TITLE").text(), QStringLiteral("比較"));
    p.form->PageControl()->setCurrentWidget(p.form->EntryPage(1));
    QVERIFY(p.Find<QCheckBox>("CheckBox2").isChecked());
    // Only the clicked box may come back checked.
    QVERIFY(!p.Find<QCheckBox>("CheckBox1").isChecked());
    QCOMPARE(p.Find<DBEdit>("DBEdit_N2").text(), QStringLiteral("7.5"));
  }
};

}  // namespace tessaline::test

QTEST_MAIN(tessaline::test::EntryGroupsRoundTripTest)
#include "entry_groups_round_trip_test.moc"
