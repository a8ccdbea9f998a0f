// A dossier's comparison saved and read again: the lines, totals, rates,
// directions and the cost type reach the table files on Save and show
// again after a restart; without a conventional name nothing of the
// comparison is stored.

#include <fstream>
#include <random>

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include "archive/lha_extract.h"
#include "common/number_text.h"
#include "dialogs/frm_compare.h"
#include "dialogs/frm_compare_lines.h"
#include "dialogs/frm_cost_type.h"
#include "dossier/cost_comparison.h"
#include "dossier/testing/older_versions.h"
#include "store/registration_numbers.h"
#include "tests/mainwindow/lifecycle_fixture.h"
#include "tests/mainwindow/typing.h"
#include "tests/support/scripted_file_dialogs.h"

namespace tessaline::test {

namespace {

// The program started on a folder that outlives it.
struct Program : ProgramOnFolder {
  // Start runs in the constructor, so every Program is running once built; the folder outlives it,
  // so a second Program on the same root reads what the first saved.
  explicit Program(const fs::path& root) : ProgramOnFolder(root) { Start(); }
  QLineEdit& Edit(QWidget& root, const char* name) { return *test::Find<QLineEdit>(root, name); }
  // Types and leaves the edit.
  void Type(QWidget& root, const char* name, const QString& text) {
    // Losing the focus is what the form reacts to, and processEvents runs what that queued before
    // the next step.
    test::Type(&Edit(root, name), text);
    Edit(root, name).clearFocus();
    QApplication::processEvents();
  }
  // A new dossier compared with `conventional`, with one line of each kind.
  std::string NewComparedDossier(const QString& conventional) {
    // A new dossier with a title and a conventional name, then btnCmp opens the comparison dialog
    // on it.
    Action(*form, "ActNew")->trigger();
    Type(*form, "TECH_TITLE", QStringLiteral("往復"));
    Type(*form, "COMPARE_TECH_TITLE", conventional);
    Button(*form, "btnCmp")->click();
    TFrmCompare& compare = form->Compare();
    // Durations 8 new and 10 conventional give a process rate of (10 - 8) / 10 = 20, the value the
    // round-trip test expects in RATE_PROCESS.
    Type(compare, "BASE_VALUE", QStringLiteral("100"));
    Type(compare, "BASE_UNIT", QStringLiteral("m"));
    Type(compare, "N_PROCESS", QStringLiteral("8"));
    Type(compare, "O_PROCESS", QStringLiteral("10"));
    // One line of each kind at quantity 1 and prices 800 and 1000 give totals 800 and 1000 and a
    // cost rate of (1000 - 800) / 1000 = 20.
    AddLine(compare.NewLines(), "BtnCmpNewAdd", QStringLiteral("800"));
    AddLine(compare.OldLines(), "BtnCmpOldAdd", QStringLiteral("1000"));
    // The answer for the question that the dialog's OK asks is queued before the click.
    messages.Answer(kYes);
    test::Find<QPushButton>(compare, "BtnOk")->click();
    // After the OK the main cursor is still on the new dossier, so its REG_NO names it.
    return data->main().fieldText("REG_NO");
  }
  // The add button on the comparison dialog opens `line`; ITEM, METHOD and F_UNIT get "x", the
  // quantity is 1, and the price is what the caller gives.
  void AddLine(CostLineDialog& line, const char* button, const QString& price) {
    test::Find<QPushButton>(form->Compare(), button)->click();
    for (const char* name : {"ITEM", "METHOD", "F_UNIT"}) Type(line, name, QStringLiteral("x"));
    Type(line, "F_VALUE", QStringLiteral("1"));
    Type(line, "UNIT_PRICE", price);
    messages.Answer(kYes);
    test::Find<QPushButton>(line, "BtnOk")->click();
  }
  void Save() {
    // Saving asks a question, so its answer is queued before BitBtnPost is clicked.
    messages.Answer(kYes);
    Button(*form, "BitBtnPost")->click();
  }
};

fs::path NewProgramFolder(const QTemporaryDir& dir) {
  const fs::path root(dir.path().toStdString());
  // The folder the program starts on: the store's tables under FLATT_FILES, an Images folder and a
  // HELP.TXT.
  store::testing::WriteStore(root / "FLATT_FILES", 2);
  fs::create_directories(root / "Images");
  std::ofstream(root / "HELP.TXT", std::ios::binary) << "help";
  return root;
}

// The optional from ComparisonIdOf is dereferenced without a check, so `regNo` must map to a
// comparison id.
std::string IdOf(const std::string& regNo) { return std::to_string(*store::ComparisonIdOf(regNo)); }

// The table file of that name in `folder`, whatever the case of its name.
fs::path TableFile(const fs::path& folder, const std::string& table) {
  // The first entry whose name matches `table`.cds without regard to case wins; with none, the
  // exact name is returned, so Open is still given a path.
  for (const auto& entry : fs::directory_iterator(folder)) {
    const QString name = QString::fromStdString(entry.path().filename().string());
    if (name.compare(QString::fromStdString(table + ".cds"), Qt::CaseInsensitive) == 0) return entry.path();
  }
  return folder / (table + ".cds");
}

// The text of `field` in the row of `table` in `folder` whose `key` is `value`.
std::string StoredField(const fs::path& folder, const std::string& table, const char* key, const std::string& value,
                        const char* field) {
  // The file is opened directly, apart from the program; rows are scanned in order, the first with
  // a matching key gives the result, and "<no row>" makes a comparison fail with a readable value.
  store::Cursor rows(store::Table::Open(table, TableFile(folder, table)));
  for (int row = 0; row < rows.rowCount(); ++row)
    if (store::FieldText(rows.valueAt(row, rows.fieldIndex(key))) == value)
      return store::FieldText(rows.valueAt(row, rows.fieldIndex(field)));
  return "<no row>";
}

// The cost figures of the comparison's lines in `folder`, as the arithmetic
// computes them.
cost_comparison::CostFigures FiguresOfLines(const fs::path& folder, const std::string& id) {
  // Slot 0 collects the new lines and slot 1 the conventional ones (RECORD_TYPE "1"); a PRICE that
  // does not read as a number is left out.
  store::Cursor lines(store::Table::Open("NT_TBL_COMPARE_DETAIL", TableFile(folder, "NT_TBL_COMPARE_DETAIL")));
  std::vector<std::optional<double>> amounts[2];
  for (int row = 0; row < lines.rowCount(); ++row) {
    if (store::FieldText(lines.valueAt(row, lines.fieldIndex("REC_ID"))) != id) continue;
    const bool conventional = store::FieldText(lines.valueAt(row, lines.fieldIndex("RECORD_TYPE"))) == "1";
    double price = 0;
    if (lines.valueAt(row, lines.fieldIndex("PRICE")).asNumber(price)) amounts[conventional].push_back(price);
  }
  return cost_comparison::RecomputeCostFigures(amounts[0], amounts[1]);
}

}  // namespace

// Each test runs the program on its own temporary folder and reads the table files directly to
// check what the program stored.
class ComparisonRoundTripTest : public QObject {
  Q_OBJECT

 private slots:
  void comparisonSurvivesSaveAndRestart() {
    QTemporaryDir dir;
    const fs::path root = NewProgramFolder(dir);
    std::string regNo;
    {
      Program p(root);
      regNo = p.NewComparedDossier(QStringLiteral("従来工法"));
      // Cost type D2 with a new-technology cost of 1500, which the files must then hold as
      // COST_TYPE 8 and NEWTECH_COST_TEN 1500.
      Button(*p.form, "btnCostType")->click();
      TFrmCostType& costType = p.form->CostType();
      test::Find<QRadioButton>(costType, "rbD2")->click();
      p.Type(costType, "NEWTECH_COST_TEN", QStringLiteral("1500"));
      costType.btnCloseClick();
      p.Save();
      // Every queued answer was used, so each question the steps expect was actually asked.
      QVERIFY(p.messages.AllAnswersUsed());
    }
    const fs::path files = root / "FLATT_FILES";
    const std::string id = IdOf(regNo);
    // Two detail rows: the one new line and the one conventional line.
    QCOMPARE(RowsInFile(files, "NT_TBL_COMPARE_DETAIL", "REC_ID", id), 2);
    for (const auto& [field, value] : std::vector<std::pair<const char*, const char*>>{
             {"N_COST", "800"}, {"O_COST", "1000"}, {"RATE_COST", "20"}, {"RATE_PROCESS", "20"},
             {"BASE_VALUE", "100"}, {"BASE_UNIT", "m"}})
      QCOMPARE(FieldInFile(files, "NT_TBL_COMPARE_MAIN", "REC_ID", id, field), std::string(value));
    for (const auto& [field, value] : std::vector<std::pair<const char*, const char*>>{
             {"COMPARE_COST_RATE", "20"}, {"COMPARE_PROCESS_RATE", "20"}, {"COST_TYPE", "8"},
             {"NEWTECH_COST_TEN", "1500"}})
      QCOMPARE(FieldInFile(files, "NT_TBL_DETAIL", "REG_NO", regNo, field), std::string(value));

    // A second program on the same folder, started after the first was destroyed, so everything
    // shown comes from the files.
    Program p(root);
    // locate moves the main cursor onto the saved dossier so ActEdit opens it.
    QVERIFY(p.data->main().locate({"REG_NO"}, {store::Value(regNo)}));
    Action(*p.form, "ActEdit")->trigger();
    TFrmCompare& compare = p.form->Compare();
    QCOMPARE(p.Edit(compare, "TOTAL_NEW_TECH").text(), QStringLiteral("800"));
    QCOMPARE(p.Edit(compare, "TOTAL_OLD_TECH").text(), QStringLiteral("1000"));
    QCOMPARE(p.Edit(compare, "RATE_COST").text(), QStringLiteral("20"));
    QCOMPARE(p.Edit(compare, "RATE_PROCESS").text(), QStringLiteral("20"));
    QCOMPARE(test::Find<QTableView>(compare, "NT_TBL_COMPARE_DETAIL_NEW")->model()->rowCount(), 1);
    QCOMPARE(test::Find<QTableView>(compare, "NT_TBL_COMPARE_DETAIL_OLD")->model()->rowCount(), 1);
    // Label119 and Label217 show the cost and process rates on the main form.
    QCOMPARE(p.Find<QLabel>("Label119").text(), QStringLiteral("20"));
    QCOMPARE(p.Find<QLabel>("Label217").text(), QStringLiteral("20"));
    // Button id 0 is checked for a 20 percent saving, while the file holds COMPARE_COST "1", one
    // above the id, as the random test also expects.
    QCOMPARE(p.Find<QGroupBox>("COMPARE_COST").findChild<QButtonGroup*>()->checkedId(), 0);
    QCOMPARE(p.Find<QLabel>("lblCOST_TYPE").text(), QStringLiteral("サイクルコスト型：Ｄ(Ⅱ)型"));
    QVERIFY(!p.Find<QGroupBox>("GroupBox5").isHidden());
    // Opening changed nothing worth saving.
    QVERIFY(!p.form->PostButtonEnabled());
  }

  // A saved dossier made dearer and slower in the basis dialog: its OK
  // switches the save state on, and NT_TBL_DETAIL holds the directions and
  // whole rates of the comparison row, whose totals are the sums of the
  // lines, in the saved files and in the exported archive alike.
  void theVerdictFollowsTheComparisonAtSaveAndExport() {
    QTemporaryDir dir;
    const fs::path root = NewProgramFolder(dir);
    // Templates and a Temp folder are added for the export step.
    store::testing::WriteTemplates(root / "Zero");
    fs::create_directories(root / "Temp");
    QTemporaryDir out;
    const fs::path archive = fs::path(out.path().toStdString()) / "dossier.lzh";
    std::string regNo;
    {
      Program p(root);
      // The scripted dialogs answer the export's save dialog with the path given to ChooseSave.
      ScriptedFileDialogs dialogs;
      p.form->SetFileDialogs(dialogs);
      // The required-items check is replaced by one that always returns false.
      p.form->Exchange().SetRequiredItemsCheck([] { return false; });
      regNo = p.NewComparedDossier(QStringLiteral("従来工法"));
      p.Save();
      // After the first save the 20 percent saving is stored as COMPARE_COST "1".
      QCOMPARE(StoredField(root / "FLATT_FILES", "NT_TBL_DETAIL", "REG_NO", regNo, "COMPARE_COST"), std::string("1"));
      QVERIFY(!p.form->PostButtonEnabled());
      Button(*p.form, "btnCmp")->click();
      TFrmCompare& compare = p.form->Compare();
      // A new line at 99999999 makes the new total far above 1000, and a new duration of 99999
      // against 10 does the same for time, so both rates turn negative.
      p.AddLine(compare.NewLines(), "BtnCmpNewAdd", QStringLiteral("99999999"));
      p.Type(compare, "N_PROCESS", QStringLiteral("99999"));
      p.messages.Answer(kYes);
      // The OK must close the dialog, switch the save state on and move the cost direction to
      // button 2, stored later as "3".
      test::Find<QPushButton>(compare, "BtnOk")->click();
      QVERIFY(!compare.isVisible());
      QVERIFY(p.form->PostButtonEnabled());
      QCOMPARE(p.Find<QGroupBox>("COMPARE_COST").findChild<QButtonGroup*>()->checkedId(), 2);
      p.Save();
      QVERIFY(!p.form->PostButtonEnabled());
      // The path is chosen before ActExport, whose save dialog takes it.
      dialogs.ChooseSave(archive);
      Action(*p.form, "ActExport")->trigger();
      QVERIFY(fs::exists(archive));
    }
    const fs::path extracted = fs::path(out.path().toStdString()) / "extracted";
    fs::create_directories(extracted);
    // The archive is unpacked so the same checks run on the saved folder and on the exported copy.
    archive::ExtractLhaArchive(archive, extracted);
    const std::string id = IdOf(regNo);
    for (const fs::path& files : {root / "FLATT_FILES", extracted}) {
      const cost_comparison::CostFigures figures = FiguresOfLines(files, id);
      const auto compared = [&](const char* field) {
        return StoredField(files, "NT_TBL_COMPARE_MAIN", "REC_ID", id, field);
      };
      const auto detail = [&](const char* field) { return StoredField(files, "NT_TBL_DETAIL", "REG_NO", regNo, field); };
      // The expected figures are recomputed from the stored lines rather than written out, so they
      // hold whatever the lines are.
      QCOMPARE(compared("N_COST"), FormatNumber(figures.newSum));
      QCOMPARE(compared("O_COST"), FormatNumber(figures.conventionalSum));
      QCOMPARE(compared("RATE_COST"), FormatNumber(figures.rate));
      QVERIFY(figures.rate < 0);
      QCOMPARE(detail("COMPARE_COST"), std::string("3"));
      QCOMPARE(detail("COMPARE_COST_RATE"), FormatNumber(figures.wholeRate));
      double rateProcess = 0;
      // ParseNumber is checked before it is dereferenced.
      QVERIFY(ParseNumber(compared("RATE_PROCESS")).has_value());
      rateProcess = *ParseNumber(compared("RATE_PROCESS"));
      QVERIFY(rateProcess < 0);
      QCOMPARE(detail("COMPARE_PROCESS"), std::string("3"));
      QCOMPARE(detail("COMPARE_PROCESS_RATE"), FormatNumber(cost_comparison::WholeRate(rateProcess)));
    }
  }

  void noConventionalNameStoresNoComparison() {
    QTemporaryDir dir;
    const fs::path root = NewProgramFolder(dir);
    std::string regNo;
    {
      Program p(root);
      regNo = p.NewComparedDossier(QStringLiteral("従来工法"));
      // The conventional name is selected and deleted with a key press, and the focus moves to
      // TECH_TITLE so the emptied edit is left before the save.
      p.Edit(*p.form, "COMPARE_TECH_TITLE").setFocus();
      p.Edit(*p.form, "COMPARE_TECH_TITLE").selectAll();
      QTest::keyClick(&p.Edit(*p.form, "COMPARE_TECH_TITLE"), Qt::Key_Delete);
      p.Edit(*p.form, "TECH_TITLE").setFocus();
      QApplication::processEvents();
      p.Save();
    }
    const fs::path files = root / "FLATT_FILES";
    // No comparison rows are stored, yet the dossier's detail row still is.
    QCOMPARE(RowsInFile(files, "NT_TBL_COMPARE_DETAIL", "REC_ID", IdOf(regNo)), 0);
    QCOMPARE(RowsInFile(files, "NT_TBL_COMPARE_MAIN", "REC_ID", IdOf(regNo)), 0);
    QCOMPARE(RowsInFile(files, "NT_TBL_DETAIL", "REG_NO", regNo), 1);
  }

  // Seeded random sequences of what a user does with the comparison: after
  // every step the totals, rate and direction shown and held in the
  // comparison row are those of the stored lines, and after a save the
  // table files agree with the lines they hold.
  void figuresFollowTheLinesThroughRandomUse() {
    // Five seeds, each with a fresh folder and program; a seed replays the same sequence of 100
    // steps.
    for (const unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
      QTemporaryDir dir;
      const fs::path root = NewProgramFolder(dir);
      Program p(root);
      const std::string regNo = p.NewComparedDossier(QStringLiteral("従来工法"));
      const std::string id = IdOf(regNo);
      p.Save();
      std::mt19937 random(seed);
      // pick(n) gives a whole number from 0 to n - 1, each equally likely.
      const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
      TFrmCompare& compare = p.form->Compare();
      // The comparison row out of browse state means an unsaved change, so closing the dialog will
      // ask, and close queues kYes for that.
      const auto pending = [&] {
        return p.data->cursor("NT_TBL_COMPARE_MAIN").state() != store::CursorState::kBrowse;
      };
      // From the list page the dossier is found and opened first; the dialog is opened only if
      // hidden.
      const auto open = [&] {
        if (p.form->OnListPage()) {
          QVERIFY(p.data->main().locate({"REG_NO"}, {store::Value(regNo)}));
          Action(*p.form, "ActEdit")->trigger();
        }
        if (!compare.isVisible()) Button(*p.form, "btnCmp")->click();
      };
      const auto close = [&](const char* button) {
        if (!compare.isVisible()) return;
        if (pending()) p.messages.Answer(kYes);
        test::Find<QPushButton>(compare, button)->click();
      };
      // Both line dialogs are returned as their common CostLineDialog base.
      const auto lineDialog = [&](bool conventional) -> CostLineDialog& {
        return conventional ? static_cast<CostLineDialog&>(compare.OldLines())
                            : static_cast<CostLineDialog&>(compare.NewLines());
      };
      // DETAIL2 holds the conventional lines and DETAIL1 the new ones.
      const auto lineCount = [&](bool conventional) {
        return p.data->cursor(conventional ? "NT_TBL_COMPARE_DETAIL2" : "NT_TBL_COMPARE_DETAIL1").rowCount();
      };
      // Ten operations, each picked with equal chance at every step.
      const char* const operations[] = {"add", "add minimised", "edit",    "delete", "durations",
                                        "cancel", "ok",          "save",    "discard", "reopen"};
      // The process rate of two duration texts, as the arithmetic computes it.
      const auto processRate = [](const std::string& newDays, const std::string& oldDays) {
        // A duration that is missing or unreadable counts as zero.
        return FormatNumber(cost_comparison::ChangeRate(cost_comparison::ValueOrZero(newDays).value_or(0),
                                                        cost_comparison::ValueOrZero(oldDays).value_or(0)));
      };
      // The direction item of a rate is the checked button id; one more is the code stored in
      // NT_TBL_DETAIL.
      const auto item = [](const std::string& rate) {
        return cost_comparison::DirectionItem(cost_comparison::RateDirection(rate));
      };
      for (int step = 0; step < 100; ++step) {
        const char* operation = operations[pick(std::size(operations))];
        const bool conventional = pick(2) == 1;
        const char* kind = conventional ? "Old" : "New";
        // Prices run from 1 to 5000.
        const QString price = QString::number(1 + pick(5000));
        // Each failure message names the seed, the step and the operation, so a failure can be
        // replayed.
        const QString where = QStringLiteral("seed %1 step %2 (%3)").arg(seed).arg(step).arg(QLatin1String(operation));
        const std::string op(operation);
        if (op == "add" || op == "add minimised" || op == "edit") {
          open();
          // Editing needs a line of that kind; without one the step is skipped.
          if (op == "edit" && lineCount(conventional) == 0) continue;
          test::Find<QPushButton>(compare, (QStringLiteral("BtnCmp") + kind + (op == "edit" ? "Edit" : "Add")).toLatin1())
              ->click();
          CostLineDialog& line = lineDialog(conventional);
          if (!line.isVisible()) continue;  // fifty lines already
          // An edit keeps the line's texts and changes only its quantity and price.
          if (op != "edit")
            for (const char* name : {"ITEM", "METHOD", "F_UNIT"}) p.Type(line, name, QStringLiteral("x"));
          p.Type(line, "F_VALUE", QString::number(1 + pick(20)));
          p.Type(line, "UNIT_PRICE", price);
          // The line dialog is minimised and shown again before its OK.
          if (op == "add minimised") {
            line.showMinimized();
            QApplication::processEvents();
            line.showNormal();
            QApplication::processEvents();
          }
          p.messages.Answer(kYes);
          test::Find<QPushButton>(line, "BtnOk")->click();
        } else if (op == "durations") {
          open();
          // Typing goes to the dialog as the active window, whatever was shown last.
          compare.activateWindow();
          QApplication::processEvents();
          p.Type(compare, "N_PROCESS", QString::number(1 + pick(30)));
          p.Type(compare, "O_PROCESS", QString::number(1 + pick(30)));
        } else if (op == "delete") {
          open();
          if (lineCount(conventional) == 0) continue;
          // The delete's question is answered with kOk.
          p.messages.Answer(kOk);
          test::Find<QPushButton>(compare, (QStringLiteral("BtnCmp") + kind + "Del").toLatin1())->click();
        } else if (op == "cancel") {
          close("BtnCancel");
        } else if (op == "ok") {
          close("BtnOk");
        } else if (op == "save") {
          close("BtnOk");
          // A save needs the entry page and an enabled save button; otherwise no question would
          // use a queued answer.
          if (p.form->OnListPage() || !p.form->PostButtonEnabled()) continue;
          p.Save();
          const fs::path files = root / "FLATT_FILES";
          const cost_comparison::CostFigures figures = FiguresOfLines(files, id);
          const auto compared = [&](const char* field) {
            return StoredField(files, "NT_TBL_COMPARE_MAIN", "REC_ID", id, field);
          };
          const auto detail = [&](const char* field) {
            return StoredField(files, "NT_TBL_DETAIL", "REG_NO", regNo, field);
          };
          const std::string rate = FormatNumber(figures.rate);
          // The expected process rate comes from the durations as stored, and the cost figures
          // from the stored lines.
          const std::string process = processRate(compared("N_PROCESS"), compared("O_PROCESS"));
          const std::pair<std::string, std::string> saved[] = {
              {compared("RATE_PROCESS"), process},
              {detail("COMPARE_PROCESS"), std::to_string(item(process) + 1)},
              {detail("COMPARE_PROCESS_RATE"),
               FormatNumber(cost_comparison::WholeRate(ParseNumber(process).value_or(0)))},
              {compared("N_COST"), FormatNumber(figures.newSum)},
              {compared("O_COST"), FormatNumber(figures.conventionalSum)},
              {compared("RATE_COST"), rate},
              {detail("COMPARE_COST"),
               std::to_string(item(rate) + 1)},
              {detail("COMPARE_COST_RATE"), FormatNumber(figures.wholeRate)}};
          for (const auto& [stored, expected] : saved)
            QVERIFY2(stored == expected,
                     qPrintable(where + QStringLiteral(": saved %1, lines give %2")
                                           .arg(QString::fromStdString(stored), QString::fromStdString(expected))));
        } else if (op == "discard") {
          close("BtnOk");
          // Discarding needs ActCancel enabled; its question is answered with kOk.
          if (p.form->OnListPage() || !Action(*p.form, "ActCancel")->isEnabled()) continue;
          p.messages.Answer(kOk);
          Action(*p.form, "ActCancel")->trigger();
        } else {
          // Closing with OK and opening again checks that the figures survive a reopen.
          close("BtnOk");
          open();
        }
        // An answer left over means an expected question never came.
        QVERIFY2(p.messages.AllAnswersUsed(), qPrintable(where + QStringLiteral(": a question was not asked")));
        // The list page shows no comparison, so only the entry page is checked.
        if (p.form->OnListPage()) continue;
        // The lines in memory, as the arithmetic computes their figures.
        store::Cursor& lines = p.data->cursor("NT_TBL_COMPARE_DETAIL");
        std::vector<std::optional<double>> amounts[2];
        for (int row = 0; row < lines.rowCount(); ++row) {
          if (store::FieldText(lines.valueAt(row, lines.fieldIndex("REC_ID"))) != id) continue;
          double amount = 0;
          if (lines.valueAt(row, lines.fieldIndex("PRICE")).asNumber(amount))
            amounts[store::FieldText(lines.valueAt(row, lines.fieldIndex("RECORD_TYPE"))) == "1"].push_back(amount);
        }
        const cost_comparison::CostFigures figures = cost_comparison::RecomputeCostFigures(amounts[0], amounts[1]);
        const QString rate = QString::fromStdString(FormatNumber(figures.rate));
        store::Cursor& row = p.data->cursor("NT_TBL_COMPARE_MAIN");
        const QString process = QString::fromStdString(processRate(row.fieldText("N_PROCESS"), row.fieldText("O_PROCESS")));
        // Twelve pairs of shown or held value and value computed from the lines; a failure names
        // the pair by its index.
        const std::pair<QString, QString> shown[] = {
            {p.Edit(compare, "TOTAL_NEW_TECH").text(), QString::fromStdString(FormatNumber(figures.newSum))},
            {p.Edit(compare, "TOTAL_OLD_TECH").text(), QString::fromStdString(FormatNumber(figures.conventionalSum))},
            {p.Edit(compare, "RATE_COST").text(), rate},
            {QString::fromStdString(row.fieldText("N_COST")), QString::fromStdString(FormatNumber(figures.newSum))},
            {QString::fromStdString(row.fieldText("O_COST")),
             QString::fromStdString(FormatNumber(figures.conventionalSum))},
            {QString::fromStdString(row.fieldText("RATE_COST")), rate},
            {p.Find<QLabel>("Label119").text(),
             QString::fromStdString(cost_comparison::ChangeValueText(rate.toStdString()))},
            {QString::number(p.Find<QGroupBox>("COMPARE_COST").findChild<QButtonGroup*>()->checkedId()),
             QString::number(item(rate.toStdString()))},
            {p.Edit(compare, "RATE_PROCESS").text(), process},
            {QString::fromStdString(row.fieldText("RATE_PROCESS")), process},
            {p.Find<QLabel>("Label217").text(),
             QString::fromStdString(cost_comparison::ChangeValueText(process.toStdString()))},
            {QString::number(p.Find<QGroupBox>("COMPARE_PROCESS").findChild<QButtonGroup*>()->checkedId()),
             QString::number(item(process.toStdString()))}};
        for (std::size_t i = 0; i < std::size(shown); ++i)
          QVERIFY2(shown[i].first == shown[i].second,
                   qPrintable(where + QStringLiteral(": figure %1 shows %2, lines give %3")
                                         .arg(i)
                                         .arg(shown[i].first, shown[i].second)));
      }
      // The dialog is closed with OK before the next seed's program is built.
      close("BtnOk");
    }
  }
};

}  // namespace tessaline::test

QTEST_MAIN(tessaline::test::ComparisonRoundTripTest)
#include "comparison_round_trip_test.moc"
