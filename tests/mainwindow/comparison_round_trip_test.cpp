// A dossier's comparison saved and read again: the lines, totals, rates,
// directions and the cost type reach the table files on Save and show
// again after a restart; without a conventional name nothing of the
// comparison is stored.

#include <fstream>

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
  explicit Program(const fs::path& root) : ProgramOnFolder(root) { Start(); }
  QLineEdit& Edit(QWidget& root, const char* name) { return *test::Find<QLineEdit>(root, name); }
  // Types and leaves the edit.
  void Type(QWidget& root, const char* name, const QString& text) {
    test::Type(&Edit(root, name), text);
    Edit(root, name).clearFocus();
    QApplication::processEvents();
  }
  // A new dossier compared with `conventional`, with one line of each kind.
  std::string NewComparedDossier(const QString& conventional) {
    Action(*form, "ActNew")->trigger();
    Type(*form, "TECH_TITLE", QStringLiteral("往復"));
    Type(*form, "COMPARE_TECH_TITLE", conventional);
    Button(*form, "btnCmp")->click();
    TFrmCompare& compare = form->Compare();
    Type(compare, "BASE_VALUE", QStringLiteral("100"));
    Type(compare, "BASE_UNIT", QStringLiteral("m"));
    Type(compare, "N_PROCESS", QStringLiteral("8"));
    Type(compare, "O_PROCESS", QStringLiteral("10"));
    AddLine(compare.NewLines(), "BtnCmpNewAdd", QStringLiteral("800"));
    AddLine(compare.OldLines(), "BtnCmpOldAdd", QStringLiteral("1000"));
    messages.Answer(kYes);
    test::Find<QPushButton>(compare, "BtnOk")->click();
    return data->main().fieldText("REG_NO");
  }
  void AddLine(CostLineDialog& line, const char* button, const QString& price) {
    test::Find<QPushButton>(form->Compare(), button)->click();
    for (const char* name : {"ITEM", "METHOD", "F_UNIT"}) Type(line, name, QStringLiteral("x"));
    Type(line, "F_VALUE", QStringLiteral("1"));
    Type(line, "UNIT_PRICE", price);
    messages.Answer(kYes);
    test::Find<QPushButton>(line, "BtnOk")->click();
  }
  void Save() {
    messages.Answer(kYes);
    Button(*form, "BitBtnPost")->click();
  }
};

fs::path NewProgramFolder(const QTemporaryDir& dir) {
  const fs::path root(dir.path().toStdString());
  store::testing::WriteStore(root / "FLATT_FILES", 2);
  fs::create_directories(root / "Images");
  std::ofstream(root / "HELP.TXT", std::ios::binary) << "help";
  return root;
}

std::string IdOf(const std::string& regNo) { return std::to_string(*store::ComparisonIdOf(regNo)); }

// The table file of that name in `folder`, whatever the case of its name.
fs::path TableFile(const fs::path& folder, const std::string& table) {
  for (const auto& entry : fs::directory_iterator(folder)) {
    const QString name = QString::fromStdString(entry.path().filename().string());
    if (name.compare(QString::fromStdString(table + ".cds"), Qt::CaseInsensitive) == 0) return entry.path();
  }
  return folder / (table + ".cds");
}

// The text of `field` in the row of `table` in `folder` whose `key` is `value`.
std::string StoredField(const fs::path& folder, const std::string& table, const char* key, const std::string& value,
                        const char* field) {
  store::Cursor rows(store::Table::Open(table, TableFile(folder, table)));
  for (int row = 0; row < rows.rowCount(); ++row)
    if (store::FieldText(rows.valueAt(row, rows.fieldIndex(key))) == value)
      return store::FieldText(rows.valueAt(row, rows.fieldIndex(field)));
  return "<no row>";
}

// The cost figures of the comparison's lines in `folder`, as the arithmetic
// computes them.
cost_comparison::CostFigures FiguresOfLines(const fs::path& folder, const std::string& id) {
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
      Button(*p.form, "btnCostType")->click();
      TFrmCostType& costType = p.form->CostType();
      test::Find<QRadioButton>(costType, "rbD2")->click();
      p.Type(costType, "NEWTECH_COST_TEN", QStringLiteral("1500"));
      costType.btnCloseClick();
      p.Save();
      QVERIFY(p.messages.AllAnswersUsed());
    }
    const fs::path files = root / "FLATT_FILES";
    const std::string id = IdOf(regNo);
    QCOMPARE(RowsInFile(files, "NT_TBL_COMPARE_DETAIL", "REC_ID", id), 2);
    for (const auto& [field, value] : std::vector<std::pair<const char*, const char*>>{
             {"N_COST", "800"}, {"O_COST", "1000"}, {"RATE_COST", "20"}, {"RATE_PROCESS", "20"},
             {"BASE_VALUE", "100"}, {"BASE_UNIT", "m"}})
      QCOMPARE(FieldInFile(files, "NT_TBL_COMPARE_MAIN", "REC_ID", id, field), std::string(value));
    for (const auto& [field, value] : std::vector<std::pair<const char*, const char*>>{
             {"COMPARE_COST_RATE", "20"}, {"COMPARE_PROCESS_RATE", "20"}, {"COST_TYPE", "8"},
             {"NEWTECH_COST_TEN", "1500"}})
      QCOMPARE(FieldInFile(files, "NT_TBL_DETAIL", "REG_NO", regNo, field), std::string(value));

    Program p(root);
    QVERIFY(p.data->main().locate({"REG_NO"}, {store::Value(regNo)}));
    Action(*p.form, "ActEdit")->trigger();
    TFrmCompare& compare = p.form->Compare();
    QCOMPARE(p.Edit(compare, "TOTAL_NEW_TECH").text(), QStringLiteral("800"));
    QCOMPARE(p.Edit(compare, "TOTAL_OLD_TECH").text(), QStringLiteral("1000"));
    QCOMPARE(p.Edit(compare, "RATE_COST").text(), QStringLiteral("20"));
    QCOMPARE(p.Edit(compare, "RATE_PROCESS").text(), QStringLiteral("20"));
    QCOMPARE(test::Find<QTableView>(compare, "NT_TBL_COMPARE_DETAIL_NEW")->model()->rowCount(), 1);
    QCOMPARE(test::Find<QTableView>(compare, "NT_TBL_COMPARE_DETAIL_OLD")->model()->rowCount(), 1);
    QCOMPARE(p.Find<QLabel>("Label119").text(), QStringLiteral("20"));
    QCOMPARE(p.Find<QLabel>("Label217").text(), QStringLiteral("20"));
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
    store::testing::WriteTemplates(root / "Zero");
    fs::create_directories(root / "Temp");
    QTemporaryDir out;
    const fs::path archive = fs::path(out.path().toStdString()) / "dossier.lzh";
    std::string regNo;
    {
      Program p(root);
      ScriptedFileDialogs dialogs;
      p.form->SetFileDialogs(dialogs);
      p.form->Exchange().SetRequiredItemsCheck([] { return false; });
      regNo = p.NewComparedDossier(QStringLiteral("従来工法"));
      p.Save();
      QCOMPARE(StoredField(root / "FLATT_FILES", "NT_TBL_DETAIL", "REG_NO", regNo, "COMPARE_COST"), std::string("1"));
      QVERIFY(!p.form->PostButtonEnabled());
      Button(*p.form, "btnCmp")->click();
      TFrmCompare& compare = p.form->Compare();
      p.AddLine(compare.NewLines(), "BtnCmpNewAdd", QStringLiteral("99999999"));
      p.Type(compare, "N_PROCESS", QStringLiteral("99999"));
      p.messages.Answer(kYes);
      test::Find<QPushButton>(compare, "BtnOk")->click();
      QVERIFY(!compare.isVisible());
      QVERIFY(p.form->PostButtonEnabled());
      QCOMPARE(p.Find<QGroupBox>("COMPARE_COST").findChild<QButtonGroup*>()->checkedId(), 2);
      p.Save();
      QVERIFY(!p.form->PostButtonEnabled());
      dialogs.ChooseSave(archive);
      Action(*p.form, "ActExport")->trigger();
      QVERIFY(fs::exists(archive));
    }
    const fs::path extracted = fs::path(out.path().toStdString()) / "extracted";
    fs::create_directories(extracted);
    archive::ExtractLhaArchive(archive, extracted);
    const std::string id = IdOf(regNo);
    for (const fs::path& files : {root / "FLATT_FILES", extracted}) {
      const cost_comparison::CostFigures figures = FiguresOfLines(files, id);
      const auto compared = [&](const char* field) {
        return StoredField(files, "NT_TBL_COMPARE_MAIN", "REC_ID", id, field);
      };
      const auto detail = [&](const char* field) { return StoredField(files, "NT_TBL_DETAIL", "REG_NO", regNo, field); };
      QCOMPARE(compared("N_COST"), FormatNumber(figures.newSum));
      QCOMPARE(compared("O_COST"), FormatNumber(figures.conventionalSum));
      QCOMPARE(compared("RATE_COST"), FormatNumber(figures.rate));
      QVERIFY(figures.rate < 0);
      QCOMPARE(detail("COMPARE_COST"), std::string("3"));
      QCOMPARE(detail("COMPARE_COST_RATE"), FormatNumber(figures.wholeRate));
      double rateProcess = 0;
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
      p.Edit(*p.form, "COMPARE_TECH_TITLE").setFocus();
      p.Edit(*p.form, "COMPARE_TECH_TITLE").selectAll();
      QTest::keyClick(&p.Edit(*p.form, "COMPARE_TECH_TITLE"), Qt::Key_Delete);
      p.Edit(*p.form, "TECH_TITLE").setFocus();
      QApplication::processEvents();
      p.Save();
    }
    const fs::path files = root / "FLATT_FILES";
    QCOMPARE(RowsInFile(files, "NT_TBL_COMPARE_DETAIL", "REC_ID", IdOf(regNo)), 0);
    QCOMPARE(RowsInFile(files, "NT_TBL_COMPARE_MAIN", "REC_ID", IdOf(regNo)), 0);
    QCOMPARE(RowsInFile(files, "NT_TBL_DETAIL", "REG_NO", regNo), 1);
  }
};

}  // namespace tessaline::test

QTEST_MAIN(tessaline::test::ComparisonRoundTripTest)
#include "comparison_round_trip_test.moc"
