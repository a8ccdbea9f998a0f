// The whole check chain of a save, driven through the save button on
// dossiers of a generated store: each case makes exactly one check fail and
// the save stops there with its message, page, sub-page, scroll position and
// focused control, and no table changes.

#include <QLineEdit>
#include <QScrollBar>
#include <QTabWidget>

#include "common/cp932_codec.h"
#include "mainwindow/scroll_page.h"
#include "pages/text_tables.h"
#include "tests/mainwindow/entry_controls.h"
#include "tests/mainwindow/lifecycle_fixture.h"

using tessaline::kOk;
using tessaline::kYes;
using tessaline::Message;
using tessaline::MessageIcon;
using tessaline::store::Value;
using tessaline::test::Button;
using tessaline::test::LifecycleSession;

namespace {

constexpr const char* kEvaluationDate = "評価年月日を入力してください。";

struct SaveCase {
  const char* name;
  std::vector<std::pair<const char*, QString>> shown;  // control texts; "SUMMARY_TABLE" fills a cell
  const char* message;
  const char* page;
  const char* subPageHolder;  // the tab widget showing the sub-page, or null
  const char* subPage;
  int scroll;  // -1: the position before the save, moved to show the field; -2: where the grid shows; -3: where the picture slot shows
  const char* focus;
};

const SaveCase kCases[] = {
    {"name", {{"TECH_TITLE", ""}}, "名称を入力してください。", "TbsPattern1", nullptr, nullptr, -1, "TECH_TITLE"},
    {"year",
     {{"TECH_DVLP_YEAR", "2OO5"}},
     "技術開発年：書式が誤っています。\r\n半角で数値を入力してください。",
     "TbsPattern1", nullptr, nullptr, 0, "TECH_DVLP_YEAR"},
    {"entry date",
     {{"DB_REG_DATE", "2005-04-01"}},
     "記入年月日：書式が誤っています。\r\nyyyy/mm/dd の形式で半角入力してください。",
     "TbsPattern1", nullptr, nullptr, 0, "DB_REG_DATE"},
    {"technical post code",
     {{"SALES_POST_CODE1", "123"}, {"SALES_POST_CODE2", ""}},
     "問合せ先（郵便番号）：書式が誤っています。\r\n半角で４桁の整数を入力してください。",
     "TbsPattern1", "PageControl3", "TabSheet19", 630, "SALES_POST_CODE2"},
    {"sales post code",
     {{"SALES_POST_CODE_BUSINESS1", "12"}, {"SALES_POST_CODE_BUSINESS2", "3456"}},
     "問合せ先（郵便番号）：書式が誤っています。\r\n半角で３桁の整数を入力してください。",
     "TbsPattern1", "PageControl3", "TabSheetSales", 630, "SALES_POST_CODE_BUSINESS1"},
    {"picture A",
     {{"PICTURE_A", "photo"}},
     "画像ファイルが見つかりません。\r\n画像ファイルを選択し直して下さい。",
     "PageControl2", nullptr, nullptr, -3, "BtnPICTURE_A"},
    {"summary table", {{"SUMMARY_TABLE", QString(2100, QLatin1Char('a'))}},
     "概要の表で入力文字数が2000文字を超えています。", "PageControl2", nullptr, nullptr, -2, "SUMMARY_TABLE"},
    {"tests table", {{"TEST_TABLE", QString(2100, QLatin1Char('a'))}},
     "実験等実施状況の表で入力文字数が2000文字を超えています。", "PageControl2", nullptr, nullptr, -2, "TEST_TABLE"},
    {"ministry count",
     {{"RESULTS_MOC", "1a"}},
     "実績件数（国土交通省）：書式が誤っています。\r\n半角で数値を入力してください。",
     "TabSheet4", nullptr, nullptr, 0, "RESULTS_MOC"},
    {"public count",
     {{"RESULTS_PUBLIC", "x"}},
     "実績件数（その他公共機関）：書式が誤っています。\r\n半角で数値を入力してください。",
     "TabSheet4", nullptr, nullptr, 415, "RESULTS_PUBLIC"},
    {"ministry evaluation",
     {{"EVALUATE_MOC_DATE", "2005/04/01"}},
     "建設技術評価(番号)を入力してください。",
     "TabSheet4", "PageEVALUATE", "PageEVALUATE1", 1075, "EVALUATE_MOC_NO"},
    {"private evaluation",
     {{"EVALUATE_PRIVATE_NO", "1"}},
     kEvaluationDate,
     "TabSheet4", "PageEVALUATE", "PageEVALUATE2", 1075, "EVALUATE_PRIVATE_DATE"},
    {"other certification",
     {{"EVALUATE_DATE4", "2005/13/01"}},
     "評価年月日(その他の制度等による証明)：書式が誤っています。\r\nyyyy/mm/dd の形式で半角入力してください。",
     "TabSheet4", "PageEVALUATE", "PageEVALUATE3", 1075, "EVALUATE_DATE4"},
};

// The bytes of every dossier table as they are held, pending rows aside.
std::map<std::string, std::string> HeldTables(tessaline::store::TDM1& dm) {
  std::map<std::string, std::string> held;
  for (const std::string& name : tessaline::store::StoreTableNames()) held[name] = dm.table(name).encode();
  return held;
}

// Opens a dossier that passes every check as generated, once it has a name.
void OpenPassingDossier(LifecycleSession& s) {
  // The summary page reads the condition definitions when it is shown.
  std::ofstream(s.Root() / "CNSTDEF.TXT", std::ios::binary) << "";
  auto& dm = s.Data();
  dm.main().moveTo(1);
  dm.main().edit();
  dm.main().setValue("TECH_TITLE", Value(tessaline::Utf8ToCp932("名称").bytes));
  dm.main().post();
  // No construction conditions: with no definitions, showing the summary
  // page leaves them as they are.
  auto& conditions = dm.cursor("NT_TBL_CONST_CONDITION");
  while (conditions.rowCount() > 0) {
    conditions.first();
    conditions.deleteRow();
  }
  s.Form().DisablePost();
  tessaline::test::Action(s.Form(), "ActEdit")->trigger();
}

}  // namespace

class SaveChainTest : public QObject {
  Q_OBJECT

 private slots:
  void eachCheckStopsTheSaveAtItsField_data() {
    QTest::addColumn<int>("index");
    for (std::size_t i = 0; i < std::size(kCases); ++i) QTest::newRow(kCases[i].name) << static_cast<int>(i);
  }
  void eachCheckStopsTheSaveAtItsField() {
    QFETCH(int, index);
    const SaveCase& c = kCases[index];
    LifecycleSession s(3);
    auto& dm = s.Data();
    OpenPassingDossier(s);

    for (const auto& [control, text] : c.shown) {
      QWidget* widget = s.Form().findChild<QWidget*>(QString::fromLatin1(control));
      QVERIFY2(widget != nullptr, control);
      if (auto* grid = qobject_cast<tessaline::pages::TableGrid*>(widget)) {
        grid->setCellText(1, 1, text);
      } else {
        qobject_cast<QLineEdit*>(widget)->setText(text);
      }
    }
    s.Form().EnablePost();
    tessaline::ScrollPage* page = s.Form().findChild<tessaline::ScrollPage*>(QString::fromLatin1(c.page));
    QVERIFY(page != nullptr);
    page->ScrollBar()->setValue(200);
    const auto heldBefore = HeldTables(dm);
    const auto filesBefore = s.TableFiles();

    s.Messages().Answer(kYes);
    Button(s.Form(), "BitBtnPost")->click();

    const auto& shown = s.Messages().Shown();
    QVERIFY(shown.size() >= 2);
    QCOMPARE(QString::fromStdString(shown.back().text), QString::fromUtf8(c.message));
    QVERIFY(shown.back() == (Message{"Tessaline", c.message, MessageIcon::Error, kOk}));
    QCOMPARE(s.Form().PageControl()->currentWidget()->objectName(), QString::fromLatin1(c.page));
    if (c.subPageHolder != nullptr) {
      auto* tabs = s.Form().findChild<QTabWidget*>(QString::fromLatin1(c.subPageHolder));
      QCOMPARE(tabs->currentWidget()->objectName(), QString::fromLatin1(c.subPage));
    }
    QWidget* focus = s.Form().findChild<QWidget*>(QString::fromLatin1(c.focus));
    QCOMPARE(s.Form().focusWidget(), focus);
    // The user sees the field the focus is on, whole.
    QApplication::processEvents();
    const QString unseen = tessaline::test::SightFailure(s.Form(), *page, *focus);
    QVERIFY2(unseen.isEmpty(), qPrintable(unseen));
    if (c.scroll == -1) {
      // Left where it was, unless the field lay out of view: then just far enough to show it whole.
      const int top = focus->mapTo(page->Panel(), QPoint(0, 0)).y();
      const int bottom = top + focus->height();
      const int inView = top < 200 ? top : bottom > 200 + tessaline::ScrollPage::kScrollBarHeight
                                              ? bottom - tessaline::ScrollPage::kScrollBarHeight
                                              : 200;
      QCOMPARE(page->ScrollBar()->value(), inView);
    } else if (c.scroll == -2) {
      QVERIFY(page->ScrollBar()->value() > 200);
      QCOMPARE(page->ScrollBar()->value(), std::max(0, focus->mapTo(page->Panel(), QPoint(0, 0)).y() - 100));
    } else if (c.scroll == -3) {
      QCOMPARE(page->ScrollBar()->value(), std::max(0, focus->mapTo(page->Panel(), QPoint(0, 0)).y() - 40));
    } else {
      QCOMPARE(page->ScrollBar()->value(), c.scroll);
    }
    const auto heldAfter = HeldTables(dm);
    for (const auto& [table, bytes] : heldBefore) QVERIFY2(heldAfter.at(table) == bytes, table.c_str());
    QVERIFY(s.TableFiles() == filesBefore);
    QVERIFY(s.Form().PostButtonEnabled());
  }

  // Saved from another page, a failure on a sub-page shows that sub-page
  // (showing its page first puts the sub-pages back to their first), and
  // the field with the focus lies in view.
  void aFailureOnASubPageIsShownFromAnyPage() {
    LifecycleSession s(3);
    OpenPassingDossier(s);
    s.Form().findChild<QLineEdit*>(QStringLiteral("SALES_POST_CODE_BUSINESS1"))->setText(QStringLiteral("12"));
    s.Form().EnablePost();
    s.Form().PageControl()->setCurrentWidget(s.Form().EntryPage(3));

    s.Messages().Answer(kYes);
    Button(s.Form(), "BitBtnPost")->click();

    QCOMPARE(QString::fromStdString(s.Messages().Shown().back().text),
             QStringLiteral("問合せ先（郵便番号）：書式が誤っています。\r\n半角で３桁の整数を入力してください。"));
    auto* contacts = s.Form().findChild<QTabWidget*>(QStringLiteral("PageControl3"));
    QCOMPARE(contacts->currentWidget()->objectName(), QStringLiteral("TabSheetSales"));
    QWidget* focus = s.Form().findChild<QWidget*>(QStringLiteral("SALES_POST_CODE_BUSINESS1"));
    QCOMPARE(s.Form().focusWidget(), focus);
    QApplication::processEvents();
    const QString unseen = tessaline::test::SightFailure(s.Form(), *s.Form().EntryPage(0), *focus);
    QVERIFY2(unseen.isEmpty(), qPrintable(unseen));
  }
};

QTEST_MAIN(SaveChainTest)
#include "save_chain_test.moc"
