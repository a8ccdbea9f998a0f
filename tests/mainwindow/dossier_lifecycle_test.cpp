// The dossier lifecycle driven through the main form's real actions and
// buttons on a generated store: what reaches the table files, the picture
// files, and every question on the way.
#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>

#include "common/cp932_codec.h"
#include "mainwindow/new_dossier_texts.h"
#include "mainwindow/scroll_page.h"
#include "store/schemas.h"
#include "tests/mainwindow/lifecycle_fixture.h"
#include "tests/support/scripted_file_dialogs.h"
#include "widgets/db_edit.h"

using tessaline::kCancel;
using tessaline::kNo;
using tessaline::kOk;
using tessaline::kYes;
using tessaline::Message;
using tessaline::MessageIcon;
using tessaline::test::Action;
using tessaline::test::Button;
using tessaline::test::FieldInFile;
using tessaline::test::LifecycleSession;
using tessaline::test::RowsInFile;
namespace fs = std::filesystem;

namespace {

// Twelve generated dossiers. The counts below follow from it: a new dossier gets RegNoOf(13), and
// a deletion leaves 11 rows.
constexpr int kDossiers = 12;

// The tests compare each shown message whole against these records. The save button asks with a
// question icon and only Yes or No.
const Message kSaveQuestion{"確認", "編集データを保存しますか？", MessageIcon::Question, kYes | kNo};
// The menu asks the same text, but with an information icon and a Cancel button, so a test can
// tell from the record alone which path asked.
const Message kMenuQuestion{"確認", "編集データを保存しますか？", MessageIcon::Information, kYes | kNo | kCancel};
// This is what leaving a dossier asks when it has no comparison basis, that is, no conventional
// technology name or no base unit. Yes leaves and No stays.
const Message kBasisQuestion{"Tessaline", "「活用の効果の根拠」を入力していません。\r\n新技術の入力を終了しますか？",
                             MessageIcon::Warning, kYes | kNo};

// Types into a control as the user does; the text reaches its field on leaving.
void Type(tessaline::DBEdit& edit, const QString& text) {
  // Ctrl+A followed by Backspace clears the control first, so an empty text leaves the field
  // empty.
  QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(&edit, Qt::Key_Backspace);
  if (!text.isEmpty()) QTest::keyClicks(&edit, text);
  // flush hands the text to the bound field at once. Without it the value would reach the field
  // only when focus leaves, and these tests never move focus.
  edit.flush();
}

std::string Text(tessaline::store::Cursor& c, const char* field) { return c.fieldText(field); }

}  // namespace

class DossierLifecycleTest : public QObject {
  Q_OBJECT

  // An edit on a field of the open dossier, as the entry pages hold them.
  // The title's change marker belongs to the name page; it is wired here.
  tessaline::DBEdit* Edit(LifecycleSession& s, const char* table, const char* field) {
    // Own keeps the edit for as long as the session lives. It is parented to the first entry
    // page's panel, as the form's own controls are.
    auto* edit = s.Own(std::make_unique<tessaline::DBEdit>(s.Messages(), s.Form().EntryPage(0)->Panel()));
    edit->bind(s.Data().cursor(table), field);
    // Only edits on the main table are wired to EnablePost here. Edits on the other tables switch
    // the save state on through the form's own rules, as typing only the company shows in
    // editChangedThenDiscardedKeepsTheStoredValue.
    if (std::string_view(table) == "NT_TBL_MAIN")
      connect(edit, &QLineEdit::textEdited, &s.Form(), [&s] { s.Form().EnablePost(); });
    return edit;
  }

  // Gives the dossier at `row` a conventional technology and a base unit, so
  // that leaving it asks nothing about the comparison basis.
  static std::string PrepareDossier(LifecycleSession& s, int row, bool withBasis) {
    auto& mainCursor = s.Data().main();
    // Moving the main cursor selects the dossier. The detail and comparison cursors written below
    // then hold that dossier's rows.
    mainCursor.moveTo(row);
    auto& detail = s.Data().cursor("NT_TBL_DETAIL");
    detail.setValue("COMPARE_TECH_TITLE", withBasis ? "conventional" : "");
    detail.post();
    auto& compare = s.Data().cursor("NT_TBL_COMPARE_MAIN");
    // REC_ID is the part of REG_NO after its first four characters, read as a number, so leading
    // zeros drop out. For example, digits 000005 give 5.
    compare.setValue("REC_ID", tessaline::store::Value(std::int64_t{std::stoll(Text(mainCursor, "REG_NO").substr(4))}));
    compare.setValue("BASE_UNIT", withBasis ? "m" : "");
    // BASE_VALUE is written as a null Value.
    compare.setValue("BASE_VALUE", tessaline::store::Value());
    compare.post();
    // The setup writes through the cursors. Switching the save state off afterwards lets every
    // test start with Post disabled, as the checks right after ActEdit expect.
    s.Form().DisablePost();
    return Text(mainCursor, "REG_NO");
  }

 private slots:
  void listShowsTheTitlesWithTheNumberHidden() {
    LifecycleSession s(kDossiers);
    auto* grid = s.Form().findChild<QTableView*>(QStringLiteral("DBGrid1"));
    QVERIFY(grid->model() != nullptr);
    // The grid shows one row per generated dossier.
    QCOMPARE(grid->model()->rowCount(), kDossiers);
    QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("登録番号"));
    QCOMPARE(grid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("技術名称"));
    // Column 0 holds the registration number and stays hidden. Column 1 is the title.
    QVERIFY(grid->isColumnHidden(0));
    // Every column shows at the window's size, the title the widest.
    int widths = 0;
    // The loop starts at 1 so the hidden number column counts neither toward the widths nor
    // against the title.
    for (int column = 1; column < grid->model()->columnCount(); ++column) {
      widths += grid->columnWidth(column);
      QVERIFY(grid->columnWidth(column) <= grid->columnWidth(1));
    }
    // The visible columns together must fit the viewport, so nothing scrolls sideways.
    QVERIFY2(widths <= grid->viewport()->width(), qPrintable(QString::number(widths)));

    // Letting go of the store tells the bound controls once and empties the list.
    int detaching = 0;
    // The counter checks that DataModuleDetaching fires exactly once per detach.
    connect(&s.Form(), &tessaline::TFrmMain::DataModuleDetaching, this, [&detaching] { ++detaching; });
    // The store is closed before the form lets go of it. The detach must still signal once, clear
    // the grid's model and drop Lifecycle().
    s.CloseStore();
    s.Form().DetachDataModule();
    QCOMPARE(detaching, 1);
    QVERIFY(grid->model() == nullptr);
    QVERIFY(s.Form().Lifecycle() == nullptr);
  }

  void newThenMenuChangesNoTableFile() {
    LifecycleSession s(kDossiers);
    const auto before = s.TableFiles();
    Action(s.Form(), "ActNew")->trigger();
    // RecordTypeIndex reads 0 for a new dossier, 1 for an existing dossier under edit and -1 on
    // the list. New opens on page 1.
    QCOMPARE(s.Form().RecordTypeIndex(), 0);
    QCOMPARE(s.Form().PageControl()->currentIndex(), 1);
    QVERIFY(!s.Form().PostButtonEnabled());
    // The main row sits in insert state, but nothing has been typed, so Post stays off. The menu
    // then leaves without asking anything.
    QCOMPARE(s.Data().main().state(), tessaline::store::CursorState::kInsert);
    Button(s.Form(), "BitBtn2")->click();
    QVERIFY(s.Messages().Shown().empty());
    QCOMPARE(s.Form().PageControl()->currentIndex(), 0);
    QCOMPARE(s.Form().RecordTypeIndex(), -1);
    s.CloseStore();
    // Code tables missing from the store are written at the end of any run;
    // no file that existed changes.
    const auto after = s.TableFiles();
    // at() throws if a table file that existed before has gone missing. Each file that existed
    // must keep its bytes exactly.
    for (const auto& [name, bytes] : before) QVERIFY2(after.at(name) == bytes, name.c_str());
    // The only new files allowed are code tables, whose names start with NT_STBL or PL_STBL.
    for (const auto& [name, bytes] : after)
      QVERIFY2(before.count(name) || name.starts_with("NT_STBL") || name.starts_with("PL_STBL"), name.c_str());
  }

  void newDossierStartsWithItsDefaults() {
    LifecycleSession s(kDossiers);
    Action(s.Form(), "ActNew")->trigger();
    auto& mainCursor = s.Data().main();
    const std::string regNo = Text(mainCursor, "REG_NO");
    // The new number follows the last generated one: RegNoOf(13) for twelve dossiers.
    QCOMPARE(regNo, tessaline::store::testing::RegNoOf(kDossiers + 1));
    QCOMPARE(Text(mainCursor, "OPEN_DIV_CD"), std::string("0"));
    QCOMPARE(Text(mainCursor, "DATA_TYPE_CODE"), std::string("1"));
    auto& description = s.Data().cursor("NT_TBL_DESCRIPTION");
    for (const auto& [field, text] : tessaline::NewDossierTexts())
      QCOMPARE(Text(description, field.c_str()), tessaline::Utf8ToCp932(text).bytes);
    auto& detail = s.Data().cursor("NT_TBL_DETAIL");
    QCOMPARE(Text(detail, "KEYWD_SAFETY_YN"), std::string("0"));
    QCOMPARE(Text(detail, "TERGET_OTHER_YN"), std::string("0"));
    QCOMPARE(Text(detail, "RESULTS_PRIVATE"), std::string("0"));
    QCOMPARE(Text(detail, "CERTIFY_PATENT_STAT"), std::string("4"));
    QCOMPARE(Text(detail, "CERTIFY_IDEA_PRIVATE"), std::string("9"));
    auto& compare = s.Data().cursor("NT_TBL_COMPARE_MAIN");
    // The comparison row's REC_ID is the plain number 13, written as text.
    QCOMPARE(Text(compare, "REC_ID"), std::to_string(kDossiers + 1));
    QCOMPARE(Text(compare, "RATE_PROCESS"), std::string("0"));
    // The comparison row stays in edit state. The detail and description rows are already posted.
    QCOMPARE(compare.state(), tessaline::store::CursorState::kEdit);
    // The detail rows are posted; only the main row waits.
    QCOMPARE(detail.state(), tessaline::store::CursorState::kBrowse);
    QCOMPARE(description.state(), tessaline::store::CursorState::kBrowse);
  }

  void newTypedThenDiscardedLeavesNothingAndKeepsTheNumberUsed() {
    LifecycleSession s(kDossiers);
    Action(s.Form(), "ActNew")->trigger();
    const std::string first = Text(s.Data().main(), "REG_NO");
    auto title = Edit(s, "NT_TBL_MAIN", "TECH_TITLE");
    auto company = Edit(s, "NT_TBL_DETAIL", "SALES_COMPANY");
    Type(*title, QStringLiteral("Bridge deck"));
    Type(*company, QStringLiteral("Acme"));
    QVERIFY(s.Form().PostButtonEnabled());
    // No answers the menu's save question, which discards the typed title and company.
    s.Messages().Answer(kNo);
    Button(s.Form(), "BitBtn2")->click();
    // Exactly one question is shown, and it is the menu's three-button one.
    QCOMPARE(s.Messages().Shown().size(), std::size_t{1});
    QVERIFY(s.Messages().Shown()[0] == kMenuQuestion);
    QCOMPARE(s.Form().PageControl()->currentIndex(), 0);
    QCOMPARE(s.Form().RecordTypeIndex(), -1);
    QVERIFY(!s.Form().PostButtonEnabled());
    // Discarding a new dossier removes its inserted row, so the count stays at 12.
    QCOMPARE(s.Data().main().rowCount(), kDossiers);

    Action(s.Form(), "ActNew")->trigger();
    // A second New takes a higher number than the discarded one, so the discarded number is not
    // used again. The numbers are compared as strings.
    QVERIFY(Text(s.Data().main(), "REG_NO") > first);
    Button(s.Form(), "BitBtn2")->click();
    s.CloseStore();
    // After the store is written, the discarded number has no row in any of the four tables.
    for (const char* table : {"NT_TBL_MAIN", "NT_TBL_DETAIL", "NT_TBL_DESCRIPTION", "NT_TBL_COMPARE_MAIN"})
      QCOMPARE(RowsInFile(s.Store(), table, "REG_NO", first), 0);
  }

  void editChangedThenDiscardedKeepsTheStoredValue() {
    LifecycleSession s(kDossiers);
    const std::string regNo = PrepareDossier(s, 3, true);
    // A stored value to clear, whatever the generator gave this dossier.
    auto& detail = s.Data().cursor("NT_TBL_DETAIL");
    // A known stored value is set first so that clearing it counts as a change, whatever the
    // generator produced.
    detail.setValue("SALES_COMPANY", std::string("Stored company"));
    detail.post();
    // The direct write may have switched the save state on, so it is switched back off before
    // editing.
    s.Form().DisablePost();
    const std::string stored = Text(detail, "SALES_COMPANY");
    Action(s.Form(), "ActEdit")->trigger();
    QCOMPARE(s.Form().RecordTypeIndex(), 1);
    QVERIFY(!s.Form().PostButtonEnabled());
    auto company = Edit(s, "NT_TBL_DETAIL", "SALES_COMPANY");
    // An empty text clears the field, which switches Post on.
    Type(*company, QString());
    QVERIFY(s.Form().PostButtonEnabled());
    // No discards the edit. Both the cursor and the file must show the stored company again.
    s.Messages().Answer(kNo);
    Button(s.Form(), "BitBtn2")->click();
    QCOMPARE(s.Form().PageControl()->currentIndex(), 0);
    QCOMPARE(Text(s.Data().cursor("NT_TBL_DETAIL"), "SALES_COMPANY"), stored);
    s.CloseStore();
    QCOMPARE(FieldInFile(s.Store(), "NT_TBL_DETAIL", "REG_NO", regNo, "SALES_COMPANY"), stored);
  }

  void saveAsksThenStoresAndCloseKeepsEveryEdit() {
    LifecycleSession s(kDossiers);
    const std::string regNo = PrepareDossier(s, 5, true);
    Action(s.Form(), "ActEdit")->trigger();
    auto title = Edit(s, "NT_TBL_MAIN", "TECH_TITLE");
    auto company = Edit(s, "NT_TBL_DETAIL", "SALES_COMPANY");
    // This control is bound now, but it is typed into only after the first save.
    auto freeTitle = Edit(s, "NT_TBL_DETAIL_FREE", "FREE_ITEM_TITLE1");
    Type(*title, QStringLiteral("Saved title"));
    Type(*company, QStringLiteral("Saved company"));

    // No to the save button keeps the edits and Post enabled. The main row stays in edit state.
    s.Messages().Answer(kNo);  // not yet
    Button(s.Form(), "BitBtnPost")->click();
    QVERIFY(s.Form().PostButtonEnabled());
    QCOMPARE(s.Data().main().state(), tessaline::store::CursorState::kEdit);

    // Yes saves, but the dossier stays open: the save state goes off, the form stays on page 1 as
    // record type 1, and the main row is still in edit state.
    s.Messages().Answer(kYes);
    Button(s.Form(), "BitBtnPost")->click();
    QVERIFY2(s.Messages().Shown().back() == kSaveQuestion, s.Messages().Shown().back().text.c_str());
    QVERIFY(!s.Form().PostButtonEnabled());
    QCOMPARE(s.Form().RecordTypeIndex(), 1);
    QCOMPARE(s.Form().PageControl()->currentIndex(), 1);
    QCOMPARE(s.Data().main().state(), tessaline::store::CursorState::kEdit);

    // Typed after the save, then the window is closed with a save.
    Type(*freeTitle, QStringLiteral("Free aspect"));
    // The close's save question takes this Yes. No basis question follows, because PrepareDossier
    // gave the dossier a basis; AllAnswersUsed confirms that no answer was left over.
    s.Messages().Answer(kYes);
    QVERIFY(s.Form().close());
    QVERIFY(s.Messages().AllAnswersUsed());
    // The values are read straight from the files with no CloseStore, so closing the form with Yes
    // has already written all three tables.
    QCOMPARE(FieldInFile(s.Store(), "NT_TBL_MAIN", "REG_NO", regNo, "TECH_TITLE"), std::string("Saved title"));
    QCOMPARE(FieldInFile(s.Store(), "NT_TBL_DETAIL", "REG_NO", regNo, "SALES_COMPANY"), std::string("Saved company"));
    QCOMPARE(FieldInFile(s.Store(), "NT_TBL_DETAIL_FREE", "REG_NO", regNo, "FREE_ITEM_TITLE1"),
             std::string("Free aspect"));
  }

  void newDossierSavedThroughTheMenuIsStored() {
    LifecycleSession s(kDossiers);
    Action(s.Form(), "ActNew")->trigger();
    const std::string regNo = Text(s.Data().main(), "REG_NO");
    auto title = Edit(s, "NT_TBL_MAIN", "TECH_TITLE");
    Type(*title, QStringLiteral("Brand new"));
    // Two answers are needed: Yes to the menu's save question, then Yes to the basis question,
    // which lets the form leave the unfinished dossier.
    s.Messages().Answer(kYes);  // save
    s.Messages().Answer(kYes);  // leave without a comparison basis
    Button(s.Form(), "BitBtn2")->click();
    QVERIFY(s.Messages().Shown().back() == kBasisQuestion);
    QCOMPARE(s.Form().RecordTypeIndex(), -1);
    // The saved new dossier makes 13 rows.
    QCOMPARE(s.Data().main().rowCount(), kDossiers + 1);
    s.CloseStore();
    QCOMPARE(FieldInFile(s.Store(), "NT_TBL_MAIN", "REG_NO", regNo, "TECH_TITLE"), std::string("Brand new"));
    QCOMPARE(RowsInFile(s.Store(), "NT_TBL_DESCRIPTION", "REG_NO", regNo), 1);
    // No conventional technology: no comparison row is kept.
    QCOMPARE(RowsInFile(s.Store(), "NT_TBL_COMPARE_MAIN", "REG_NO", regNo), 0);
  }

  void saveWithoutConventionalNameDeletesCostLinesAndComparisonRow() {
    LifecycleSession s(kDossiers);
    const std::string regNo = PrepareDossier(s, 2, true);
    // This gives the REC_ID text of the cost lines: the digits after the first four characters of
    // REG_NO with leading zeros removed. For example, 000003 gives 3.
    const std::string recId = regNo.substr(4).erase(0, regNo.substr(4).find_first_not_of('0'));
    auto& lines = s.Data().cursor("NT_TBL_COMPARE_DETAIL");
    // Three cost lines are added with ORD 1 to 3. The third one has record type 1.
    for (int ord = 1; ord <= 3; ++ord) {
      lines.insert();
      lines.setValue("RECORD_TYPE", ord == 3 ? "1" : "0");
      lines.setValue("ORD", tessaline::store::Value(double(ord)));
      lines.setValue("PRICE", tessaline::store::Value(100.0));
      lines.post();
    }
    // The lines are saved straight to the file so the check below can find them. The check uses at
    // least 3 because the generator may have added lines of its own.
    lines.table().save();
    QVERIFY(RowsInFile(s.Store(), "NT_TBL_COMPARE_DETAIL", "REC_ID", recId) >= 3);
    s.Form().DisablePost();

    Action(s.Form(), "ActEdit")->trigger();
    auto name = Edit(s, "NT_TBL_DETAIL", "COMPARE_TECH_TITLE");
    // Clearing the conventional technology name is what makes the save drop the comparison data.
    Type(*name, QString());
    s.Messages().Answer(kYes);
    Action(s.Form(), "ActPost")->trigger();
    // The save removes both the cost lines and the comparison row on disk at once, without a
    // CloseStore.
    QCOMPARE(RowsInFile(s.Store(), "NT_TBL_COMPARE_DETAIL", "REC_ID", recId), 0);
    QCOMPARE(RowsInFile(s.Store(), "NT_TBL_COMPARE_MAIN", "REG_NO", regNo), 0);
  }

  void discardedEditTakesTheComparisonFiguresFromTheStoredLines() {
    LifecycleSession s(kDossiers);
    const std::string regNo = PrepareDossier(s, 4, true);
    auto& lines = s.Data().cursor("NT_TBL_COMPARE_DETAIL");
    // Removing the generated lines first means only the three lines below count toward the
    // figures.
    s.Data().DeleteAll(lines);
    // The type 0 prices add up to 800.004 and the type 1 price is 1000.
    for (const auto& [type, price] : {std::pair{"0", 500.0}, {"0", 300.004}, {"1", 1000.0}}) {
      lines.insert();
      lines.setValue("RECORD_TYPE", type);
      lines.setValue("ORD", tessaline::store::Value(1.0 + lines.rowCount()));
      lines.setValue("PRICE", tessaline::store::Value(price));
      lines.post();
    }
    auto& compare = s.Data().cursor("NT_TBL_COMPARE_MAIN");
    // N_COST 1 and RATE_COST 99 are deliberately wrong. The discard must replace them with figures
    // worked out from the stored lines.
    compare.setValue("N_COST", tessaline::store::Value(1.0));
    compare.setValue("RATE_COST", tessaline::store::Value(99.0));
    compare.post();
    s.Form().DisablePost();

    Action(s.Form(), "ActEdit")->trigger();
    Type(*Edit(s, "NT_TBL_COMPARE_MAIN", "BASE_UNIT"), QStringLiteral("km"));
    Type(*Edit(s, "NT_TBL_DETAIL", "SALES_COMPANY"), QStringLiteral("x"));
    s.Messages().Answer(kNo);
    Button(s.Form(), "BitBtn2")->click();
    // The typed km is discarded and the stored m returns.
    QCOMPARE(Text(compare, "BASE_UNIT"), std::string("m"));
    // 800.004 is stored as 800. The rate of 20 equals (1000 − 800) / 1000 as a percentage.
    QCOMPARE(Text(compare, "N_COST"), std::string("800"));
    QCOMPARE(Text(compare, "O_COST"), std::string("1000"));
    QCOMPARE(Text(compare, "RATE_COST"), std::string("20"));
    // The detail row takes the same rate, and so does its file after the store is closed.
    QCOMPARE(Text(s.Data().cursor("NT_TBL_DETAIL"), "COMPARE_COST_RATE"), std::string("20"));
    s.CloseStore();
    QCOMPARE(FieldInFile(s.Store(), "NT_TBL_DETAIL", "REG_NO", regNo, "COMPARE_COST_RATE"), std::string("20"));
  }

  void contactWithOnlyItsKeysIsDeletedAtSave() {
    LifecycleSession s(kDossiers);
    const std::string regNo = PrepareDossier(s, 4, true);
    Action(s.Form(), "ActEdit")->trigger();
    auto& contacts = s.Data().cursor("NT_TBL_COMPANY");
    // The contact rows already present must all survive the save.
    const int kept = contacts.rowCount();
    // This contact carries only its key, REC_ID 99, and nothing else.
    contacts.insert();
    contacts.setValue("REC_ID", tessaline::store::Value(99.0));
    contacts.post();
    contacts.insert();
    contacts.setValue("REC_ID", tessaline::store::Value(98.0));
    contacts.setValue("SALES_COMPANY_OTHER", "Partner");
    contacts.post();
    // Writing through the cursors does not switch the save state on, so it is switched on here so
    // that ActPost asks and then saves.
    s.Form().EnablePost();
    s.Messages().Answer(kYes);
    Action(s.Form(), "ActPost")->trigger();
    // Only the contact with content remains: the kept rows plus one.
    QCOMPARE(contacts.rowCount(), kept + 1);
    s.CloseStore();
    QCOMPARE(RowsInFile(s.Store(), "NT_TBL_COMPANY", "REC_ID", "99"), 0);
    QCOMPARE(FieldInFile(s.Store(), "NT_TBL_COMPANY", "REC_ID", "98", "SALES_COMPANY_OTHER"), std::string("Partner"));
  }

  void deleteAsksWithTheTitleAndRemovesRowsAndPictures() {
    LifecycleSession s(kDossiers);
    auto& mainCursor = s.Data().main();
    mainCursor.moveTo(6);
    const std::string regNo = Text(mainCursor, "REG_NO");
    // Dossier 1's picture must survive the deletion of dossier 6.
    const std::string other = tessaline::store::testing::RegNoOf(1);
    const std::string title = "橋梁床版の補強工法";
    // The title is stored as CP932 bytes. The question shows it in UTF-8 between quotes.
    mainCursor.setValue("TECH_TITLE", tessaline::Utf8ToCp932(title).bytes);
    mainCursor.post();
    // This makes three pictures: the dossier's own, its pending one (with the underscore prefix),
    // and another dossier's.
    for (const std::string& name : {regNo + "A.jpg", "_" + regNo + "S.gif", other + "A.jpg"})
      std::ofstream(s.Images() / name) << "x";

    // No leaves both the row and the pictures in place.
    s.Messages().Answer(kNo);
    Action(s.Form(), "ActDell")->trigger();
    QVERIFY(s.Messages().Shown().back() ==
            (Message{"確認", "\"" + title + "\"を削除します。", MessageIcon::Question, kYes | kNo}));
    QCOMPARE(mainCursor.rowCount(), kDossiers);
    QVERIFY(fs::exists(s.Images() / (regNo + "A.jpg")));

    // Yes removes the row and both of the dossier's pictures, but keeps the other dossier's
    // picture.
    s.Messages().Answer(kYes);
    Action(s.Form(), "ActDell")->trigger();
    QCOMPARE(mainCursor.rowCount(), kDossiers - 1);
    QVERIFY(!fs::exists(s.Images() / (regNo + "A.jpg")));
    QVERIFY(!fs::exists(s.Images() / ("_" + regNo + "S.gif")));
    QVERIFY(fs::exists(s.Images() / (other + "A.jpg")));
    // Nothing of it comes back when the program ends.
    QVERIFY(s.Form().close());
    s.CloseStore();
    // Every dossier table except NT_TBL_COMPARE_DETAIL is checked for the number. The cost lines
    // are keyed by REC_ID instead.
    for (const tessaline::store::TableSchema& table : tessaline::store::DossierTableSchemas())
      if (table.name != "NT_TBL_COMPARE_DETAIL")
        QVERIFY2(RowsInFile(s.Store(), table.name, "REG_NO", regNo) == 0, table.name.c_str());
  }

  void emptyListWarnsOnDeleteAndEditStartsANewDossier() {
    // An empty store.
    LifecycleSession s(0);
    // Deleting from an empty list only warns, with an Ok-only box.
    Action(s.Form(), "ActDell")->trigger();
    QVERIFY(s.Messages().Shown().back() ==
            (Message{"注意", "削除するデータがありません。", MessageIcon::Warning, kOk}));
    // With no rows to edit, Edit starts a new dossier numbered RegNoOf(1), with record type 0.
    Action(s.Form(), "ActEdit")->trigger();
    QCOMPARE(s.Form().RecordTypeIndex(), 0);
    QCOMPARE(Text(s.Data().main(), "REG_NO"), tessaline::store::testing::RegNoOf(1));
  }

  void showFieldOpensItsPageScrolledWithTheFocus() {
    LifecycleSession s(1);
    Action(s.Form(), "ActEdit")->trigger();
    // Entry pages count from the first page after the list, so entry page 2 is tab index 3.
    tessaline::ScrollPage* page = s.Form().EntryPage(2);
    auto* field = s.Own(std::make_unique<QLineEdit>(page->Panel()));
    // The field sits at y 400, below the page's visible height.
    field->setGeometry(10, 400, 100, 20);
    // ShowField switches to the page's tab, scrolls to 350 and focuses the field.
    s.Form().ShowField(page, 350, field);
    QCOMPARE(s.Form().PageControl()->currentIndex(), 3);
    QCOMPARE(page->ScrollBar()->value(), 350);
    // The panel moves up by exactly the scroll value, starting from its unscrolled offset of 48.
    QCOMPARE(page->Panel()->mapTo(page, QPoint(0, 0)).y(), 48 - 350);
    QCOMPARE(s.Form().focusWidget(), field);
  }

  void closeWithNoThenNoToTheBasisKeepsTheWindowOpen() {
    LifecycleSession s(kDossiers);
    // Without a basis, the close must ask the basis question after the save question.
    const std::string regNo = PrepareDossier(s, 1, false);
    const std::string stored = Text(s.Data().cursor("NT_TBL_DETAIL"), "SALES_COMPANY");
    Action(s.Form(), "ActEdit")->trigger();
    auto company = Edit(s, "NT_TBL_DETAIL", "SALES_COMPANY");
    Type(*company, QStringLiteral("Discarded"));
    s.Messages().Answer(kNo);  // do not save
    s.Messages().Answer(kNo);  // do not end without the basis
    // No to the basis question refuses the close. The window stays on page 1.
    QVERIFY(!s.Form().close());
    QVERIFY(s.Messages().Shown().back() == kBasisQuestion);
    QVERIFY(s.Form().isVisible());
    QCOMPARE(s.Form().PageControl()->currentIndex(), 1);
    // The earlier No to saving has already discarded the typed company, even though the window
    // stays open.
    QCOMPARE(Text(s.Data().cursor("NT_TBL_DETAIL"), "SALES_COMPANY"), stored);

    // Cancel on the save question keeps everything as it was.
    Type(*company, QStringLiteral("Kept"));
    // Cancel refuses the close before the basis question is asked. The typed text and the save
    // state both remain.
    s.Messages().Answer(kCancel);
    QVERIFY(!s.Form().close());
    QVERIFY(s.Form().PostButtonEnabled());
    QCOMPARE(Text(s.Data().cursor("NT_TBL_DETAIL"), "SALES_COMPANY"), std::string("Kept"));
  }

  void pendingPictureDeletionsComeBackOnNoAndGoOnSave() {
    LifecycleSession s(kDossiers);
    const std::string regNo = PrepareDossier(s, 8, true);
    const std::string earlier = tessaline::store::testing::RegNoOf(2);
    // A picture cleared during an edit waits under its own name with a leading underscore.
    const fs::path pending = s.Images() / ("_" + regNo + "A.jpeg");
    const fs::path restored = s.Images() / (regNo + "A.jpeg");
    Action(s.Form(), "ActEdit")->trigger();
    auto company = Edit(s, "NT_TBL_DETAIL", "SALES_COMPANY");
    // The pending file appears only after Edit starts, as clearing the picture would leave it.
    std::ofstream(pending) << "x";  // the picture was cleared
    Type(*company, QStringLiteral("Changed"));
    // No to the menu renames the pending file back to its own name.
    s.Messages().Answer(kNo);
    Button(s.Form(), "BitBtn2")->click();
    QVERIFY(!fs::exists(pending));
    QVERIFY(fs::exists(restored));

    Action(s.Form(), "ActEdit")->trigger();
    // The picture is cleared again by hand.
    fs::rename(restored, pending);
    // This is another dossier's pending file, left over from earlier.
    std::ofstream(s.Images() / ("_" + earlier + "B.gif")) << "left over";
    Type(*company, QStringLiteral("Changed again"));
    // Saving deletes the pending picture for good. The other dossier's leftover pending file goes
    // as well.
    s.Messages().Answer(kYes);
    Action(s.Form(), "ActPost")->trigger();
    QVERIFY(!fs::exists(pending));
    QVERIFY(!fs::exists(restored));
    QVERIFY(!fs::exists(s.Images() / ("_" + earlier + "B.gif")));
  }

  // A picture cleared and replaced by another of the same name, then given
  // up with the menu's or closing's No: the picture the dossier had is back
  // under its name, and neither the new copy nor a pending file is left.
  void aReplacedPictureGivenUpComesBack() {
    // Both ways out are tried, each with a fresh session.
    for (const bool byClosing : {false, true}) {
      LifecycleSession s(kDossiers);
      const fs::path chosen = s.Root() / "new.jpg";
      // A JPEG frame header (10 × 10) is what makes a file a picture.
      const std::string newPicture = std::string("\xFF\xD8\xFF\xC0\x00\x11\x08\x00\x0A\x00\x0A", 11) + "the new picture";
      // The file is written in binary mode so the header bytes reach it unchanged.
      std::ofstream(chosen, std::ios::binary) << newPicture;
      tessaline::test::ScriptedFileDialogs dialogs;
      s.Form().SetFileDialogs(dialogs);
      // The data module is attached again after the dialogs are set, so the picture slots ask
      // through the scripted dialogs.
      s.Form().AttachDataModule(s.Data());  // the slots ask through the scripted dialogs
      const std::string regNo = PrepareDossier(s, 6, true);
      const fs::path copy = s.Images() / (regNo + "A.jpg");
      // This is the dossier's current picture file, which the replacement will overwrite.
      std::ofstream(copy) << "the picture the dossier had";
      // The image row points slot A at that file and records site.jpg as its original name.
      auto& slotA = s.Data().cursor("NT_TBL_INFO_IMAGES1");
      slotA.edit();
      slotA.setValue("REG_NO", regNo);
      slotA.setValue("IMAGES_TYPE", "A");
      slotA.setValue("IMAGES_FILE", regNo + "A.jpg");
      slotA.setValue("IMAGES_ORIGINAL", "site.jpg");
      slotA.post();
      s.Form().DisablePost();
      // These bytes must be back after the edit is given up.
      const std::string before = tessaline::test::ReadBytes(copy);

      Action(s.Form(), "ActEdit")->trigger();
      // The two Ok answers are used by the messages the clear button shows.
      s.Messages().Answer(kOk);
      s.Messages().Answer(kOk);
      Button(s.Form(), "BtnCancelPICTURE_A")->click();
      // Clearing renames the picture to its pending name.
      QVERIFY(fs::exists(s.Images() / ("_" + regNo + "A.jpg")));
      // The file dialog returns the prepared picture.
      dialogs.Choose(chosen);
      s.Messages().Answer(kOk);  // the picture was chosen: give it a title
      Button(s.Form(), "BtnPICTURE_A")->click();
      // The new picture has been copied under the dossier's file name.
      QCOMPARE(tessaline::test::ReadBytes(copy), newPicture);
      QVERIFY(s.Form().PostButtonEnabled());

      // No to the save question, whether it comes from closing or from the menu.
      s.Messages().Answer(kNo);
      if (byClosing) {
        s.Form().close();
      } else {
        Button(s.Form(), "BitBtn2")->click();
      }
      // The old bytes are back under the dossier's file name, no pending file remains, and the
      // slot's original name is restored.
      QCOMPARE(tessaline::test::ReadBytes(copy), before);
      QVERIFY(!fs::exists(s.Images() / ("_" + regNo + "A.jpg")));
      QCOMPARE(Text(s.Data().cursor("NT_TBL_INFO_IMAGES1"), "IMAGES_ORIGINAL"), std::string("site.jpg"));
    }
  }

  void switchingPagesLeavesTheSaveStateAsItWas() {
    LifecycleSession s(kDossiers);
    PrepareDossier(s, 0, true);
    Action(s.Form(), "ActEdit")->trigger();
    auto& description = s.Data().cursor("NT_TBL_DESCRIPTION");
    QTabBar* tabs = s.Form().PageControl()->tabBar();
    // A tab click with no unsaved edits leaves the description browsing and Post off.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
    QCOMPARE(s.Form().PageControl()->currentIndex(), 2);
    QCOMPARE(description.state(), tessaline::store::CursorState::kBrowse);
    QVERIFY(!s.Form().PostButtonEnabled());

    // With unsaved edits, a tab click puts the description into edit state and leaves Post on.
    s.Form().EnablePost();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(3).center());
    QCOMPARE(description.state(), tessaline::store::CursorState::kEdit);
    QVERIFY(s.Form().PostButtonEnabled());
  }
};

// QTEST_MAIN builds main, which runs every private slot. The class is declared in this file, so
// its moc output is included here.
QTEST_MAIN(DossierLifecycleTest)
#include "dossier_lifecycle_test.moc"
