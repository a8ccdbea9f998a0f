// The dossier list as a user works it: searching, sorting by a column's
// header, and acting on the row chosen — whatever the search and the sort,
// Edit, Delete and the keyboard act on the dossier the user chose.
#include <fstream>

#include <QAbstractButton>
#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSettings>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include "common/cp932_codec.h"
#include "dossier/check_report.h"
#include "dossier/dossier_list.h"
#include "dossier/testing/full_dossier.h"
#include "mainwindow/japanese_ui.h"
#include "mainwindow/list_page.h"
#include "store/save_dates.h"
#include "tests/mainwindow/lifecycle_fixture.h"

namespace tessaline::test {

namespace {

constexpr int kDossiers = 8;

QTableView* List(LifecycleSession& s) { return s.Form().findChild<QTableView*>(QStringLiteral("DBGrid1")); }
QLineEdit* SearchBox(LifecycleSession& s) { return s.Form().findChild<QLineEdit*>(QStringLiteral("SearchBox")); }

// The registration numbers the list shows, top to bottom.
QStringList ShownNumbers(LifecycleSession& s) {
  QStringList numbers;
  const QAbstractItemModel& model = *List(s)->model();
  for (int row = 0; row < model.rowCount(); ++row) numbers << model.index(row, 0).data().toString();
  return numbers;
}

QString ChosenNumber(LifecycleSession& s) {
  const QModelIndex current = List(s)->currentIndex();
  return current.isValid() ? current.siblingAtColumn(0).data().toString() : QString();
}

QString CursorNumber(LifecycleSession& s) {
  return QString::fromStdString(Cp932ToUtf8(s.Data().main().fieldText("REG_NO")));
}

QString Cell(LifecycleSession& s, const QString& number, int column) {
  const QAbstractItemModel& model = *List(s)->model();
  for (int row = 0; row < model.rowCount(); ++row)
    if (model.index(row, 0).data().toString() == number) return model.index(row, column).data().toString();
  return {};
}

QString Title(LifecycleSession& s, const QString& number) { return Cell(s, number, 1); }
QString State(LifecycleSession& s, const QString& number) { return Cell(s, number, 5); }
QString Saved(LifecycleSession& s, const QString& number) { return Cell(s, number, 6); }

// Whether a cell's text shows whole, not cut short with "…": the room the
// style gives a cell's text, less the margins it keeps, holds it.
bool ShownWhole(LifecycleSession& s, const QString& number, int column) {
  QTableView& view = *List(s);
  const QAbstractItemModel& model = *view.model();
  for (int row = 0; row < model.rowCount(); ++row) {
    if (model.index(row, 0).data().toString() != number) continue;
    QStyleOptionViewItem option;
    option.initFrom(&view);
    option.rect = view.visualRect(model.index(row, column));  // without its grid line
    option.text = model.index(row, column).data().toString();
    option.features |= QStyleOptionViewItem::HasDisplay;
    const int margin = view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
    const int room = view.style()->subElementRect(QStyle::SE_ItemViewItemText, &option, &view).width() - 2 * margin;
    return view.fontMetrics().elidedText(option.text, Qt::ElideRight, room) == option.text;
  }
  return false;
}

// What the state column should say: the check report's problems counted.
QString ExpectedState(LifecycleSession& s, const QString& number) {
  const std::size_t problems = store::CheckReport(s.Data(), number.toStdString()).size();
  return problems == 0 ? QStringLiteral("完了") : QStringLiteral("%1件").arg(problems);
}

}  // namespace

class DossierListTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { QSettings().clear(); }

  // Typing narrows the list at every keystroke; Enter in the list opens the
  // dossier found, Esc in the box shows every dossier again.
  void aSearchFindsTheDossierAndEnterOpensIt() {
    LifecycleSession s(kDossiers);
    const QString wanted = ShownNumbers(s).at(4);
    const QString title = Title(s, wanted);
    QVERIFY(!title.isEmpty());

    s.Form().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&s.Form()));
    QTest::keyClick(&s.Form(), Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(SearchBox(s)));
    QTest::keyClicks(SearchBox(s), wanted.right(6));  // the number without its prefix
    QCOMPARE(ShownNumbers(s), QStringList{wanted});
    // The one dossier shown is the chosen one, and the cursor's.
    QCOMPARE(ChosenNumber(s), wanted);
    QCOMPARE(CursorNumber(s), wanted);

    List(s)->setFocus();
    QTest::keyClick(List(s), Qt::Key_Return);
    QCOMPARE(s.Form().PageControl()->currentIndex(), 1);
    QCOMPARE(CursorNumber(s), wanted);
    QCOMPARE(s.Form().findChild<QWidget*>(QStringLiteral("TECH_TITLE"))->property("text").toString(), title);
    s.Form().ShowListPage();

    QTest::keyClick(SearchBox(s), Qt::Key_Escape);
    QVERIFY(SearchBox(s)->text().isEmpty());
    QCOMPARE(ShownNumbers(s).size(), kDossiers);
    QCOMPARE(ChosenNumber(s), wanted);  // still the chosen one
  }

  // A search that still shows the chosen dossier keeps it chosen; one that
  // hides it chooses the first shown; one that shows none leaves nothing
  // for Edit, Delete, export and the check to act on.
  void theChoiceFollowsTheSearch() {
    LifecycleSession s(kDossiers);
    List(s)->selectRow(3);
    const QString chosen = ChosenNumber(s);
    SearchBox(s)->setText(chosen.right(2));
    QVERIFY(ShownNumbers(s).contains(chosen));
    QCOMPARE(ChosenNumber(s), chosen);

    SearchBox(s)->setText(QStringLiteral("存在しない技術名称"));
    QVERIFY(ShownNumbers(s).isEmpty());
    for (const char* action : {"ActEdit", "ActDell", "ActExport", "ActCheckReport"})
      QVERIFY2(!Action(s.Form(), action)->isEnabled(), action);
    SearchBox(s)->clear();
    for (const char* action : {"ActEdit", "ActDell", "ActExport", "ActCheckReport"})
      QVERIFY2(Action(s.Form(), action)->isEnabled(), action);
  }

  // Sorted by each column both ways, the row chosen is the one deleted: the
  // dossier gone from the files is the one the user chose.
  void sortedByAnyColumnTheChosenRowIsDeleted_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("descending");
    for (int column = 0; column < static_cast<int>(kListColumnCount); ++column)
      for (const bool descending : {false, true})
        QTest::addRow("column %d %s", column, descending ? "descending" : "ascending") << column << descending;
  }
  void sortedByAnyColumnTheChosenRowIsDeleted() {
    QFETCH(int, column);
    QFETCH(bool, descending);
    LifecycleSession s(kDossiers);
    const QStringList stored = ShownNumbers(s);
    List(s)->sortByColumn(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    const QStringList sorted = ShownNumbers(s);
    QCOMPARE(sorted.size(), kDossiers);
    if (column == 0) QVERIFY(sorted != stored || !descending);

    List(s)->setFocus();
    List(s)->selectRow(2);
    const QString chosen = sorted.at(2);
    // The question names the title, or the number of an untitled dossier.
    const QString named = Title(s, chosen).isEmpty() ? chosen : Title(s, chosen);
    const std::string question = "\"" + named.toStdString() + "\"を削除します。";
    QCOMPARE(ChosenNumber(s), chosen);
    QCOMPARE(CursorNumber(s), chosen);
    s.Messages().Answer(kYes);
    QTest::keyClick(List(s), Qt::Key_Delete);
    QCOMPARE(QString::fromStdString(s.Messages().Shown().back().text), QString::fromStdString(question));
    QVERIFY(!ShownNumbers(s).contains(chosen));
    QCOMPARE(ShownNumbers(s).size(), kDossiers - 1);
    // The dossier that followed in the list is the chosen one now; after the
    // last one, the one before it.
    QCOMPARE(ChosenNumber(s), sorted.at(3));
    QCOMPARE(CursorNumber(s), sorted.at(3));
    List(s)->selectRow(kDossiers - 2);
    const QString last = ShownNumbers(s).back();
    s.Messages().Answer(kYes);
    QTest::keyClick(List(s), Qt::Key_Delete);
    QCOMPARE(ChosenNumber(s), ShownNumbers(s).back());
    QCOMPARE(CursorNumber(s), ShownNumbers(s).back());

    s.CloseStore();
    for (const QString& number : stored) {
      const int expected = number == chosen || number == last ? 0 : 1;
      QCOMPARE(RowsInFile(s.Store(), "NT_TBL_MAIN", "REG_NO", number.toStdString()), expected);
    }
  }

  // The state column: counted in the background from the stored files, each
  // dossier's the number of problems its check report lists ("完了" for
  // none); counted again after a save that changed the count.
  void theStateColumnFollowsTheCheckReportAndASave() {
    LifecycleSession s(3, 7, store::TableReading::kAll,
                       [](const fs::path& root) { store::testing::WriteFullDossier(ProgramFolder(root), 2); });
    const QString full = QString::fromStdString(store::testing::RegNoOf(2));
    QTRY_VERIFY_WITH_TIMEOUT(!State(s, full).isEmpty(), 30000);
    for (const QString& number : ShownNumbers(s)) QCOMPARE(State(s, number), ExpectedState(s, number));
    const QString before = State(s, full);

    List(s)->selectRow(static_cast<int>(ShownNumbers(s).indexOf(full)));
    Action(s.Form(), "ActEdit")->trigger();
    store::Cursor& main = s.Data().main();
    main.edit();
    main.setValue("TECH_DVLP_YEAR", store::Value());  // one more missing item
    s.Form().EnablePost();
    s.Messages().Answer(kYes);
    Action(s.Form(), "ActPost")->trigger();
    s.Form().ShowListPage();
    QTRY_VERIFY_WITH_TIMEOUT(State(s, full) != before && !State(s, full).isEmpty(), 30000);
    QCOMPARE(State(s, full), ExpectedState(s, full));
  }

  // The date of the last save: none for a dossier never saved here, the
  // minute of 保存 after it, kept in the store's folder for the next start,
  // and gone with the dossier.
  void theSavedColumnShowsTheLastSave() {
    // In the program's own font, whose digits are wider than the default's.
    const QFont formerFont = QApplication::font();
    SetUpJapaneseUi(*qobject_cast<QApplication*>(QCoreApplication::instance()));
    const auto restoreFont = qScopeGuard([&formerFont] { QApplication::setFont(formerFont); });
    LifecycleSession s(kDossiers);
    const QString number = ShownNumbers(s).at(3);
    for (const QString& shown : ShownNumbers(s)) QVERIFY(Saved(s, shown).isEmpty());
    List(s)->selectRow(3);
    Action(s.Form(), "ActEdit")->trigger();
    store::Cursor& main = s.Data().main();
    main.edit();
    main.setValue("TECH_DVLP_YEAR", store::Value("2021"));
    s.Form().EnablePost();
    const QString before = QString::fromStdString(store::SaveDateNow());
    s.Messages().Answer(kYes);
    Action(s.Form(), "ActPost")->trigger();
    const QString after = QString::fromStdString(store::SaveDateNow());
    s.Messages().Answer(kYes);  // leave without the comparison's basis
    s.Form().findChild<QAbstractButton*>(QStringLiteral("BitBtn2"))->click();  // メニュー: back to the list
    QCOMPARE(s.Form().PageControl()->currentIndex(), 0);
    const QString saved = Saved(s, number);
    QVERIFY2(before <= saved && saved <= after, qPrintable(saved));
    QVERIFY(ShownWhole(s, number, 6));
    QVERIFY(ShownWhole(s, number, 4));
    for (const QString& shown : ShownNumbers(s))
      if (shown != number) QVERIFY(Saved(s, shown).isEmpty());
    QCOMPARE(QString::fromStdString(store::ReadSaveDates(s.Store()).at(number.toStdString())), saved);

    List(s)->selectRow(static_cast<int>(ShownNumbers(s).indexOf(number)));
    s.Messages().Answer(kYes);
    Action(s.Form(), "ActDell")->trigger();
    QVERIFY(!ShownNumbers(s).contains(number));
    QVERIFY(!store::ReadSaveDates(s.Store()).contains(number.toStdString()));
  }

  // The tables after NT_TBL_MAIN read in the background before the list is
  // first shown, but not yet handed over: once they are, the list has what
  // they hold, in the classification column and in what a search finds.
  void theListGetsTheTablesReadBeforeItWasShown() {
    QTemporaryDir dir;
    const fs::path root(dir.path().toStdString());
    store::testing::WriteStore(root / "FLATT_FILES", kDossiers);
    std::ofstream(root / "HELP.TXT", std::ios::binary) << "help";
    { ProgramOnFolder first(root); }  // writes the code tables
    store::testing::WriteFullDossier(ProgramFolder(root), 2);
    const QString number = QString::fromStdString(store::testing::RegNoOf(2));
    {  // a sales company, which only the detail table holds
      auto detail = store::Table::Open("NT_TBL_DETAIL", root / "FLATT_FILES" / "NT_TBL_DETAIL.cds");
      const int regNo = detail->requireField("REG_NO");
      const auto sales = static_cast<std::size_t>(detail->requireField("SALES_COMPANY"));
      for (const store::RowId id : detail->rowIds()) {
        if (store::FieldText(detail->value(id, regNo)) != number.toStdString()) continue;
        store::Row row = detail->row(id);
        row[sales] = store::Value(Utf8ToCp932("ﾀｾﾘﾝ販売株式会社").bytes);
        detail->updateRow(id, std::move(row));
      }
      detail->save();
    }

    ProgramOnFolder program(root, store::TableReading::kMainFirst);
    QTRY_VERIFY(program.data->TablesRead());
    QVERIFY(!program.data->TablesHandedOver());
    program.Start();
    QVERIFY(program.data->TablesHandedOver());
    const QAbstractItemModel& list = *program.Find<QTableView>("DBGrid1").model();
    const auto shown = [&list] {
      QMap<QString, QString> classification;
      for (int row = 0; row < list.rowCount(); ++row)
        classification[list.index(row, 0).data().toString()] = list.index(row, 2).data().toString();
      return classification;
    };
    QCOMPARE(shown().value(number), QStringLiteral("分類"));
    program.Find<QLineEdit>("SearchBox").setText(QStringLiteral("タセリン販売"));
    QCOMPARE(shown().keys(), QStringList{number});
  }

  // The sort chosen is the list's sort at the next start.
  void theSortIsRememberedAcrossStarts() {
    QStringList sorted;
    {
      LifecycleSession s(kDossiers);
      List(s)->horizontalHeader()->setSortIndicator(1, Qt::DescendingOrder);
      sorted = ShownNumbers(s);
    }
    LifecycleSession s(kDossiers);
    QCOMPARE(List(s)->horizontalHeader()->sortIndicatorSection(), 1);
    QCOMPARE(List(s)->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    QCOMPARE(ShownNumbers(s), sorted);
  }
};

}  // namespace tessaline::test

QTEST_MAIN(tessaline::test::DossierListTest)
#include "dossier_list_test.moc"
