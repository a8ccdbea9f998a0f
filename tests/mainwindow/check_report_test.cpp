// The check report "入力チェック" of the main window: from the list on the
// chosen stored dossier and on the open dossier, every problem in one list
// that changes nothing; choosing an entry takes the user to its field.

#include <set>

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>

#include "common/cp932_codec.h"
#include "dossier/check_report.h"
#include "dossier/field_captions.h"
#include "mainwindow/check_report_dialog.h"
#include "mainwindow/scroll_page.h"
#include "tests/mainwindow/entry_controls.h"
#include "tests/mainwindow/lifecycle_fixture.h"
#include "widgets/db_edit.h"

using tessaline::CheckFailure;
using tessaline::CheckReportDialog;
using tessaline::store::Value;
using tessaline::test::Action;
using tessaline::test::Button;
using tessaline::test::LifecycleSession;

namespace {

std::string Sjis(const char* utf8) { return tessaline::Utf8ToCp932(utf8).bytes; }

// The dossier at `row` with a wrong year and post code and a level-1
// classification whose level 2 offers nothing; leaving it asks nothing.
std::string PrepareReportDossier(LifecycleSession& s, int row) {
  auto& dm = s.Data();
  dm.table("NT_STBL_INFO_GRP3").appendRow({Value(std::int64_t{102}), Value(Sjis("土工"))});
  dm.main().moveTo(row);
  const auto set = [&dm](const char* table, const char* field, const Value& value) {
    auto& cursor = dm.cursor(table);
    if (cursor.state() == tessaline::store::CursorState::kBrowse) cursor.edit();
    cursor.setValue(field, value);
    cursor.post();
  };
  set("NT_TBL_MAIN", "TECH_DVLP_YEAR", Value("20x5"));
  set("NT_TBL_MAIN", "LEVEL1_COMBO", Value("102"));
  set("NT_TBL_MAIN", "LEVEL2_COMBO", Value());
  set("NT_TBL_DETAIL", "SALES_POST_CODE", Value(Sjis("〒12-3456")));
  set("NT_TBL_DETAIL", "COMPARE_TECH_TITLE", Value("c"));
  set("NT_TBL_COMPARE_MAIN", "BASE_UNIT", Value("m"));
  s.Form().DisablePost();
  return dm.main().fieldText("REG_NO");
}

CheckReportDialog* ReportShown(LifecycleSession& s) {
  return s.Form().findChild<CheckReportDialog*>(QStringLiteral("FrmCheckReport"));
}

int RowOf(const CheckReportDialog& dialog, const std::string& control) {
  const auto& entries = dialog.Entries();
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (entries[i].control == control) return static_cast<int>(i);
  return -1;
}

}  // namespace

class CheckReportTest : public QObject {
  Q_OBJECT

 private slots:
  void fromTheListTheChosenEntryOpensTheDossierAtItsField() {
    LifecycleSession s(5);
    const std::string regNo = PrepareReportDossier(s, 2);
    Action(s.Form(), "ActCheckReport")->trigger();
    CheckReportDialog* dialog = ReportShown(s);
    QVERIFY(dialog != nullptr);
    QVERIFY(dialog->Entries() == tessaline::store::CheckReport(s.Data(), regNo));
    QVERIFY(RowOf(*dialog, "TECH_DVLP_YEAR") >= 0);
    QCOMPARE(dialog->List()->rowCount(), static_cast<int>(dialog->Entries().size()));
    QCOMPARE(dialog->List()->item(RowOf(*dialog, "TECH_DVLP_YEAR"), 0)->text(),
             QStringLiteral("技術開発年：書式が誤っています。 半角で数値を入力してください。"));
    // The page and the field as the user knows them.
    QCOMPARE(dialog->List()->item(RowOf(*dialog, "TECH_DVLP_YEAR"), 1)->text(), QStringLiteral("名称・分類等"));
    QCOMPARE(dialog->List()->item(RowOf(*dialog, "TECH_DVLP_YEAR"), 2)->text(), QStringLiteral("技術開発年"));
    for (int row = 0; row < dialog->List()->rowCount(); ++row) {
      const QString field = dialog->List()->item(row, 2)->text();
      QVERIFY2(!field.isEmpty() && field.toStdString() != dialog->Entries()[static_cast<std::size_t>(row)].control,
               qPrintable(field));
    }
    QCOMPARE(s.Data().main().fieldText("LEVEL2_COMBO"), std::string());

    // Another row chosen meanwhile in the list does not change the dossier opened.
    s.Data().main().moveTo(0);
    dialog->Choose(RowOf(*dialog, "SALES_POST_CODE1"));
    QCOMPARE(s.Form().RecordTypeIndex(), int(tessaline::TFrmMain::kEditDossier));
    QCOMPARE(s.Data().main().fieldText("REG_NO"), regNo);
    QCOMPARE(s.Form().PageControl()->currentWidget()->objectName(), QStringLiteral("TbsPattern1"));
    auto* contacts = s.Form().findChild<QTabWidget*>(QStringLiteral("PageControl3"));
    QCOMPARE(contacts->currentWidget()->objectName(), QStringLiteral("TabSheet19"));
    QCOMPARE(s.Form().EntryPage(0)->ScrollBar()->value(), 630);
    QCOMPARE(s.Form().focusWidget()->objectName(), QStringLiteral("SALES_POST_CODE1"));
    // The level without choices is reported as chosen and left unwritten.
    QCOMPARE(s.Data().main().fieldText("LEVEL2_COMBO"), std::string());
  }

  void onTheOpenDossierItReadsTheControls() {
    LifecycleSession s(5);
    PrepareReportDossier(s, 1);
    Action(s.Form(), "ActEdit")->trigger();
    auto* date = s.Form().findChild<tessaline::DBEdit*>(QStringLiteral("DB_REG_DATE"));
    date->setTextAndCaret(QStringLiteral("2005/4/1"), 0);  // shown, not yet in its field
    auto* title = s.Form().findChild<tessaline::DBEdit*>(QStringLiteral("TECH_TITLE"));
    title->setTextAndCaret(QString(), 0);
    const bool postTyped = s.Form().PostButtonEnabled();
    Button(s.Form(), "BtnCheckReportTop")->click();
    CheckReportDialog* dialog = ReportShown(s);
    QVERIFY(dialog != nullptr);
    std::vector<std::string> messages;
    for (const CheckFailure& entry : dialog->Entries()) messages.push_back(entry.message);
    // Format checks in chain order, then the missing items.
    QCOMPARE(messages.at(0), std::string("名称を入力してください。"));
    QCOMPARE(messages.at(1), std::string("技術開発年：書式が誤っています。\r\n半角で数値を入力してください。"));
    QCOMPARE(messages.at(2), std::string("記入年月日：書式が誤っています。\r\nyyyy/mm/dd の形式で半角入力してください。"));
    // The empty name is one problem, listed once.
    QVERIFY(std::find(messages.begin(), messages.end(), "･ 技術名称") == messages.end());
    QCOMPARE(s.Data().main().fieldText("LEVEL2_COMBO"), std::string());
    QCOMPARE(s.Form().PostButtonEnabled(), postTyped);

    s.Form().EntryPage(0)->ScrollBar()->setValue(900);
    dialog->Choose(RowOf(*dialog, "DB_REG_DATE"));
    QCOMPARE(s.Form().PageControl()->currentWidget()->objectName(), QStringLiteral("TbsPattern1"));
    QCOMPARE(s.Form().EntryPage(0)->ScrollBar()->value(), 0);
    QCOMPARE(s.Form().focusWidget(), static_cast<QWidget*>(date));
  }

  // Each entry of the report takes the user to its field wherever the pages
  // stood: its page and sub-page shown, the page scrolled so that the field
  // shows whole, the focus on it.
  void eachEntryShowsItsFieldWholeWithTheFocus() {
    LifecycleSession s(5);
    PrepareReportDossier(s, 1);
    Action(s.Form(), "ActEdit")->trigger();
    const auto show = [&s](const char* control, const QString& text) {
      auto* edit = s.Form().findChild<QLineEdit*>(QString::fromLatin1(control));
      QVERIFY2(edit != nullptr, control);
      edit->setText(text);
    };
    show("DB_REG_DATE", QStringLiteral("2005/4/1"));
    show("SALES_POST_CODE_BUSINESS1", QStringLiteral("12"));
    show("RESULTS_PRIVATE", QStringLiteral("x"));
    show("EVALUATE_PRIVATE_NO", QStringLiteral("1"));
    show("EVALUATE_DATE4", QStringLiteral("2005/13/01"));
    s.Form().findChild<tessaline::pages::TableGrid*>(QStringLiteral("TEST_TABLE"))
        ->setCellText(1, 1, QString(2100, QLatin1Char('a')));
    s.Form().findChild<QPlainTextEdit*>(QStringLiteral("SUMMARY_DESC"))->clear();

    Button(s.Form(), "BtnCheckReportTop")->click();
    const std::vector<CheckFailure> entries = ReportShown(s)->Entries();
    ReportShown(s)->reject();
    QStringList unseen;
    for (std::size_t row = 0; row < entries.size(); ++row) {
      const CheckFailure& entry = entries[row];
      // Every page at its end, the first sub-pages shown.
      for (int page = 0; page < 4; ++page) {
        s.Form().PageControl()->setCurrentWidget(s.Form().EntryPage(page));
        s.Form().EntryPage(page)->ScrollBar()->setValue(s.Form().EntryPage(page)->ScrollBar()->maximum());
      }
      QApplication::processEvents();
      Button(s.Form(), "BtnCheckReportTop")->click();
      ReportShown(s)->Choose(static_cast<int>(row));
      QApplication::processEvents();
      const QString name = QString::fromStdString(entry.control);
      auto* page = s.Form().findChild<tessaline::ScrollPage*>(QString::fromStdString(entry.page));
      QWidget* field = s.Form().findChild<QWidget*>(name);
      if (page == nullptr || field == nullptr) {
        unseen << name + ": not found";
        continue;
      }
      if (s.Form().focusWidget() != field) unseen << name + ": the focus is on " + s.Form().focusWidget()->objectName();
      const QString failure = tessaline::test::SightFailure(s.Form(), *page, *field);
      if (!failure.isEmpty()) unseen << name + ": " + failure;
    }
    std::set<std::string> pages;
    for (const CheckFailure& entry : entries) pages.insert(entry.page);
    QVERIFY((pages == std::set<std::string>{"TbsPattern1", "PageControl2", "TabSheet4"}));
    QVERIFY2(unseen.isEmpty(), qPrintable(unseen.join(QLatin1Char('\n'))));
  }

  // The report's title names the dossier checked: its number and its name
  // as stored (from the list) or as shown (on the open dossier).
  void titleNamesTheDossierChecked_data() {
    QTest::addColumn<bool>("fromList");
    QTest::addColumn<QString>("typed");  // into the open dossier's name
    QTest::addColumn<QString>("title");  // after the number
    QTest::newRow("stored") << true << QString() << QStringLiteral(" 名称");
    QTest::newRow("typed") << false << QStringLiteral("新しい名称") << QStringLiteral(" 新しい名称");
    QTest::newRow("emptied") << false << QStringLiteral("") << QString();
  }
  void titleNamesTheDossierChecked() {
    QFETCH(bool, fromList);
    QFETCH(QString, typed);
    QFETCH(QString, title);
    LifecycleSession s(5);
    const std::string regNo = PrepareReportDossier(s, 2);
    auto& main = s.Data().main();
    main.edit();
    main.setValue("TECH_TITLE", Value(Sjis("名称")));
    main.post();
    s.Form().DisablePost();
    if (!fromList) {
      Action(s.Form(), "ActEdit")->trigger();
      s.Form().findChild<tessaline::DBEdit*>(QStringLiteral("TECH_TITLE"))->setTextAndCaret(typed, 0);
    }
    Action(s.Form(), "ActCheckReport")->trigger();
    CheckReportDialog* dialog = ReportShown(s);
    QVERIFY(dialog != nullptr);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("チェック結果 － ") + QString::fromStdString(regNo) + title);
  }

  // Each control a check names is captioned as the page shows the way to
  // it (a note in brackets aside), and each page as its tab reads.
  void captionsAreWhatThePagesShow() {
    LifecycleSession s(1);
    const auto bare = [](const QString& text) {
      const qsizetype open = text.indexOf(QStringLiteral("（"));
      return open > 0 && text.endsWith(QStringLiteral("）")) ? text.left(open) : text;
    };
    QStringList wrong;
    int captioned = 0;
    for (QWidget* control : s.Form().findChildren<QWidget*>()) {
      const std::string caption = tessaline::FieldCaption(control->objectName().toStdString());
      if (caption.empty()) continue;
      ++captioned;
      // The texts around the control: its page, or the dialog holding it.
      QWidget* around = control->window();
      for (QWidget* up = control; up != nullptr; up = up->parentWidget())
        if (qobject_cast<tessaline::ScrollPage*>(up)) around = up;
      QStringList shown = {bare(around->windowTitle())};
      for (QLabel* label : around->findChildren<QLabel*>()) shown << bare(label->text());
      for (QGroupBox* box : around->findChildren<QGroupBox*>()) shown << bare(box->title());
      for (QAbstractButton* button : around->findChildren<QAbstractButton*>()) shown << bare(button->text());
      for (QTabWidget* tabs : around->findChildren<QTabWidget*>())
        for (int i = 0; i < tabs->count(); ++i) shown << bare(tabs->tabText(i));
      for (const QString& part : QString::fromStdString(caption).split(QStringLiteral(" ＞ ")))
        if (!shown.contains(bare(part))) wrong << control->objectName() + ": " + part;
    }
    QVERIFY(captioned > 0);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
    for (int page = 0; page < 4; ++page) {
      QWidget* entry = s.Form().EntryPage(page);
      QString tab = s.Form().PageControl()->tabText(s.Form().PageControl()->indexOf(entry));
      tab.remove(QChar(0x3000)).remove(QLatin1Char(' '));  // the tab's padding
      QCOMPARE(QString::fromStdString(tessaline::PageCaption(entry->objectName().toStdString())), tab);
    }
  }
};

QTEST_MAIN(CheckReportTest)
#include "check_report_test.moc"
