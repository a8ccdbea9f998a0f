// The format checks before saving: message, page, scroll position and field.

#include <QComboBox>
#include <QTest>

#include "pages/save_checks.h"
#include "tests/pages/pages_fixture.h"
#include "store/data_module.h"
#include "widgets/db_edit.h"
#include "widgets/edit.h"

namespace tessaline::test {

// Each data row changes one field of the dossier that init makes pass, calls CheckDossier and
// expects either a pass or one error message plus one ShowField call naming the page, scroll
// position and field.
class FieldChecksTest : public QObject {
  Q_OBJECT

 private:
  // Rebuilt by init and destroyed by cleanup, so no row or test function sees the store, messages
  // or focus left by another.
  std::unique_ptr<PagesOnStore> store_;

  // Writes through the control itself with the caret at 0. Control throws when no control has that
  // name, so a mistyped name fails the test instead of being skipped.
  void Set(const char* name, const QString& text) { store_->Control<Edit>(name)->setTextAndCaret(text, 0); }

 private slots:
  // Runs before every test function and every data row, so each row starts again from the same
  // passing dossier.
  void init() {
    store_ = std::make_unique<PagesOnStore>();
    // A dossier that passes every check.
    Set("TECH_TITLE", QStringLiteral("技術"));
    // The "all fine" row adds no entries and expects a pass, so every check must accept these
    // fields when they are empty.
    for (const char* name :
         {"TECH_DVLP_YEAR", "DB_REG_DATE", "SALES_POST_CODE1", "SALES_POST_CODE2", "SALES_POST_CODE_BUSINESS1",
          "SALES_POST_CODE_BUSINESS2", "RESULTS_MOC", "RESULTS_PUBLIC", "RESULTS_PRIVATE", "EVALUATE_MOC_NO",
          "EVALUATE_MOC_DATE", "EVALUATE_PRIVATE_NO", "EVALUATE_PRIVATE_DATE", "EVALUATE_DATE3", "EVALUATE_DATE4"}) {
      Set(name, QString());
    }
    // Index -1 leaves no evaluation organ selected; the "private number no organ" row depends on
    // that.
    store_->Control<QComboBox>("EVALUATE_ORGAN_CODE")->setCurrentIndex(-1);
    // Untitled pictures are not checked.
    for (const char* title : {"PICTURE_A", "PICTURE_B", "PICTURE_S", "PICTURE_T", "PICTURE_G", "PICTURE_H", "PICTURE_I"})
      Set(title, QString());
    // Drops any ShowField record made while the fields were filled, so checks can demand exactly
    // zero or one record.
    store_->form.shown.clear();
  }
  void cleanup() { store_.reset(); }

  // A row with an empty message expects a pass; its page, scroll and field columns are then never
  // read.
  void checks_data() {
    QTest::addColumn<QStringList>("entries");  // name=text pairs
    QTest::addColumn<QString>("message");      // empty: the check passes
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("scroll");
    QTest::addColumn<QString>("field");
    // The messages keep the \r\n break, and checks compares the whole text exactly.
    const QString yearMessage = QStringLiteral("技術開発年：書式が誤っています。\r\n半角で数値を入力してください。");
    const QString dateMessage =
        QStringLiteral("記入年月日：書式が誤っています。\r\nyyyy/mm/dd の形式で半角入力してください。");
    const QString post4 =
        QStringLiteral("問合せ先（郵便番号）：書式が誤っています。\r\n半角で４桁の整数を入力してください。");
    const QString post3 =
        QStringLiteral("問合せ先（郵便番号）：書式が誤っています。\r\n半角で３桁の整数を入力してください。");
    QTest::newRow("all fine") << QStringList{} << ""
                              << "" << 0 << "";
    // The title check passes -1 as the scroll position, while the other checks on Panel1 pass 0.
    QTest::newRow("no name") << QStringList{"TECH_TITLE="} << "名称を入力してください。"
                             << "Panel1" << -1 << "TECH_TITLE";
    // The letter O stands where a zero belongs, so a year made only of digits is required.
    QTest::newRow("year with O") << QStringList{"TECH_DVLP_YEAR=2O05"} << yearMessage << "Panel1" << 0
                                 << "TECH_DVLP_YEAR";
    // Three digits are refused while "2005" passes, so the year needs four digits.
    QTest::newRow("year 3 digits") << QStringList{"TECH_DVLP_YEAR=205"} << yearMessage << "Panel1" << 0
                                   << "TECH_DVLP_YEAR";
    QTest::newRow("year fine") << QStringList{"TECH_DVLP_YEAR=2005"} << ""
                               << "" << 0 << "";
    // Month and day without leading zeros are refused even though they name a real date.
    QTest::newRow("date short") << QStringList{"DB_REG_DATE=2005/4/1"} << dateMessage << "Panel1" << 0 << "DB_REG_DATE";
    QTest::newRow("date dashes") << QStringList{"DB_REG_DATE=2005-04-01"} << dateMessage << "Panel1" << 0
                                 << "DB_REG_DATE";
    // This has the right yyyy/mm/dd shape, but 30 February does not exist, so the check tests the
    // calendar as well as the form.
    QTest::newRow("date no day") << QStringList{"DB_REG_DATE=2005/02/30"} << dateMessage << "Panel1" << 0
                                 << "DB_REG_DATE";
    QTest::newRow("date fine") << QStringList{"DB_REG_DATE=2005/04/01"} << ""
                               << "" << 0 << "";
    // Filling only the first part is refused, and the report points at the empty second part with
    // the four-digit message.
    QTest::newRow("post second empty") << QStringList{"SALES_POST_CODE1=123"} << post4 << "TabSheet19" << 630
                                       << "SALES_POST_CODE2";
    // Two digits in the first business part get the three-digit message while the valid second
    // part passes.
    QTest::newRow("post first short") << QStringList{"SALES_POST_CODE_BUSINESS1=12", "SALES_POST_CODE_BUSINESS2=4567"}
                                      << post3 << "TabSheetSales" << 630 << "SALES_POST_CODE_BUSINESS1";
    // Both parts with their full lengths, 3 and 4 digits, pass.
    QTest::newRow("post fine") << QStringList{"SALES_POST_CODE1=123", "SALES_POST_CODE2=4567"} << ""
                               << "" << 0 << "";
    QTest::newRow("count moc") << QStringList{"RESULTS_MOC=12x"}
                               << "実績件数（国土交通省）：書式が誤っています。\r\n半角で数値を入力してください。"
                               << "Panel4" << 0 << "RESULTS_MOC";
    // "1.5" is refused, so a count must be a whole number. This count sits 415 down Panel4, while
    // RESULTS_MOC sits at 0.
    QTest::newRow("count private") << QStringList{"RESULTS_PRIVATE=1.5"}
                                   << "実績件数（民間）：書式が誤っています。\r\n半角で数値を入力してください。"
                                   << "Panel4" << 415 << "RESULTS_PRIVATE";
    // This row and the next show that the number and the date must be given together, and each
    // report points at the one that is missing.
    QTest::newRow("moc number no date") << QStringList{"EVALUATE_MOC_NO=1"} << "評価年月日を入力してください。"
                                        << "PageEVALUATE1" << 1075 << "EVALUATE_MOC_DATE";
    QTest::newRow("moc date no number") << QStringList{"EVALUATE_MOC_DATE=2005/04/01"}
                                        << "建設技術評価(番号)を入力してください。"
                                        << "PageEVALUATE1" << 1075 << "EVALUATE_MOC_NO";
    // A private number and a valid date still fail until an organ is chosen in the combo box.
    QTest::newRow("private number no organ")
        << QStringList{"EVALUATE_PRIVATE_NO=1", "EVALUATE_PRIVATE_DATE=2005/04/01"} << "評価機関を選択してください。"
        << "PageEVALUATE2" << 1075 << "EVALUATE_ORGAN_CODE";
    // Month 13 fails the calendar test, as 30 February does.
    QTest::newRow("private bad date")
        << QStringList{"EVALUATE_PRIVATE_DATE=2005/13/01"}
        << "評価年月日(民間)：書式が誤っています。\r\nyyyy/mm/dd の形式で半角入力してください。"
        << "PageEVALUATE2" << 1075 << "EVALUATE_PRIVATE_DATE";
    // The last of the evaluation dates is checked as the others are, on PageEVALUATE3.
    QTest::newRow("other date 4") << QStringList{"EVALUATE_DATE4=x"}
                                  << "評価年月日(その他の制度等による証明)：書式が誤っています。\r\nyyyy/mm/dd "
                                     "の形式で半角入力してください。"
                                  << "PageEVALUATE3" << 1075 << "EVALUATE_DATE4";
  }

  // A date the edit has already written into its field keeps its typed
  // form, so that the check still refuses a date without leading zeros.
  void writtenDateKeepsItsTypedForm() {
    auto* date = store_->Control<DBEdit>("DB_REG_DATE");
    // Puts the main cursor into edit state so that flush can write the typed text into its field.
    store_->dm().main().edit();
    date->setTextAndCaret(QStringLiteral("2005/4/1"), 0);
    // flush must succeed and leave the text as typed, without leading zeros added, so the check
    // still sees "2005/4/1".
    QVERIFY(date->flush());
    QCOMPARE(date->text(), QStringLiteral("2005/4/1"));
    QVERIFY(!store_->pages->Checks().CheckDossier());
    QCOMPARE(QString::fromStdString(store_->messages.Shown().at(0).text),
             QStringLiteral("記入年月日：書式が誤っています。\r\nyyyy/mm/dd の形式で半角入力してください。"));
  }

  void checks() {
    QFETCH(QStringList, entries);
    QFETCH(QString, message);
    QFETCH(QString, page);
    QFETCH(int, scroll);
    QFETCH(QString, field);
    // An entry such as "TECH_TITLE=" gives parts[1] as an empty string, which empties the field.
    for (const QString& entry : entries) {
      const QStringList parts = entry.split(QLatin1Char('='));
      Set(parts[0].toLatin1().constData(), parts[1]);
    }
    const bool passed = store_->pages->Checks().CheckDossier();
    // A pass is expected exactly when the row's message is empty.
    QCOMPARE(passed, message.isEmpty());
    if (passed) {
      // A passing dossier shows no message and moves the focus nowhere.
      QVERIFY(store_->messages.Shown().empty());
      QVERIFY(store_->form.shown.empty());
      return;
    }
    // A failure must stop at its first failing check, with one message and one ShowField call.
    QCOMPARE(store_->messages.Shown().size(), std::size_t{1});
    QCOMPARE(QString::fromStdString(store_->messages.Shown()[0].text), message);
    QCOMPARE(store_->messages.Shown()[0].icon, MessageIcon::Error);
    QCOMPARE(store_->form.shown.size(), std::size_t{1});
    const RecordingFormState::Shown& shown = store_->form.shown[0];
    QVERIFY(shown.page != nullptr);
    QCOMPARE(shown.page->objectName(), page);
    QCOMPARE(shown.scroll, scroll);
    QVERIFY(shown.field != nullptr);
    // ShowField in the fixture also focuses this field, so a null field would mean nothing could
    // be focused.
    QCOMPARE(shown.field->objectName(), field);
  }
};

}  // namespace tessaline::test

// QTEST_MAIN creates the QApplication that the widgets need and runs each private slot, with every
// data row of a slot that has a _data companion.
QTEST_MAIN(tessaline::test::FieldChecksTest)
#include "field_checks_test.moc"
