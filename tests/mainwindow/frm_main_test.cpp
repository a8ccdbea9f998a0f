// The main form's frame: pages, list page, top bar, save state, scrolling
// and the help text, driven through the real widgets.
#include "mainwindow/frm_main.h"

#include <fstream>

#include <QAction>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtTest>

#include "mainwindow/help_form.h"
#include "mainwindow/version_info.h"
#include "store/manage_version.h"
#include "mainwindow/japanese_ui.h"
#include "mainwindow/scroll_page.h"
#include "tests/support/scripted_messages.h"

using tessaline::ProgramFolder;
using tessaline::TFrmMain;
using tessaline::test::ScriptedMessages;

// Each test builds its own form on a shared temporary program folder, first writing or removing
// HELP.TXT itself, so no test depends on what an earlier one left there.
class FrmMainTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;

  // Written in binary mode so the bytes reach the file unchanged, with CRLF line ends kept as
  // given.
  void WriteHelp(const std::string& bytes) {
    std::ofstream(dir_.filePath(QStringLiteral("HELP.TXT")).toStdString(), std::ios::binary) << bytes;
  }
  void RemoveHelp() { QFile::remove(dir_.filePath(QStringLiteral("HELP.TXT"))); }
  ProgramFolder Folder() const { return ProgramFolder(dir_.path().toStdString()); }

  // A missing child ends the whole run through qFatal instead of dereferencing null, and the
  // message names the object looked for.
  template <typename T>
  static T* Find(QWidget& form, const char* name) {
    T* child = form.findChild<T*>(QString::fromLatin1(name));
    if (!child) qFatal("no child named %s", name);
    return child;
  }

  // Qt counts 120 units of angle delta per wheel notch, and a negative y delta scrolls down, so
  // notchesDown of 2 sends a y delta of -240 at local point (10, 10).
  static void Wheel(QWidget* target, int notchesDown) {
    const QPoint pos(10, 10);
    QWheelEvent event(pos, target->mapToGlobal(pos), QPoint(), QPoint(0, -120 * notchesDown), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
  }

 private slots:
  // The folder must exist before any test writes its help file or passes its path to a form.
  void initTestCase() { QVERIFY(dir_.isValid()); }

  void showsTheCaptionAndThePagesInOrder() {
    WriteHelp("");
    ScriptedMessages messages;
    TFrmMain form(Folder(), messages);
    QCOMPARE(form.windowTitle(), QStringLiteral("Tessaline(Brisel) Ver7.800"));
    QCOMPARE(form.size(), QSize(939, 694));
    // Equal minimum and maximum sizes mean the user cannot resize the window.
    QCOMPARE(form.minimumSize(), form.maximumSize());
    const QStringList names = {"TabSheet1", "TbsPattern1", "PageControl2", "TabSheet3", "TabSheet4", "TabSheet5"};
    const QStringList captions = {"新技術一覧",
                                  "　　　　　名称・分類等　　　",
                                  "　　　概　　　　要　　　",
                                  "　　従来技術との比較　　",
                                  "　　　 施工実績等 　　　",
                                  "　　 印刷プレビュー 　　"};
    QTabWidget* pages = form.PageControl();
    QCOMPARE(pages->count(), 6);
    for (int i = 0; i < 6; ++i) {
      QCOMPARE(pages->widget(i)->objectName(), names[i]);
      QCOMPARE(pages->tabText(i), captions[i]);
    }
  }

  void listPageHidesTheTabRowAndTheTopBar() {
    WriteHelp("");
    ScriptedMessages messages;
    TFrmMain form(Folder(), messages);
    form.show();
    QCOMPARE(form.PageControl()->currentIndex(), 0);
    // On the list page no record type is chosen yet, which the form reports as -1.
    QCOMPARE(form.RecordTypeIndex(), -1);
    QVERIFY(!form.PageControl()->tabBar()->isVisible());
    for (const char* name : {"BitBtn2", "BtnHelp", "BitBtnPost"}) QVERIFY(!Find<QPushButton>(form, name)->isVisible());

    // Moving to any page but the list brings back the tab row and the three top-bar buttons.
    form.PageControl()->setCurrentIndex(1);
    QVERIFY(form.PageControl()->tabBar()->isVisible());
    for (const char* name : {"BitBtn2", "BtnHelp", "BitBtnPost"}) QVERIFY(Find<QPushButton>(form, name)->isVisible());
    // The cancel button lies beyond the right edge, out of the user's sight.
    QVERIFY(Find<QPushButton>(form, "BitBtnCancel")->x() >= form.width());
  }

  void saveStateSwitchesActionAndButtonsTogether() {
    WriteHelp("");
    ScriptedMessages messages;
    TFrmMain form(Folder(), messages);
    auto* post = Find<QAction>(form, "ActPost");
    auto* cancel = Find<QAction>(form, "ActCancel");
    auto* button = Find<QPushButton>(form, "BitBtnPost");
    // A new form starts with nothing to save, so both actions and the button start disabled.
    QVERIFY(!post->isEnabled() && !cancel->isEnabled() && !button->isEnabled());
    QCOMPARE(button->text(), QStringLiteral("保   存"));
    form.EnablePost();
    QVERIFY(post->isEnabled() && cancel->isEnabled() && button->isEnabled());
    form.DisablePost();
    QVERIFY(!post->isEnabled() && !cancel->isEnabled() && !button->isEnabled());
  }

  void wheelScrollsTheActivePageByLinesAndStopsAtTheBottom() {
    WriteHelp("");
    ScriptedMessages messages;
    TFrmMain form(Folder(), messages);
    form.show();
    form.PageControl()->setCurrentIndex(4);
    tessaline::ScrollPage* page = form.EntryPage(3);
    QCOMPARE(page->Panel()->objectName(), QStringLiteral("Panel4"));
    // The panel's top on its page.
    const auto top = [page] { return page->Panel()->mapTo(page, QPoint(0, 0)).y(); };
    QCOMPARE(top(), 48);
    Wheel(page->Panel(), 1);  // lines of text, as many as the platform gives a notch
    // One notch moves the panel up by the platform's lines per notch times the panel font's line
    // spacing, e.g. 3 lines of 15 pixels move the top from 48 to 3.
    QCOMPARE(top(), 48 - QApplication::wheelScrollLines() * page->Panel()->fontMetrics().lineSpacing());
    // The scroll range is 5049 minus 597, which is 4452.
    QCOMPARE(page->ScrollBar()->maximum(), 5049 - 597);
    // A thousand notches overshoot the range, so the panel must stop at 48 minus 4452, a top of
    // -4404.
    Wheel(page->Panel(), 1000);
    const int bottom = top();
    QCOMPARE(bottom, 48 - (5049 - 597));
    // Further wheeling at the bottom must leave the panel where it is.
    Wheel(page->Panel(), 1);
    QCOMPARE(top(), bottom);

    // Showing the page again puts it back to the top.
    form.PageControl()->setCurrentIndex(1);
    form.PageControl()->setCurrentIndex(4);
    QCOMPARE(top(), 48);
  }

  void helpTextShowsPercentSignsFullWidth() {
    // Besides CRLF, each percent sign must reach the memo as a full-width one, doubled signs
    // staying two, and the help window must show the same text as the form's memo.
    WriteHelp("100%\r\n\x8E\x67\x82\xA2\x95\xFB%%\r\n");
    ScriptedMessages messages;
    TFrmMain form(Folder(), messages);
    // A present help file, readable in full, raises no message at all.
    QVERIFY(messages.Shown().empty());
    QCOMPARE(Find<QPlainTextEdit>(form, "Memo1")->toPlainText(), QStringLiteral("100％\n使い方％％"));
    QVERIFY(Find<QPushButton>(form, "BtnHelp")->isEnabled());
    tessaline::THelpFrm help(form.Help());
    QCOMPARE(help.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))->toPlainText(),
             QStringLiteral("100％\n使い方％％"));
  }

  // What a user reads out to support: the help window's button asks for it.
  void theVersionInformationNamesWhatRunsAndWhereTheStoreIs() {
    WriteHelp("help\r\n");
    ScriptedMessages messages;
    TFrmMain form(Folder(), messages);
    tessaline::THelpFrm help(form.Help());
    // The button only emits a signal; the report text is then checked through the free functions
    // below.
    QSignalSpy asked(&help, &tessaline::THelpFrm::VersionRequested);
    QTest::mouseClick(help.findChild<QPushButton*>(QStringLiteral("BtnVersion")), Qt::LeftButton);
    QCOMPARE(asked.count(), 1);
    QCOMPARE(help.findChild<QPushButton*>(QStringLiteral("BtnVersion"))->text(), QStringLiteral("バージョン情報"));

    // For library versions that vary by build, only the name prefixes are matched; true selects
    // the per-user folder wording, false the program-folder wording.
    const std::string report = tessaline::VersionReport("/home/a/.local/share/tessaline", true);
    const std::string lines[] = {std::string("Tessaline ") + TESSALINE_VERSION + "\n",
                                 "データバージョン：" + std::string(tessaline::store::kCurrentDataVersion) + "\n",
                                 std::string("Qt ") + qVersion(),
                                 "ICU ", "libarchive ", "lhasa 0.",
                                 "データの保存先：/home/a/.local/share/tessaline（ユーザーごとのフォルダ）"};
    for (const std::string& line : lines) QVERIFY2(report.find(line) != std::string::npos, report.c_str());
    // The storage line comes last in the report, so ends_with checks both its place and its text.
    QVERIFY(tessaline::VersionReport("/opt/t", false).ends_with("データの保存先：/opt/t（プログラムのフォルダ）"));
    QCOMPARE(tessaline::VersionMessage("/opt/t", false).title, std::string("バージョン情報"));
  }

  void missingHelpFileWarnsOnceAndDisablesTheHelpButton() {
    RemoveHelp();
    ScriptedMessages messages;
    TFrmMain form(Folder(), messages);
    // Exactly one message, so the missing file is reported once, not again when the help text is
    // read for the button.
    QCOMPARE(messages.Shown().size(), std::size_t{1});
    const tessaline::Message expected{"注意", "ヘルプファイルがありません。", tessaline::MessageIcon::Warning,
                                      tessaline::kOk};
    QVERIFY(messages.Shown().front() == expected);
    QVERIFY(!Find<QPushButton>(form, "BtnHelp")->isEnabled());
    QVERIFY(Find<QPlainTextEdit>(form, "Memo1")->toPlainText().isEmpty());
  }

  // An empty file still counts as present: only a missing one warns and disables help.
  void emptyHelpFileGivesNoWarning() {
    WriteHelp("");
    ScriptedMessages messages;
    TFrmMain form(Folder(), messages);
    QVERIFY(messages.Shown().empty());
    QVERIFY(Find<QPushButton>(form, "BtnHelp")->isEnabled());
  }

  // Under the program's own form font, every section tab of the preview is
  // shown whole, without scroll arrows, and no button of the form lies over it.
  void previewSectionTabsAreAllVisibleAndUncovered() {
    // SetUpJapaneseUi replaces the application font, and the font in use before it is put back at
    // the end.
    const QFont before = QApplication::font();
    tessaline::SetUpJapaneseUi(*qobject_cast<QApplication*>(QCoreApplication::instance()));
    WriteHelp("");
    ScriptedMessages messages;
    TFrmMain form(Folder(), messages);
    form.show();
    form.PageControl()->setCurrentIndex(5);
    // Tab rectangles and button positions hold only after the window has been laid out on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto* sections = Find<QTabBar>(form, "TabControl1");
    QVERIFY(sections->isVisible());
    QCOMPARE(sections->count(), 5);
    const QList<QPushButton*> buttons = form.findChildren<QPushButton*>();
    for (int i = 0; i < sections->count(); ++i) {
      const QRect tab = sections->tabRect(i);
      // A tab rectangle that fits in the bar means the bar needs no scroll arrows for it.
      QVERIFY2(sections->rect().contains(tab), qPrintable(sections->tabText(i)));
      const QRect onForm(sections->mapTo(&form, tab.topLeft()), tab.size());
      QVERIFY2(form.rect().contains(onForm), qPrintable(sections->tabText(i)));
      for (const QPushButton* button : buttons) {
        // Hidden buttons, such as those the list page hides, cannot cover a tab and are skipped.
        if (!button->isVisible()) continue;
        const QRect covering(button->mapTo(&form, QPoint(0, 0)), button->size());
        QVERIFY2(!covering.intersects(onForm),
                 qPrintable(sections->tabText(i) + QStringLiteral(" under ") + button->text()));
      }
    }
    QApplication::setFont(before);
  }
};

// Creates the QApplication the widgets need and runs each private slot in turn.
QTEST_MAIN(FrmMainTest)
#include "frm_main_test.moc"
