// What a user does on the entry pages of the real main form, read back from
// the table files: edits are kept on Save, dropped on No, and opening or
// starting a dossier shows what is stored.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>

#include "common/cp932_codec.h"
#include "dossier/testing/full_dossier.h"
#include "dossier/testing/store_generator.h"
#include "mainwindow/scroll_page.h"
#include "pages/text_tables.h"
#include "tests/mainwindow/entry_controls.h"
#include "tests/mainwindow/lifecycle_fixture.h"
#include "tests/mainwindow/typing.h"
#include "tests/support/jpeg_bytes.h"
#include "tests/support/scripted_file_dialogs.h"
#include "widgets/db_memo.h"
#include "widgets/edit.h"

namespace tessaline::test {

namespace {

constexpr int kDossiers = 6;
const Message kMenuQuestion{"確認", "編集データを保存しますか？", MessageIcon::Information, kYes | kNo | kCancel};

// Every cell of a grid and its title, as shown.
QStringList Shown(TFrmMain& form, const char* grid) {
  auto* g = Find<pages::TableGrid>(form, grid);
  QStringList cells;
  for (int row = 1; row <= pages::TableGrid::kCells; ++row)
    for (int col = 1; col <= pages::TableGrid::kCells; ++col) cells << g->cellText(col, row);
  cells << Find<Edit>(form, (std::string(grid) + "_TITLE").c_str())->text();
  return cells;
}

}  // namespace

class EntryEditsTest : public QObject {
  Q_OBJECT

 private slots:
  // Typed table cells and titles given up through メニュー → いいえ are
  // gone on the next opening (and on the next New), and no later save
  // stores them.
  void discardedTableEditsAreNotShownAgain_data() {
    QTest::addColumn<bool>("newDossier");
    QTest::addColumn<QByteArray>("grid");
    QTest::newRow("stored summary") << false << QByteArray("SUMMARY_TABLE");
    QTest::newRow("stored unit cost") << false << QByteArray("CNST_COST_TABLE");
    QTest::newRow("new summary") << true << QByteArray("SUMMARY_TABLE");
    QTest::newRow("new unit cost") << true << QByteArray("CNST_COST_TABLE");
  }
  void discardedTableEditsAreNotShownAgain() {
    QFETCH(bool, newDossier);
    QFETCH(QByteArray, grid);
    LifecycleSession s(kDossiers);
    std::string regNo;
    if (newDossier) {
      Action(s.Form(), "ActNew")->trigger();
    } else {
      regNo = PrepareDossier(s, 2);
      Action(s.Form(), "ActEdit")->trigger();
    }
    const QStringList before = Shown(s.Form(), grid.constData());
    const std::string storedField =
        newDossier ? std::string() : FieldInFile(s.Store(), "NT_TBL_DESCRIPTION", "REG_NO", regNo, grid.toStdString());

    auto* g = Find<pages::TableGrid>(s.Form(), grid.constData());
    TypeInCell(*g, 3, 2, QStringLiteral("typed"));
    Leave(*Button(s.Form(), "BitBtn2"));  // as the click on メニュー takes the focus
    Type(Find<Edit>(s.Form(), (grid + "_TITLE").constData()), QStringLiteral("typed title"));
    QCOMPARE(g->cellText(3, 2), QStringLiteral("typed"));
    s.Messages().Answer(kNo);
    Button(s.Form(), "BitBtn2")->click();
    QCOMPARE(s.Form().RecordTypeIndex(), -1);

    Action(s.Form(), newDossier ? "ActNew" : "ActEdit")->trigger();
    QCOMPARE(Shown(s.Form(), grid.constData()), before);
    if (newDossier) return;
    // A save of another change stores the table as it was.
    Type(Find<QLineEdit>(s.Form(), "SALES_COMPANY"), QStringLiteral("Other"));
    QVERIFY(s.Form().PostButtonEnabled());
    s.Messages().Answer(kYes);
    s.Form().Lifecycle()->ActPostExecute();
    s.CloseStore();
    QCOMPARE(FieldInFile(s.Store(), "NT_TBL_DESCRIPTION", "REG_NO", regNo, grid.toStdString()), storedField);
  }

  // The first keystroke in a cell editor is a change: closing the window
  // asks the save question.
  void typingInACellSwitchesTheSaveStateOn() {
    LifecycleSession s(kDossiers);
    OpenStoredDossier(s, 1);
    QVERIFY(!s.Form().PostButtonEnabled());
    TypeInCell(*Find<pages::TableGrid>(s.Form(), "FEATURE_TABLE"), 1, 1, QStringLiteral("x"));
    QVERIFY(s.Form().PostButtonEnabled());
    s.Messages().Answer(kCancel);
    QVERIFY(!s.Form().Lifecycle()->FormCloseQuery());
    QVERIFY(s.Messages().Shown().back() == kMenuQuestion);
  }

  // Opening a dossier, visiting every page and entering and leaving every
  // memo changes nothing: the save state stays off and leaving asks nothing.
  void lookingChangesNothing() {
    LifecycleSession s(kDossiers);
    PrepareDossier(s, 1);  // one with every row of its own
    QVERIFY(s.Data().WriteChangedTables());
    const auto before = s.TableFiles();
    Action(s.Form(), "ActEdit")->trigger();
    QApplication::setActiveWindow(&s.Form());
    QStringList switchedOn;
    for (int page = 1; page <= 4; ++page) {
      s.Form().PageControl()->setCurrentIndex(page);
      QApplication::processEvents();
      if (s.Form().PostButtonEnabled()) switchedOn << QStringLiteral("page %1").arg(page);
      for (QPlainTextEdit* memo : s.Form().EntryPage(page - 1)->Panel()->findChildren<QPlainTextEdit*>()) {
        if (memo->isHidden()) continue;
        s.Form().ShowField(memo, -1, memo);
        QApplication::processEvents();
        Leave(*Button(s.Form(), "BitBtn2"));
        if (s.Form().PostButtonEnabled()) switchedOn << memo->objectName();
        s.Form().DisablePost();  // each control on its own
      }
    }
    QVERIFY2(switchedOn.isEmpty(), qPrintable(switchedOn.join(QLatin1Char(' '))));
    const std::size_t shown = s.Messages().Shown().size();
    Button(s.Form(), "BitBtn2")->click();
    QCOMPARE(s.Form().RecordTypeIndex(), -1);
    QCOMPARE(s.Messages().Shown().size(), shown);  // no save question
    s.CloseStore();
    const auto after = s.TableFiles();
    // The comparison figures are worked out from the cost lines on opening;
    // the generated figures do not match their lines.
    for (const auto& [name, bytes] : before)
      if (name != "NT_TBL_COMPARE_MAIN.cds") QVERIFY2(after.at(name) == bytes, name.c_str());
  }

  // Every data-entry control of the entry pages, found on the live form,
  // can be scrolled to: it then lies wholly inside its page's visible area,
  // and nothing else covers its centre.
  void everyControlIsReachable() {
    LifecycleSession s(kDossiers);
    OpenStoredDossier(s, 1);
    QStringList failures;
    int walked = 0;
    for (int page = 0; page < 4; ++page) {
      ScrollPage* entry = s.Form().EntryPage(page);
      for (QWidget* control : EntryControls(*entry->Panel())) {
        ++walked;
        const QString failure = ReachFailure(s.Form(), *entry, *control);
        if (!failure.isEmpty()) failures << entry->objectName() + "/" + Named(*control) + " " + failure;
      }
    }
    QVERIFY(walked > 0);
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
  }

  // Tab moves the focus on from every control that takes it (a grid's Tab
  // goes from cell to cell), and types no TAB into a text.
  void tabLeavesEveryControl() {
    LifecycleSession s(kDossiers);
    OpenStoredDossier(s, 1);
    QStringList stuck;
    for (int page = 0; page < 4; ++page) {
      for (QWidget* control : EntryControls(*s.Form().EntryPage(page)->Panel()))
        if (!TabLeaves(OnPage(s.Form()), *control)) stuck << Named(*control);
    }
    QVERIFY2(stuck.isEmpty(), qPrintable(stuck.join(QLatin1Char(' '))));
  }

  // Text saved while the focus is still in its control is stored with the
  // widths converted as leaving it converts them; afterwards, entering and
  // leaving the control changes nothing.
  void savedTextIsStoredConverted_data() {
    QTest::addColumn<bool>("newDossier");
    QTest::addColumn<QByteArray>("control");
    QTest::newRow("new abstract") << true << QByteArray("SUMMARY");
    QTest::newRow("stored abstract") << false << QByteArray("SUMMARY");
    QTest::newRow("new subtitle") << true << QByteArray("TECH_SUBTITLE");
    QTest::newRow("stored subtitle") << false << QByteArray("TECH_SUBTITLE");
  }
  void savedTextIsStoredConverted() {
    QFETCH(bool, newDossier);
    QFETCH(QByteArray, control);
    LifecycleSession s(kDossiers);
    if (newDossier) {
      Action(s.Form(), "ActNew")->trigger();
      QApplication::setActiveWindow(&s.Form());
      Type(Find<QLineEdit>(s.Form(), "TECH_TITLE"), QStringLiteral("Deck"));
    } else {
      OpenStoredDossier(s, 1);
    }
    const std::string regNo = s.Data().main().fieldText("REG_NO");
    QWidget* field = Find<QWidget>(s.Form(), control.constData());
    const QString typed = QStringLiteral("ｶﾞｲﾖｳ１２");
    if (auto* memo = qobject_cast<QPlainTextEdit*>(field)) {
      s.Form().ShowField(memo, -1, memo);
      QApplication::processEvents();
      memo->selectAll();
      memo->insertPlainText(typed);
    } else {
      Type(qobject_cast<QLineEdit*>(field), typed);
    }
    s.Messages().Answer(kYes);
    s.Form().Lifecycle()->ActPostExecute();
    QVERIFY(!s.Form().PostButtonEnabled());

    s.Form().ShowField(field, -1, field);
    QApplication::processEvents();
    Leave(*Button(s.Form(), "BitBtn2"));
    QVERIFY2(!s.Form().PostButtonEnabled(), "entering and leaving switched the save state on");
    s.CloseStore();
    const std::string stored = FieldInFile(s.Store(), "NT_TBL_MAIN", "REG_NO", regNo, control.toStdString());
    QCOMPARE(QString::fromStdString(Cp932ToUtf8(stored)).trimmed(), QStringLiteral("ガイヨウ12"));
  }

  // The name caption at the top of pages 2 to 4 shows the dossier shown
  // when the form is attached to the store, and follows the name as it is typed.
  void nameCaptionsFollowTheName() {
    LifecycleSession s(kDossiers);
    // The start again, with a named dossier as the current row.
    s.Form().DetachDataModule();
    s.Data().main().moveTo(1);
    s.Form().AttachDataModule(s.Data());
    auto* name = Find<QLineEdit>(s.Form(), "TECH_TITLE");
    QVERIFY(!name->text().isEmpty());
    const auto captions = [&s] {
      QStringList texts;
      for (const char* echo : {"TECH_TITLE2", "TECH_TITLE3", "TECH_TITLE4"})
        texts << Find<QLabel>(s.Form(), echo)->text();
      return texts;
    };
    QCOMPARE(captions(), QStringList(3, name->text()));
    OpenStoredDossier(s, 1);
    Type(name, QStringLiteral("Deck"));
    QCOMPARE(captions(), QStringList(3, name->text()));
  }

  // A picture that the check before saving refuses: the summary page shows
  // the slot itself (its select button, title and thumbnail), and the
  // focus is on its select button.
  void refusedPictureSlotIsShown_data() {
    QTest::addColumn<char>("slot");
    QTest::addColumn<QByteArray>("problem");
    for (const char slot : {'A', 'B'})
      for (const char* problem : {"too large", "too wide", "missing"})
        QTest::addRow("%c %s", slot, problem) << slot << QByteArray(problem);
    QTest::newRow("S missing") << 'S' << QByteArray("missing");
    QTest::newRow("I too large") << 'I' << QByteArray("too large");
  }
  void refusedPictureSlotIsShown() {
    QFETCH(char, slot);
    QFETCH(QByteArray, problem);
    const auto breakPicture = [&](const fs::path& root) {
      store::testing::WriteFullDossier(ProgramFolder(root), 1);
      const fs::path picture =
          root / "Images" / (store::testing::RegNoOf(1) + slot + (slot == 'S' ? ".JPG" : ".jpg"));
      if (problem == "missing") fs::remove(picture);
      if (problem == "too large") std::ofstream(picture, std::ios::binary) << JpegBytes(10, 185001);
      if (problem == "too wide") std::ofstream(picture, std::ios::binary) << JpegBytes(601, 1000);
    };
    LifecycleSession s(kDossiers, 7, store::TableReading::kAll, breakPicture);
    QVERIFY(s.Data().main().locate({"REG_NO"}, {store::Value(store::testing::RegNoOf(1))}));
    OpenStoredDossier(s, s.Data().main().position());
    s.Messages().Answer(kYes);
    s.Form().Lifecycle()->ActPostExecute();
    QVERIFY(s.Form().PostButtonEnabled());  // not saved
    ScrollPage& page = *s.Form().EntryPage(1);
    const QString letter{QLatin1Char(slot)};
    QVERIFY(Find<QWidget>(s.Form(), qPrintable("BtnPICTURE_" + letter))->hasFocus());
    for (const QString& part : {"BtnPICTURE_" + letter, "PICTURE_" + letter, "PicturePreview_" + letter}) {
      const QString failure = SightFailure(s.Form(), page, *Find<QWidget>(s.Form(), qPrintable(part)));
      QVERIFY2(failure.isEmpty(), qPrintable(part + ": " + failure));
    }
  }

  // Scrolled anywhere, nothing of an entry page's content shows outside the
  // window its panel slides under: not over the top bar's buttons, not below
  // the end of the scroll bar; a chosen picture's thumbnail included.
  void pageContentShowsOnlyInsideItsWindow() {
    LifecycleSession s(kDossiers);
    ScriptedFileDialogs dialogs;
    s.Form().SetFileDialogs(dialogs);
    s.Form().AttachDataModule(s.Data());  // the slots ask through the scripted dialogs
    OpenStoredDossier(s, 1);
    const fs::path picture = s.Root() / "photo.jpg";
    QImage image(320, 240, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QVERIFY(image.save(QString::fromStdString(picture.string()), "JPEG"));
    dialogs.Choose(picture);
    s.Messages().Answer(kOk);
    auto* select = Find<QPushButton>(s.Form(), "BtnPICTURE_A");
    s.Form().ShowField(select, -1, select);
    select->click();
    auto* thumbnail = Find<QLabel>(s.Form(), "PicturePreview_A");
    QVERIFY(!thumbnail->pixmap().isNull());

    QStringList failures;
    for (int page = 0; page < 4; ++page) {
      ScrollPage& entry = *s.Form().EntryPage(page);
      s.Form().ShowField(&entry, 0, nullptr);
      QApplication::processEvents();
      const QRect window(entry.mapTo(&s.Form(), QPoint(0, ScrollPage::kPanelTop)),
                         QSize(entry.ScrollBar()->x(), ScrollPage::kScrollBarHeight));
      for (const char* button : {"BitBtn2", "BtnHelp", "BitBtnPost", "BtnCheckReportTop"})
        QVERIFY2(!Find<QWidget>(s.Form(), button)->geometry().intersects(window), button);
      const int end = entry.ScrollBar()->maximum();
      // The thumbnail partly out at the top.
      const int thumbnailPartlyOut =
          entry.isAncestorOf(thumbnail) ? thumbnail->mapTo(entry.Panel(), QPoint(0, 0)).y() + 30 : 0;
      for (const int position : {0, 20, 47, 333, end / 2, end - 13, end, thumbnailPartlyOut}) {
        entry.ScrollBar()->setValue(position);
        QApplication::processEvents();
        for (QWidget* w : entry.Panel()->findChildren<QWidget*>()) {
          const QRegion shown = w->visibleRegion().translated(w->mapTo(&s.Form(), QPoint(0, 0)));
          if (!(shown - window).isEmpty())
            failures << QStringLiteral("%1 at %2: %3").arg(entry.objectName()).arg(position).arg(Named(*w));
        }
      }
    }
    failures.removeDuplicates();
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
  }

  // A memo that starts empty holds after saving just what was typed into
  // it: no line breaks that nobody typed.
  void typedIntoAnEmptyMemoIsStoredAsTyped() {
    LifecycleSession s(kDossiers);
    Action(s.Form(), "ActNew")->trigger();
    QApplication::setActiveWindow(&s.Form());
    Type(Find<QLineEdit>(s.Form(), "TECH_TITLE"), QStringLiteral("Deck"));
    const std::string regNo = s.Data().main().fieldText("REG_NO");
    std::vector<std::pair<std::string, std::string>> typed;  // table, field
    for (int page = 0; page < 4; ++page) {
      for (DBMemo* memo : s.Form().EntryPage(page)->Panel()->findChildren<DBMemo*>()) {
        const bool ofTheDossierRow = memo->link().bound() && memo->link().cursor()->table().fieldIndex("REG_NO") >= 0 &&
                                     memo->link().cursor()->table().name() != "NT_TBL_CONST_CONDITION";
        if (!ofTheDossierRow || !memo->toPlainText().isEmpty() || !memo->isEnabled() || memo->isReadOnly() ||
            memo->isHidden())
          continue;
        s.Form().ShowField(memo, -1, memo);
        QApplication::processEvents();
        memo->insertPlainText(QStringLiteral("memo"));
        Leave(*Button(s.Form(), "BitBtn2"));
        typed.emplace_back(memo->link().cursor()->table().name(), memo->link().fieldName());
      }
    }
    QVERIFY(!typed.empty());
    s.Messages().Answer(kYes);
    s.Form().Lifecycle()->ActPostExecute();
    QVERIFY(!s.Form().PostButtonEnabled());
    s.CloseStore();
    QStringList added;
    for (const auto& [table, field] : typed) {
      const std::string stored = FieldInFile(s.Store(), table, "REG_NO", regNo, field);
      if (stored != "memo") added << QString::fromStdString(field + ": " + Cp932ToUtf8(stored)).toHtmlEscaped();
    }
    QVERIFY2(added.isEmpty(), qPrintable(added.join(QStringLiteral(", ")).replace(QStringLiteral("\r\n"), QStringLiteral("⏎"))));
  }

  // A new dossier has its picture row from the start, its fifteen patent
  // codes "does not apply" (9).
  void newDossierStoresItsPictureRowWithPatentCodesNine() {
    LifecycleSession s(kDossiers);
    Action(s.Form(), "ActNew")->trigger();
    const std::string regNo = s.Data().main().fieldText("REG_NO");
    Type(Find<QLineEdit>(s.Form(), "TECH_TITLE"), QStringLiteral("Deck"));
    s.Messages().Answer(kYes);
    s.Form().Lifecycle()->ActPostExecute();
    s.CloseStore();
    QCOMPARE(RowsInFile(s.Store(), "NT_TBL_PICTURE", "REG_NO", regNo), 1);
    for (const char* stem : {"CERTIFY_PATENT_FLG", "CERTIFY_PATENT_GENERAL", "CERTIFY_PATENT_PRIVATE"})
      for (int k = 1; k <= 5; ++k) {
        const std::string field = stem + std::to_string(k);
        QVERIFY2(FieldInFile(s.Store(), "NT_TBL_PICTURE", "REG_NO", regNo, field) == "9", field.c_str());
      }
  }
};

}  // namespace tessaline::test

QTEST_MAIN(tessaline::test::EntryEditsTest)
#include "entry_edits_test.moc"
