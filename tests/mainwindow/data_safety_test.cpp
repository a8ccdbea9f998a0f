// What a user typed and saved stays saved: every way of saving followed by
// every way of leaving, the table files read after the program objects are
// gone; a save is on disk at once; a file that cannot be written is told
// and nothing is lost. With them the form behaviour that guards it: one
// save state, the list page's locked tabs, the wheel, the page resets.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <QWheelEvent>

#include "mainwindow/help_form.h"
#include "mainwindow/picture_files.h"
#include "mainwindow/program_end.h"
#include "mainwindow/scroll_page.h"
#include "mainwindow/start_failure.h"
#include "tests/mainwindow/lifecycle_fixture.h"
#include "widgets/db_edit.h"

using tessaline::kNo;
using tessaline::kYes;
using tessaline::MessageIcon;
using tessaline::test::Action;
using tessaline::test::Button;
using tessaline::test::FieldInFile;
using tessaline::test::LifecycleSession;
using tessaline::test::RowsInFile;
namespace fs = std::filesystem;

namespace {

constexpr int kDossiers = 6;

template <class T>
T* Control(QWidget& form, const char* name) {
  return form.findChild<T*>(QString::fromLatin1(name));
}

// Types into the form's own control as the user does.
void TypeInto(QWidget& form, const char* name, const QString& text) {
  auto* edit = Control<QLineEdit>(form, name);
  QVERIFY(edit != nullptr);
  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(edit, text);
  if (auto* bound = qobject_cast<tessaline::DBEdit*>(edit)) bound->flush();
}

// A new dossier with a title, ready to save; its registration number.
std::string NewTitledDossier(LifecycleSession& s, const QString& title) {
  Action(s.Form(), "ActNew")->trigger();
  TypeInto(s.Form(), "TECH_TITLE", title);
  return s.Data().main().fieldText("REG_NO");
}

// The dossier's rows that must outlive every way out.
void ExpectStored(const fs::path& store, const std::string& regNo, const std::string& title) {
  QCOMPARE(FieldInFile(store, "NT_TBL_MAIN", "REG_NO", regNo, "TECH_TITLE"), title);
  for (const char* table : {"NT_TBL_DETAIL", "NT_TBL_DESCRIPTION"})
    QVERIFY2(RowsInFile(store, table, "REG_NO", regNo) == 1, table);
}

}  // namespace

class DataSafetyTest : public QObject {
  Q_OBJECT

 private slots:
  // Every path that saves, then every later way out of the dossier: the
  // saved dossier is a stored one and keeps all its rows.
  void savedDossierKeepsItsRowsOnEveryWayOut_data() {
    QTest::addColumn<QString>("save");
    QTest::addColumn<QString>("leave");
    for (const char* save : {"button", "menu", "close"})
      for (const char* leave : {"menu", "close", "list tab", "list tab then new"})
        QTest::newRow((std::string(save) + " / " + leave).c_str()) << save << leave;
  }
  void savedDossierKeepsItsRowsOnEveryWayOut() {
    QFETCH(QString, save);
    QFETCH(QString, leave);
    LifecycleSession s(kDossiers);
    const std::string regNo = NewTitledDossier(s, QStringLiteral("Kept"));
    QVERIFY(s.Form().PostButtonEnabled());
    if (save == QLatin1String("button")) {
      s.Messages().Answer(kYes);
      Button(s.Form(), "BitBtnPost")->click();
    } else {
      // Saved, then the question about the comparison basis keeps the
      // dossier open.
      s.Messages().Answer(kYes);
      s.Messages().Answer(kNo);
      if (save == QLatin1String("menu")) {
        Button(s.Form(), "BitBtn2")->click();
      } else {
        QVERIFY(!s.Form().close());
      }
    }
    QCOMPARE(s.Form().RecordTypeIndex(), 1);
    QVERIFY(!s.Form().PostButtonEnabled());
    QVERIFY(!s.Form().OnListPage());

    if (leave == QLatin1String("menu")) {
      s.Messages().Answer(kYes);
      Button(s.Form(), "BitBtn2")->click();
      QVERIFY(s.Form().OnListPage());
    } else if (leave == QLatin1String("close")) {
      s.Messages().Answer(kYes);
      QVERIFY(s.Form().close());
    } else {
      s.Form().PageControl()->setCurrentIndex(0);
      if (leave == QLatin1String("list tab then new")) {
        Action(s.Form(), "ActNew")->trigger();
        Button(s.Form(), "BitBtn2")->click();
      }
      QVERIFY(s.Form().close());
    }
    QVERIFY(s.Messages().AllAnswersUsed());
    s.CloseStore();
    ExpectStored(s.Store(), regNo, "Kept");
  }

  // A save is on disk before it reports success, without closing anything.
  void saveWritesTheDossierAtOnce() {
    LifecycleSession s(kDossiers);
    const std::string regNo = NewTitledDossier(s, QStringLiteral("On disk"));
    s.Messages().Answer(kYes);
    Button(s.Form(), "BitBtnPost")->click();
    ExpectStored(s.Store(), regNo, "On disk");

    // An edit saved later reaches the disk the same way.
    TypeInto(s.Form(), "TECH_TITLE", QStringLiteral("Renamed"));
    s.Messages().Answer(kYes);
    Button(s.Form(), "BitBtnPost")->click();
    QCOMPARE(FieldInFile(s.Store(), "NT_TBL_MAIN", "REG_NO", regNo, "TECH_TITLE"), std::string("Renamed"));
  }

  // A store folder that cannot be written to (gone, full, read-only): the
  // save says which file and why, nothing is lost, and once the folder is
  // back a second save stores everything.
  void aFailedWriteIsToldAndTheNextSaveStoresEverything() {
    LifecycleSession s(kDossiers);
    const std::string regNo = NewTitledDossier(s, QStringLiteral("Patient"));
    const fs::path away = s.Root() / "away";
    fs::rename(s.Store(), away);
    s.Messages().Answer(kYes);
    Button(s.Form(), "BitBtnPost")->click();
    const tessaline::Message& told = s.Messages().Shown().back();
    QCOMPARE(told.icon, MessageIcon::Error);
    QVERIFY2(told.text.find("NT_TBL_MAIN.cds") != std::string::npos, told.text.c_str());
    QVERIFY(s.Form().PostButtonEnabled());
    QCOMPARE(s.Form().RecordTypeIndex(), 1);

    fs::rename(away, s.Store());
    s.Messages().Answer(kYes);
    Button(s.Form(), "BitBtnPost")->click();
    QVERIFY(!s.Form().PostButtonEnabled());
    ExpectStored(s.Store(), regNo, "Patient");
  }

  // Closing with a file that cannot be written asks before anything is
  // given up; No keeps the window and everything in memory.
  void closingWithAnUnwritableFileAsksFirst() {
    LifecycleSession s(kDossiers);
    const std::string regNo = NewTitledDossier(s, QStringLiteral("Waiting"));
    const fs::path away = s.Root() / "away";
    fs::rename(s.Store(), away);
    s.Messages().Answer(kYes);  // save
    s.Messages().Answer(kNo);   // the basis question: stay
    QVERIFY(!s.Form().close());
    s.Form().PageControl()->setCurrentIndex(0);
    s.Messages().Answer(kNo);  // do not end with unwritten changes
    QVERIFY(!s.Form().close());
    QVERIFY(s.Messages().Shown().back().text.find("終了しますか？") != std::string::npos);
    fs::rename(away, s.Store());
    QVERIFY(s.Form().close());
    s.CloseStore();
    ExpectStored(s.Store(), regNo, "Waiting");
  }

  // The save button and the save action are one state: rules that used to
  // switch the button alone now switch it, and the menu asks accordingly.
  void saveButtonAndSaveActionNeverDisagree() {
    LifecycleSession s(kDossiers);
    s.Form().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&s.Form()));
    Action(s.Form(), "ActNew")->trigger();
    auto* button = Button(s.Form(), "BitBtnPost");
    QAction* action = Action(s.Form(), "ActPost");
    TypeInto(s.Form(), "TECH_SUBTITLE", QStringLiteral("sub"));
    QVERIFY(button->isEnabled() && action->isEnabled());
    // Leaving a name field restores the state it found.
    s.Form().DisablePost();
    Control<QWidget>(s.Form(), "TECH_DVLP_COMPANY")->setFocus();
    QVERIFY(!button->isEnabled() && !action->isEnabled());
    // A post-code edit switches the whole state on.
    TypeInto(s.Form(), "SALES_POST_CODE1", QStringLiteral("123"));
    QVERIFY(button->isEnabled() && action->isEnabled());
    QCOMPARE(Action(s.Form(), "ActCancel")->isEnabled(), true);
  }

  void listPageKeysCannotSwitchPages() {
    LifecycleSession s(kDossiers);
    QWidget* focus = s.Form().findChild<QWidget*>(QStringLiteral("DBGrid1"));
    focus->setFocus();
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_PageDown, Qt::Key_PageUp, Qt::Key_Backtab}) {
      QTest::keyClick(focus, key, Qt::ControlModifier);
      QVERIFY(s.Form().OnListPage());
    }
  }

  // A wheel notch scrolls a page by lines of text, as many as the platform
  // gives a notch, like Qt's scroll areas; fine wheel steps add up to whole
  // notches instead of being lost.
  void fineWheelStepsScrollByWholeNotches() {
    LifecycleSession s(kDossiers);
    Action(s.Form(), "ActNew")->trigger();
    s.Form().PageControl()->setCurrentIndex(4);  // TabSheet4
    QWidget* panel = s.Form().EntryPage(3)->Panel();
    const int notch = QApplication::wheelScrollLines() * panel->fontMetrics().lineSpacing();
    const auto wheel = [panel](int delta) {
      QWheelEvent event(QPointF(10, 10), panel->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, delta), Qt::NoButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(panel, &event);
    };
    for (int i = 0; i < 3; ++i) wheel(-40);
    QCOMPARE(s.Form().EntryPage(3)->ScrollBar()->value(), notch);
    wheel(-20);
    QCOMPARE(s.Form().EntryPage(3)->ScrollBar()->value(), notch);
    wheel(-100);
    QCOMPARE(s.Form().EntryPage(3)->ScrollBar()->value(), 2 * notch);
  }

  // Pages open on their first sub-page, a page the user switches to by key
  // readies the description as a tab click does, and New starts at the name.
  void pagesOpenAsTheUserExpects() {
    LifecycleSession s(kDossiers);
    Action(s.Form(), "ActNew")->trigger();
    QCOMPARE(s.Form().focusWidget(), Control<QWidget>(s.Form(), "TECH_TITLE"));
    auto* contacts = Control<QTabWidget>(s.Form(), "PageControl3");
    contacts->setCurrentIndex(2);
    auto* patents = Control<QTabWidget>(s.Form(), "PageControl4");
    patents->setCurrentIndex(3);
    auto* evaluations = Control<QTabWidget>(s.Form(), "PageEVALUATE");
    evaluations->setCurrentIndex(0);
    s.Form().PageControl()->setCurrentIndex(4);
    QCOMPARE(patents->currentWidget()->objectName(), QStringLiteral("TabSheet2"));
    s.Form().PageControl()->setCurrentIndex(3);
    QCOMPARE(evaluations->currentWidget()->objectName(), QStringLiteral("PageEVALUATE2"));
    s.Form().PageControl()->setCurrentIndex(1);
    QCOMPARE(contacts->currentWidget()->objectName(), QStringLiteral("TabSheet19"));

    // With unsaved edits a page change by key leaves the description in edit state.
    s.Form().EnablePost();
    QTest::keyClick(s.Form().PageControl(), Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(s.Form().PageControl()->currentIndex(), 2);
    QCOMPARE(s.Data().cursor("NT_TBL_DESCRIPTION").state(), tessaline::store::CursorState::kEdit);
  }

  // Binding the pages to a second store leaves no rule working for the first.
  void rebindingFollowsOnlyTheNewStore() {
    LifecycleSession first(kDossiers);
    LifecycleSession second(kDossiers);
    first.Form().DetachDataModule();
    first.CloseStore();
    first.Form().AttachDataModule(second.Data());
    Action(first.Form(), "ActNew")->trigger();
    TypeInto(first.Form(), "TECH_SUBTITLE", QStringLiteral("second"));
    QVERIFY(first.Form().PostButtonEnabled());
    QCOMPARE(second.Data().main().fieldText("TECH_SUBTITLE"), std::string("second"));
    first.Form().DetachDataModule();
  }

  void deletingADossierKeepsOtherEditionsPictures() {
    struct Case {
      const char* file;
      bool own;
    };
    const Case cases[] = {{"KK-000001A.jpg", true},   {"_KK-000001B.gif", true}, {"kk-000001s.JPEG", true},
                          {"KKK-000001A.jpg", false}, {"KK-000001.jpg", false},  {"KK-0000012A.jpg", false},
                          {"KK-000001X.jpg", false},  {"KK-000001AB.jpg", false}};
    QTemporaryDir dir;
    const fs::path images(dir.path().toStdString());
    for (const Case& c : cases) {
      QCOMPARE(tessaline::IsDossierPicture(c.file, "KK-000001 "), c.own);
      std::ofstream(images / c.file) << "x";
    }
    tessaline::DeleteDossierPictures(images, "KK-000001 ");
    for (const Case& c : cases) QCOMPARE(fs::exists(images / c.file), !c.own);
  }

  // A declined restore or a missing backup has told the user everything.
  void aFailedStartAddsNoTechnicalBox() {
    using tessaline::store::StartResult;
    for (const StartResult told : {StartResult::kRestoreDeclined, StartResult::kNoBackup})
      QVERIFY(!tessaline::StartFailureMessage(told, "NT_TBL_MAIN.cds: bad magic").has_value());
    const auto failed = tessaline::StartFailureMessage(StartResult::kRestoreFailed, "NT_TBL_MAIN.cds: bad magic");
    QVERIFY(failed.has_value());
    QVERIFY(failed->text.find("NT_TBL_MAIN.cds: bad magic") != std::string::npos);
  }

  // Closing the main window ends the program even with the help window open.
  void closingTheMainWindowEndsTheProgram() {
    LifecycleSession s(kDossiers);
    tessaline::THelpFrm help(s.Form().Help());
    tessaline::EndProgramWithMainWindow(s.Form(), help);
    QTimer::singleShot(0, &s.Form(), [&] {
      help.BtnHelpClick();
      s.Form().close();
    });
    QTimer::singleShot(5000, [] { QApplication::exit(7); });
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(!help.isVisible());
  }
};

QTEST_MAIN(DataSafetyTest)
#include "data_safety_test.moc"
