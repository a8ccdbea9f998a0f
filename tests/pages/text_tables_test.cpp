// The text tables on real widgets: the grid written into its description
// field and read back, heading counts, one-line cells, the length checks
// and a damaged stored text.

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include "common/cp932_codec.h"
#include "pages/save_checks.h"
#include "pages/text_tables.h"
#include "tests/pages/pages_fixture.h"
#include "widgets/db_memo.h"
#include "widgets/edit.h"

namespace tessaline::test {

using pages::TextTables;

// Each private slot runs on a fresh store whose five description tables init empties, with the
// post flag reset afterwards.
class TextTablesTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<PagesOnStore> store_;
  TextTables& tables() { return store_->pages->Tables(); }
  const pages::TextTableParts& Parts(TextTables::Table t) { return tables().Parts(t); }
  // Raw CP932 bytes of one field of the description row, compared byte for byte below.
  std::string Field(const char* field) { return store_->dm().cursor("NT_TBL_DESCRIPTION").fieldText(field); }
  void SetField(const char* field, const std::string& cp932) {
    // An empty text is stored as a null value rather than as an empty string.
    store_->dm().cursor("NT_TBL_DESCRIPTION").setValue(field, cp932.empty() ? store::Value() : store::Value(cp932));
  }

 private slots:
  void init() {
    store_ = std::make_unique<PagesOnStore>();
    // Every table starts empty (the generated dossier has some).
    for (const char* field : {"SUMMARY_TABLE", "FEATURE_TABLE", "CNST_METHOD_TABLE", "CNST_COST_TABLE", "TEST_TABLE"})
      SetField(field, "");
    // Reset after the tables are emptied, so postEnabled checks see only what the test itself
    // does.
    store_->form.postEnabled = false;
  }
  void cleanup() { store_.reset(); }

  void savedCellsComeBackFromTheField() {
    const auto& test = Parts(TextTables::kTest);
    // Cells are set as (column, row), so (3, 5) makes the grid three columns by five rows; the
    // heading-column count is set to 2 below.
    test.grid->setCellText(3, 5, QStringLiteral("x"));
    test.grid->setCellText(1, 1, QStringLiteral("a b"));
    test.grid->setCellText(2, 2, QStringLiteral("1,000 \"引用\""));
    test.grid->setCellText(2, 3, QStringLiteral(" "));
    QVERIFY2(store_->form.postEnabled, "typing in a cell marks the dossier");
    test.colCount->setTextAndCaret(QStringLiteral("2"), 1);
    test.title->setTextAndCaret(QStringLiteral("試験結果"), 0);
    tables().SaveDossier();
    // Stored form: a first line of column count, row count, heading columns and heading rows, then
    // one line per row with its cells joined by tabs, then the title line, every line ending in CR
    // LF.
    QCOMPARE(Field("TEST_TABLE"), Utf8ToCp932("3\t5\t2\t0\r\na b\t\t\r\n\t1,000 \"引用\"\t\r\n\t \t\r\n\t\t\r\n\t\tx\r\n"
                                              "試験結果\r\n")
                                      .bytes);
    // Another dossier's text, then this one's again.
    SetField("TEST_TABLE", "0\t0\t0\t0\r\n");
    // Writing the field alone refills the widgets, with no load call in between.
    QCOMPARE(test.grid->cellText(3, 5), QString());
    QCOMPARE(test.colCount->text(), QStringLiteral("0"));
    SetField("TEST_TABLE", Utf8ToCp932("3\t5\t2\t0\r\na b\t\t\r\n\t1,000 \"引用\"\t\r\n\t \t\r\n\t\t\r\n\t\tx\r\n試験結果\r\n").bytes);
    QCOMPARE(test.grid->cellText(2, 2), QStringLiteral("1,000 \"引用\""));
    QCOMPARE(test.grid->cellText(2, 3), QStringLiteral(" "));
    QCOMPARE(test.colCount->text(), QStringLiteral("2"));
    // The up-down control follows the heading count that was read back.
    QCOMPARE(test.colUpDown->position(), 2);
    QCOMPARE(test.title->text(), QStringLiteral("試験結果"));
    QCOMPARE(test.grid->headingCols(), 2);
  }

  // With no filled cell, the title and counts are dropped from the field and cleared on the screen
  // too.
  void anEmptyGridStoresNeitherTitleNorCounts() {
    const auto& summary = Parts(TextTables::kSummary);
    summary.title->setTextAndCaret(QStringLiteral("題"), 0);
    summary.rowCount->setTextAndCaret(QStringLiteral("2"), 1);
    tables().SaveTable(TextTables::kSummary);
    QCOMPARE(Field("SUMMARY_TABLE"), std::string("0\t0\t0\t0\r\n"));
    QCOMPARE(summary.title->text(), QString());
    QCOMPARE(summary.rowCount->text(), QStringLiteral("0"));
  }

  void aCellHoldsOneLine() {
    const auto& cost = Parts(TextTables::kCost);
    cost.grid->setCellText(1, 1, QStringLiteral("a\tb\nc\r\nd"));
    // Each tab, LF and CR becomes one space, so the CR LF before "d" gives two spaces.
    QCOMPARE(cost.grid->cellText(1, 1), QStringLiteral("a b c  d"));
    tables().SaveTable(TextTables::kCost);
    QCOMPARE(Field("CNST_COST_TABLE"), std::string("1\t1\t0\t0\r\na b c  d\r\n"));
  }

  void headingCountsStayWithinZeroToThree() {
    const auto& feature = Parts(TextTables::kFeature);
    Edit& rows = *feature.rowCount;
    rows.setTextAndCaret(QStringLiteral("3"), 1);
    // At 3, the up arrow leaves both the count and the post flag unchanged.
    emit feature.rowUpDown->changing(1);
    QCOMPARE(rows.text(), QStringLiteral("3"));
    QVERIFY2(!store_->form.postEnabled, "an arrow at the end of the range changes nothing");
    rows.setTextAndCaret(QString(), 0);
    // An empty box shows 0, and "33" is cut back to the top of the range, 3.
    QCOMPARE(rows.text(), QStringLiteral("0"));
    rows.setTextAndCaret(QStringLiteral("33"), 2);
    QCOMPARE(rows.text(), QStringLiteral("3"));
    // A down arrow within range changes the box and the grid's heading rows together.
    emit feature.rowUpDown->changing(-1);
    QCOMPARE(rows.text(), QStringLiteral("2"));
    QCOMPARE(feature.grid->headingRows(), 2);
    QVERIFY2(store_->form.postEnabled, "an arrow that changes the count marks the dossier");
  }

  // A heading count that is no number (pasted, which no key filter sees)
  // is stored as the box shows it, in CP932 like every stored text.
  void aPastedHeadingCountIsStoredInCp932() {
    const auto& summary = Parts(TextTables::kSummary);
    summary.grid->setCellText(1, 1, QStringLiteral("x"));
    QApplication::clipboard()->setText(QStringLiteral("２"));
    summary.colCount->selectAll();
    summary.colCount->paste();
    QCOMPARE(summary.colCount->text(), QStringLiteral("２"));
    tables().SaveTable(TextTables::kSummary);
    // The full-width digit lands in the heading-column slot of the first line as its CP932 bytes,
    // not as a number.
    QCOMPARE(Field("SUMMARY_TABLE"), "1\t1\t" + Utf8ToCp932("２").bytes + "\t0\r\nx\r\n");
  }

  void lengthChecksStopAtTheFirstLongTable_data() {
    QTest::addColumn<int>("table");
    QTest::addColumn<int>("cellBytes");
    QTest::addColumn<QString>("message");
    // "1\t1\t0\t0" + CR LF + cell + CR LF + the empty title: 11 bytes besides the cell.
    QTest::newRow("2000 bytes pass") << int(TextTables::kMethod) << 1989 << QString();
    QTest::newRow("2001 bytes fail") << int(TextTables::kMethod) << 1990
                                     << QStringLiteral("施工方法の表で入力文字数が2000文字を超えています。");
    // Other tables fail with a message naming their own table.
    QTest::newRow("tests table") << int(TextTables::kTest) << 2100
                                 << QStringLiteral("実験等実施状況の表で入力文字数が2000文字を超えています。");
    QTest::newRow("summary") << int(TextTables::kSummary) << 2100
                             << QStringLiteral("概要の表で入力文字数が2000文字を超えています。");
  }
  void lengthChecksStopAtTheFirstLongTable() {
    QFETCH(int, table);
    QFETCH(int, cellBytes);
    QFETCH(QString, message);
    const auto& parts = Parts(static_cast<TextTables::Table>(table));
    parts.grid->setCellText(1, 1, QString(cellBytes, QLatin1Char('a')));
    const std::size_t shownBefore = store_->messages.Shown().size();
    // The five table checks at their places of a chain of their own.
    CheckChain chain;
    tables().PutChecks(chain);
    // RunForSave yields only the first failure; Show reports it as the page does, turning to the
    // page and focusing the grid.
    const std::optional<CheckFailure> failure = chain.RunForSave();
    if (failure) store_->pages->Checks().Show(*failure);
    QCOMPARE(!failure, message.isEmpty());
    if (message.isEmpty()) {
      QCOMPARE(store_->messages.Shown().size(), shownBefore);
      return;
    }
    QCOMPARE(QString::fromStdString(store_->messages.Shown().back().text), message);
    // Exactly one page turn shows that the chain stopped at the first long table.
    QCOMPARE(store_->form.shown.size(), std::size_t{1});
    QCOMPARE(store_->form.shown.back().field, static_cast<QWidget*>(parts.grid));
  }

  void aDamagedStoredTextLeavesTheGridEmpty() {
    const auto& method = Parts(TextTables::kMethod);
    SetField("CNST_METHOD_TABLE", "2\t2\t0\t0\r\na\tb\r\nc\td\r\n");
    // A well-formed text fills the grid first, so the emptiness checked below comes from the
    // damaged text.
    QCOMPARE(method.grid->cellText(2, 2), QStringLiteral("d"));
    SetField("CNST_METHOD_TABLE", "x2\t2\t0\t0\r\na\tb\r\n");
    // A count that is no integer shows this message, and every cell is left empty, those filled
    // before included.
    QCOMPARE(QString::fromStdString(store_->messages.Shown().back().text), QStringLiteral("'x2' は整数ではありません"));
    QCOMPARE(method.grid->cellText(1, 1), QString());
    QCOMPARE(method.grid->cellText(2, 2), QString());
  }
};

}  // namespace tessaline::test

QTEST_MAIN(tessaline::test::TextTablesTest)
#include "text_tables_test.moc"
