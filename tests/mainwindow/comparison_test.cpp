// The comparison with the conventional technology through the real main
// form: the basis dialog with its two lists of cost lines and their
// dialogs, the figures on the comparison page, the free aspects, the cost
// type, and a dossier with all of it saved and opened again after a
// restart, read back from the table files.

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include "common/cp932_codec.h"
#include "common/number_text.h"
#include "dialogs/frm_compare.h"
#include "dialogs/frm_compare_lines.h"
#include "dialogs/frm_cost_type.h"
#include "dossier/cost_comparison.h"
#include "tests/mainwindow/lifecycle_fixture.h"
#include "tests/mainwindow/typing.h"
#include "widgets/db_edit.h"
#include "widgets/db_radio_group.h"

namespace tessaline::test {

namespace {

QString Text(QWidget& root, const char* name) { return Find<QLineEdit>(root, name)->text(); }

// The checked item of a direction group, -1 for none.
int Checked(QWidget& form, const char* group) {
  return Find<QGroupBox>(form, group)->findChild<QButtonGroup*>()->checkedId();
}

// A session with a new dossier named and compared with a conventional one.
struct Comparing {
  LifecycleSession s{3};
  TFrmMain& form = s.Form();
  TFrmCompare& compare = s.Form().Compare();

  struct Stored {};
  explicit Comparing(Stored) {}
  explicit Comparing(const QString& conventional = QStringLiteral("従来工法")) {
    Action(form, "ActNew")->trigger();
    Type(Find<QLineEdit>(form, "TECH_TITLE"), QStringLiteral("新工法"));
    Type(Find<QLineEdit>(form, "COMPARE_TECH_TITLE"), conventional);
    Leave(*Find<QLineEdit>(form, "TECH_TITLE"));
  }
  void Open() { Button(form, "btnCmp")->click(); }
  CostLineDialog& Lines(bool conventional) {
    return conventional ? static_cast<CostLineDialog&>(compare.OldLines())
                        : static_cast<CostLineDialog&>(compare.NewLines());
  }
  QPushButton* CompareButton(const char* name) { return Find<QPushButton>(compare, name); }
  // Adds a line through its dialog, answering Yes to the OK question.
  void AddLine(bool conventional, const QString& quantity, const QString& unitPrice) {
    CompareButton(conventional ? "BtnCmpOldAdd" : "BtnCmpNewAdd")->click();
    CostLineDialog& line = Lines(conventional);
    QVERIFY(line.isVisible());
    Type(Find<QLineEdit>(line, "ITEM"), QStringLiteral("材料"));
    Type(Find<QLineEdit>(line, "METHOD"), QStringLiteral("標準"));
    Type(Find<QLineEdit>(line, "F_VALUE"), quantity);
    Type(Find<QLineEdit>(line, "F_UNIT"), QStringLiteral("m"));
    Type(Find<QLineEdit>(line, "UNIT_PRICE"), unitPrice);
    Leave(*Find<QLineEdit>(line, "SAMMARY"));
    s.Messages().Answer(kYes);
    Find<QPushButton>(line, "BtnOk")->click();
    QVERIFY(!line.isVisible());
  }
  std::vector<std::string> Ords(bool conventional) {
    store::Cursor& lines = s.Data().cursor(conventional ? "NT_TBL_COMPARE_DETAIL2" : "NT_TBL_COMPARE_DETAIL1");
    std::vector<std::string> ords;
    for (int row = 0; row < lines.rowCount(); ++row)
      ords.push_back(store::FieldText(lines.valueAt(row, lines.fieldIndex("ORD"))));
    return ords;
  }
  std::string Field(const char* table, const char* field) { return s.Data().cursor(table).fieldText(field); }
  // Gives the current line of a kind another unit price through its dialog, answering Yes.
  void EditUnitPrice(bool conventional, const QString& unitPrice) {
    CompareButton(conventional ? "BtnCmpOldEdit" : "BtnCmpNewEdit")->click();
    CostLineDialog& line = Lines(conventional);
    Type(Find<QLineEdit>(line, "UNIT_PRICE"), unitPrice);
    Leave(*Find<QLineEdit>(line, "SAMMARY"));
    s.Messages().Answer(kYes);
    Find<QPushButton>(line, "BtnOk")->click();
  }
  // Stores the comparison row (OK, Yes) and opens the dialog again.
  void OkAndReopen() {
    s.Messages().Answer(kYes);
    CompareButton("BtnOk")->click();
    QVERIFY(!compare.isVisible());
    Open();
  }
  // The figures of the dossier's stored lines, as the arithmetic computes them.
  cost_comparison::CostFigures FiguresOfStoredLines() {
    store::Cursor& lines = s.Data().cursor("NT_TBL_COMPARE_DETAIL");
    std::vector<std::optional<double>> amounts[2];
    for (int row = 0; row < lines.rowCount(); ++row) {
      double price = 0;
      const bool conventional = store::FieldText(lines.valueAt(row, lines.fieldIndex("RECORD_TYPE"))) == "1";
      if (lines.valueAt(row, lines.fieldIndex("PRICE")).asNumber(price)) amounts[conventional].push_back(price);
    }
    return cost_comparison::RecomputeCostFigures(amounts[0], amounts[1]);
  }
  // The comparison row, the dialog and the page show the figures of the stored lines.
  void ExpectFiguresOfStoredLines() {
    const cost_comparison::CostFigures figures = FiguresOfStoredLines();
    const QString newSum = QString::fromStdString(FormatNumber(figures.newSum));
    const QString conventionalSum = QString::fromStdString(FormatNumber(figures.conventionalSum));
    const QString rate = QString::fromStdString(FormatNumber(figures.rate));
    QCOMPARE(QString::fromStdString(Field("NT_TBL_COMPARE_MAIN", "N_COST")), newSum);
    QCOMPARE(QString::fromStdString(Field("NT_TBL_COMPARE_MAIN", "O_COST")), conventionalSum);
    QCOMPARE(QString::fromStdString(Field("NT_TBL_COMPARE_MAIN", "RATE_COST")), rate);
    QCOMPARE(Text(compare, "TOTAL_NEW_TECH"), newSum);
    QCOMPARE(Text(compare, "TOTAL_OLD_TECH"), conventionalSum);
    QCOMPARE(Text(compare, "RATE_COST"), rate);
    QCOMPARE(Find<QLabel>(form, "Label119")->text(),
             QString::fromStdString(cost_comparison::ChangeValueText(rate.toStdString())));
  }
  // The amounts of the stored lines of a kind, in their order.
  std::vector<std::string> Amounts(bool conventional) {
    store::Cursor& lines = s.Data().cursor(conventional ? "NT_TBL_COMPARE_DETAIL2" : "NT_TBL_COMPARE_DETAIL1");
    std::vector<std::string> amounts;
    for (int row = 0; row < lines.rowCount(); ++row)
      amounts.push_back(store::FieldText(lines.valueAt(row, lines.fieldIndex("PRICE"))));
    return amounts;
  }
};

// A stored dossier opened for editing: nothing unsaved yet.
struct EditingStored : Comparing {
  EditingStored() : Comparing(Stored{}) { Action(form, "ActEdit")->trigger(); }
};

}  // namespace

class ComparisonTest : public QObject {
  Q_OBJECT

 private slots:
  // The amount follows quantity × unit price while they are typed; leaving
  // a number rounds it, and the stored line moves the total and the rate.
  void lineAmountsAsTypedAndLeft_data() {
    QTest::addColumn<bool>("conventional");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("unitPrice");
    QTest::addColumn<QString>("whileTyping");
    QTest::addColumn<QString>("shownPrice");
    QTest::addColumn<QString>("amount");
    QTest::newRow("half up") << false << "0.5" << "0.25" << "0.13" << "0.25" << "0.13";
    QTest::newRow("exact") << false << "3" << "1234.56" << "3703.68" << "1234.56" << "3703.68";
    QTest::newRow("price rounded on leaving") << false << "3" << "1234.567" << "3703.7" << "1234.57" << "3703.71";
    QTest::newRow("conventional sign dropped") << true << "2" << "-5" << "-10" << "5" << "10";
  }
  void lineAmountsAsTypedAndLeft() {
    QFETCH(bool, conventional);
    QFETCH(QString, quantity);
    QFETCH(QString, unitPrice);
    QFETCH(QString, whileTyping);
    QFETCH(QString, shownPrice);
    QFETCH(QString, amount);
    Comparing c;
    c.Open();
    QVERIFY(c.compare.isVisible());
    c.CompareButton(conventional ? "BtnCmpOldAdd" : "BtnCmpNewAdd")->click();
    CostLineDialog& line = c.Lines(conventional);
    Type(Find<QLineEdit>(line, "F_VALUE"), quantity);
    Type(Find<QLineEdit>(line, "UNIT_PRICE"), unitPrice);
    QCOMPARE(Text(line, "PRICE"), whileTyping);
    Leave(*Find<QLineEdit>(line, "SAMMARY"));
    QCOMPARE(Text(line, "UNIT_PRICE"), shownPrice);
    QCOMPARE(Text(line, "PRICE"), amount);
    for (const char* name : {"ITEM", "METHOD", "F_UNIT"}) Type(Find<QLineEdit>(line, name), QStringLiteral("x"));
    c.s.Messages().Answer(kYes);
    Find<QPushButton>(line, "BtnOk")->click();
    QCOMPARE(Text(c.compare, conventional ? "TOTAL_OLD_TECH" : "TOTAL_NEW_TECH"), amount);
    QCOMPARE(Text(c.compare, conventional ? "O_COST" : "N_COST"), amount);
    // Only one side has a cost: no rate yet.
    QCOMPARE(Text(c.compare, "RATE_COST"), QStringLiteral("0"));
  }

  // Text that is no number: told once on leaving, kept as typed, no
  // amount computed from it and nothing stored.
  void textThatIsNoNumber() {
    Comparing c;
    c.Open();
    c.CompareButton("BtnCmpNewAdd")->click();
    CostLineDialog& line = c.Lines(false);
    Type(Find<QLineEdit>(line, "F_VALUE"), QStringLiteral("3"));
    Type(Find<QLineEdit>(line, "UNIT_PRICE"), QStringLiteral("12x"));
    QCOMPARE(Text(line, "PRICE"), QStringLiteral("36"));  // from "12", the last number typed
    const std::size_t before = c.s.Messages().Shown().size();
    Leave(*Find<QLineEdit>(line, "SAMMARY"));
    QApplication::processEvents();
    QCOMPARE(Text(line, "UNIT_PRICE"), QStringLiteral("12x"));
    QCOMPARE(c.s.Messages().Shown().size(), before + 1);
    QCOMPARE(QString::fromStdString(c.s.Messages().Shown().back().text),
             QStringLiteral("'12x' は浮動小数点数ではありません"));
    for (const char* name : {"ITEM", "METHOD", "F_UNIT"}) Type(Find<QLineEdit>(line, name), QStringLiteral("x"));
    c.s.Messages().Answer(kYes);
    Find<QPushButton>(line, "BtnOk")->click();
    QCOMPARE(c.s.Messages().Shown().back().text, std::string("数値を入力してください。"));
    QVERIFY(line.isVisible());
    QCOMPARE(Text(c.compare, "TOTAL_NEW_TECH"), QStringLiteral("0"));
    line.BtnCancelClick();
    QCOMPARE(c.s.Data().cursor("NT_TBL_COMPARE_DETAIL1").rowCount(), 0);
  }

  // The rate and the direction on the page follow the two totals.
  void ratesAndDirections_data() {
    QTest::addColumn<QString>("newCost");
    QTest::addColumn<QString>("oldCost");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("changeValue");
    QTest::addColumn<int>("direction");
    QTest::newRow("cheaper") << "800" << "1000" << "20" << "20" << 0;
    QTest::newRow("dearer") << "1200" << "1000" << "-20" << "20" << 2;
    QTest::newRow("same") << "1000" << "1000" << "0" << "0" << 1;
    QTest::newRow("no conventional lines") << "500" << "0" << "0" << "0" << 1;
    QTest::newRow("rounded") << "87.654" << "100" << "12.35" << "12.35" << 0;
    QTest::newRow("rounded away from zero") << "112.346" << "100" << "-12.35" << "12.35" << 2;
  }
  void ratesAndDirections() {
    QFETCH(QString, newCost);
    QFETCH(QString, oldCost);
    QFETCH(QString, rate);
    QFETCH(QString, changeValue);
    QFETCH(int, direction);
    Comparing c;
    c.Open();
    // The totals move as stored lines move them.
    Find<QLineEdit>(c.compare, "TOTAL_NEW_TECH")->setText(newCost);
    Find<QLineEdit>(c.compare, "TOTAL_OLD_TECH")->setText(oldCost);
    QCOMPARE(Text(c.compare, "N_COST"), newCost);
    QCOMPARE(Text(c.compare, "RATE_COST"), rate);
    QCOMPARE(Find<QLabel>(c.form, "Label119")->text(), changeValue);
    QCOMPARE(Checked(c.form, "COMPARE_COST"), direction);
  }

  // After 保存 the page still shows the directions of the stored rates,
  // the greyed "same" (同程度) too.
  void directionsStayAfterSaving() {
    Comparing c;
    c.Open();
    Find<QLineEdit>(c.compare, "TOTAL_NEW_TECH")->setText(QStringLiteral("1000"));
    Find<QLineEdit>(c.compare, "TOTAL_OLD_TECH")->setText(QStringLiteral("1000"));
    Type(Find<QLineEdit>(c.compare, "N_PROCESS"), QStringLiteral("5"));
    Type(Find<QLineEdit>(c.compare, "O_PROCESS"), QStringLiteral("5"));
    Leave(*Find<QLineEdit>(c.compare, "N_PROCESS"));
    c.s.Messages().Answer(kYes);
    c.CompareButton("BtnOk")->click();
    QCOMPARE(Checked(c.form, "COMPARE_COST"), 1);
    QCOMPARE(Checked(c.form, "COMPARE_PROCESS"), 1);
    c.s.Messages().Answer(kYes);
    c.form.Lifecycle()->ActPostExecute();
    QVERIFY(!c.form.PostButtonEnabled());
    QCOMPARE(Checked(c.form, "COMPARE_COST"), 1);
    QCOMPARE(Checked(c.form, "COMPARE_PROCESS"), 1);
    // Opened again as a stored dossier, and saved again.
    Button(c.form, "BitBtn2")->click();
    Action(c.form, "ActEdit")->trigger();
    QCOMPARE(Checked(c.form, "COMPARE_COST"), 1);
    QCOMPARE(Checked(c.form, "COMPARE_PROCESS"), 1);
    Type(Find<QLineEdit>(c.form, "SALES_COMPANY"), QStringLiteral("Other"));
    c.s.Messages().Answer(kYes);
    c.form.Lifecycle()->ActPostExecute();
    QVERIFY(!c.form.PostButtonEnabled());
    QCOMPARE(Checked(c.form, "COMPARE_COST"), 1);
    QCOMPARE(Checked(c.form, "COMPARE_PROCESS"), 1);
  }

  // The aspect ratings stay shown after 保存 while they are greyed for
  // want of a conventional technology.
  void greyedRatingsStayAfterSaving() {
    LifecycleSession s(3);
    s.Data().main().moveTo(1);
    auto& detail = s.Data().cursor("NT_TBL_DETAIL");
    detail.setValue("COMPARE_TECH_TITLE", store::Value());
    for (const char* rating : {"COMPARE_QUALITY", "COMPARE_SAFTY", "COMPARE_CONSTRUCT", "COMPARE_ENV"})
      detail.setValue(rating, "2");
    detail.post();
    Action(s.Form(), "ActEdit")->trigger();
    // Each group's chosen item, -1 for none; 9 when it is not greyed.
    const auto shown = [&s] {
      QList<int> items;
      for (const char* rating : {"COMPARE_QUALITY", "COMPARE_SAFTY", "COMPARE_CONSTRUCT", "COMPARE_ENV"}) {
        auto* group = Find<DBRadioGroup>(s.Form(), rating);
        items << (group->isEnabled() ? 9 : group->itemIndex());
      }
      return items;
    };
    const QList<int> same(4, 1);
    QCOMPARE(shown(), same);
    s.Messages().Answer(kYes);
    s.Form().Lifecycle()->ActPostExecute();
    QCOMPARE(s.Messages().Shown().size(), std::size_t{1});  // saved without a check message
    QCOMPARE(shown(), same);
  }

  // Durations are rounded on leaving; the base quantity may stay empty.
  void durationsAndBaseQuantity_data() {
    QTest::addColumn<QByteArray>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("left");
    QTest::newRow("2.004") << QByteArray("N_PROCESS") << "2.004" << "2";
    QTest::newRow("2.006") << QByteArray("O_PROCESS") << "2.006" << "2.01";
    QTest::newRow("empty duration") << QByteArray("N_PROCESS") << "" << "0";
    QTest::newRow("empty base") << QByteArray("BASE_VALUE") << "" << "";
    QTest::newRow("base rounded") << QByteArray("BASE_VALUE") << "100.555" << "100.56";
  }
  void durationsAndBaseQuantity() {
    QFETCH(QByteArray, box);
    QFETCH(QString, typed);
    QFETCH(QString, left);
    Comparing c;
    c.Open();
    auto* edit = Find<QLineEdit>(c.compare, box.constData());
    Type(edit, typed);
    Leave(*Find<QLineEdit>(c.compare, "BASE_UNIT"));
    QCOMPARE(edit->text(), left);
  }

  void processRateAndUnitLabels() {
    Comparing c;
    c.Open();
    Type(Find<QLineEdit>(c.compare, "N_PROCESS"), QStringLiteral("8"));
    Type(Find<QLineEdit>(c.compare, "O_PROCESS"), QStringLiteral("10"));
    QCOMPARE(Text(c.compare, "RATE_PROCESS"), QStringLiteral("20"));
    QCOMPARE(Find<QLabel>(c.form, "Label217")->text(), QStringLiteral("20"));
    QCOMPARE(Checked(c.form, "COMPARE_PROCESS"), 0);
    Type(Find<QLineEdit>(c.compare, "BASE_VALUE"), QStringLiteral("100"));
    Type(Find<QLineEdit>(c.compare, "BASE_UNIT"), QStringLiteral("m"));
    QCOMPARE(Find<QLabel>(c.compare, "UNIT_NEW_TECH")->text(), QStringLiteral("100m"));
    QCOMPARE(Find<QLabel>(c.compare, "UNIT_OLD_TECH")->text(), QStringLiteral("100m"));
  }

  // Fifty lines of a kind at most; the two kinds word the notice apart.
  void fiftyLinesAtMost_data() {
    QTest::addColumn<bool>("conventional");
    QTest::addColumn<QString>("text");
    QTest::newRow("new") << false << QStringLiteral("これ以上入力できません。");
    QTest::newRow("conventional") << true << QStringLiteral("これ以上入力できません");
  }
  void fiftyLinesAtMost() {
    QFETCH(bool, conventional);
    QFETCH(QString, text);
    Comparing c;
    c.Open();
    store::Cursor& lines = c.Lines(conventional).Cursor();
    for (int n = 1; n <= 49; ++n) {
      lines.insert();
      lines.setValue("RECORD_TYPE", conventional ? "1" : "0");
      lines.setValue("ORD", double(n));
      lines.post();
    }
    c.AddLine(conventional, QStringLiteral("1"), QStringLiteral("1"));  // the 50th
    QCOMPARE(lines.rowCount(), 50);
    c.CompareButton(conventional ? "BtnCmpOldAdd" : "BtnCmpNewAdd")->click();
    QVERIFY(!c.Lines(conventional).isVisible());
    QCOMPARE(lines.rowCount(), 50);
    const Message& shown = c.s.Messages().Shown().back();
    QCOMPARE(QString::fromStdString(shown.text), text);
    QCOMPARE(shown.title, std::string("注意"));
    QCOMPARE(shown.icon, MessageIcon::Warning);
  }

  // ORD numbers the lines of a kind; a deleted number is not taken again.
  void ordNumbering() {
    Comparing c;
    c.Open();
    for (int n = 0; n < 3; ++n) c.AddLine(false, QStringLiteral("1"), QStringLiteral("100"));
    c.AddLine(true, QStringLiteral("1"), QStringLiteral("100"));
    QCOMPARE(c.Ords(false), (std::vector<std::string>{"1", "2", "3"}));
    QCOMPARE(c.Ords(true), (std::vector<std::string>{"1"}));
    c.Lines(false).Cursor().moveTo(1);
    c.s.Messages().Answer(kOk);
    c.CompareButton("BtnCmpNewDel")->click();
    QCOMPARE(c.Ords(false), (std::vector<std::string>{"1", "3"}));
    c.AddLine(false, QStringLiteral("1"), QStringLiteral("100"));
    QCOMPARE(c.Ords(false), (std::vector<std::string>{"1", "3", "4"}));
    // Each stored line writes the whole line table at once, the deletion
    // before it included: three new lines and one conventional.
    QCOMPARE(RowsInFile(c.s.Store(), "NT_TBL_COMPARE_DETAIL", "REC_ID", c.Field("NT_TBL_COMPARE_MAIN", "REC_ID")), 4);
  }

  // Deleting asks OK/Cancel; OK lowers the total, the cost and the rate.
  void deleteQuestion_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("rate");
    QTest::newRow("OK") << int(kOk) << "300" << "70";
    QTest::newRow("Cancel") << int(kCancel) << "800" << "20";
  }
  void deleteQuestion() {
    QFETCH(int, answer);
    QFETCH(QString, total);
    QFETCH(QString, rate);
    QString rateAfterOpening;
    {
      Comparing c;
      c.Open();
      c.AddLine(false, QStringLiteral("1"), QStringLiteral("500"));
      c.AddLine(false, QStringLiteral("1"), QStringLiteral("300"));
      c.AddLine(true, QStringLiteral("1"), QStringLiteral("1000"));
      c.s.Messages().Answer(kYes);
      c.CompareButton("BtnOk")->click();
      QVERIFY(!c.compare.isVisible());
      // Right after opening the dialog again.
      c.Open();
      c.Lines(false).Cursor().first();
      c.s.Messages().Answer(MessageButton(answer));
      c.CompareButton("BtnCmpNewDel")->click();
      const Message& asked = c.s.Messages().Shown().back();
      QCOMPARE(asked, (Message{"確認", "選択中のデータを削除しますか？", MessageIcon::Question, kOk | kCancel}));
      QCOMPARE(Text(c.compare, "TOTAL_NEW_TECH"), total);
      QCOMPARE(Text(c.compare, "N_COST"), total);
      QCOMPARE(Text(c.compare, "RATE_COST"), rate);
      rateAfterOpening = Find<QLabel>(c.form, "Label119")->text();
    }
    QCOMPARE(rateAfterOpening, rate);
  }

  // Edit and delete without a line are plain notices, worded per kind.
  void nothingToEditOrDelete_data() {
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<QString>("text");
    QTest::newRow("edit new") << QByteArray("BtnCmpNewEdit") << QStringLiteral("編集するデータはありません。");
    QTest::newRow("edit conventional") << QByteArray("BtnCmpOldEdit") << QStringLiteral("編集するデータはありません。");
    QTest::newRow("delete new") << QByteArray("BtnCmpNewDel") << QStringLiteral("削除するデータはありません。");
    QTest::newRow("delete conventional") << QByteArray("BtnCmpOldDel") << QStringLiteral("削除するデータはありません");
  }
  void nothingToEditOrDelete() {
    QFETCH(QByteArray, button);
    QFETCH(QString, text);
    Comparing c;
    c.Open();
    c.CompareButton(button.constData())->click();
    const Message& shown = c.s.Messages().Shown().back();
    QCOMPARE(QString::fromStdString(shown.text), text);
    QCOMPARE(shown.icon, MessageIcon::None);
    QCOMPARE(shown.buttons, unsigned(kOk));
  }

  // Editing an amount: Yes moves the total by the difference, No leaves all.
  void editingAnAmount_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("total");
    QTest::newRow("Yes") << int(kYes) << "700" << "900";
    QTest::newRow("No") << int(kNo) << "500" << "700";
  }
  void editingAnAmount() {
    QFETCH(int, answer);
    QFETCH(QString, price);
    QFETCH(QString, total);
    Comparing c;
    c.Open();
    c.AddLine(false, QStringLiteral("1"), QStringLiteral("200"));
    c.AddLine(false, QStringLiteral("1"), QStringLiteral("500"));
    QCOMPARE(Text(c.compare, "TOTAL_NEW_TECH"), QStringLiteral("700"));
    c.CompareButton("BtnCmpNewEdit")->click();
    CostLineDialog& line = c.Lines(false);
    QVERIFY(line.isVisible());
    QCOMPARE(line.PreviousAmount(), 500.0);
    Type(Find<QLineEdit>(line, "UNIT_PRICE"), QStringLiteral("700"));
    Leave(*Find<QLineEdit>(line, "SAMMARY"));
    c.s.Messages().Answer(MessageButton(answer));
    Find<QPushButton>(line, "BtnOk")->click();
    QVERIFY(!line.isVisible());
    QCOMPARE(store::FieldText(c.Lines(false).Cursor().value("PRICE")), price.toStdString());
    QCOMPARE(Text(c.compare, "TOTAL_NEW_TECH"), total);
  }

  // Cancel with Yes drops the comparison row's edits; the costs and the
  // rate come back from the lines stored before the dialog opened.
  void cancelRecomputesFromStoredLines() {
    Comparing c;
    c.Open();
    c.AddLine(false, QStringLiteral("1"), QStringLiteral("800"));
    c.AddLine(true, QStringLiteral("1"), QStringLiteral("1000"));
    c.OkAndReopen();
    Type(Find<QLineEdit>(c.compare, "BASE_VALUE"), QStringLiteral("5"));
    c.AddLine(false, QStringLiteral("1"), QStringLiteral("100"));
    QCOMPARE(Text(c.compare, "RATE_COST"), QStringLiteral("10"));
    c.s.Messages().Answer(kYes);
    c.CompareButton("BtnCancel")->click();
    QCOMPARE(c.s.Messages().Shown().back().text, std::string("現在編集中のデータをクリアしますか？"));
    QVERIFY(!c.compare.isVisible());
    store::Cursor& main = c.s.Data().cursor("NT_TBL_COMPARE_MAIN");
    QCOMPARE(main.state(), store::CursorState::kBrowse);
    QCOMPARE(main.fieldText("N_COST"), std::string("800"));
    QCOMPARE(main.fieldText("O_COST"), std::string("1000"));
    QCOMPARE(main.fieldText("RATE_COST"), std::string("20"));
    QCOMPARE(Text(c.compare, "RATE_COST"), QStringLiteral("20"));
  }

  // Every change the dialog makes is one of the dossier: the save state
  // goes on.
  void everyChangeSwitchesTheSaveStateOn_data() {
    QTest::addColumn<QString>("change");
    for (const char* change : {"add line", "edit line", "delete line", "base unit", "duration"})
      QTest::newRow(change) << change;
  }
  void everyChangeSwitchesTheSaveStateOn() {
    QFETCH(QString, change);
    EditingStored c;
    QVERIFY(!c.form.PostButtonEnabled());
    c.Open();
    QVERIFY(c.compare.isVisible());
    QVERIFY(!c.form.PostButtonEnabled());
    QVERIFY(c.Lines(false).Cursor().rowCount() > 0);
    if (change == QLatin1String("add line")) {
      c.AddLine(false, QStringLiteral("1"), QStringLiteral("100"));
    } else if (change == QLatin1String("edit line")) {
      c.EditUnitPrice(false, QStringLiteral("12345"));
    } else if (change == QLatin1String("delete line")) {
      c.s.Messages().Answer(kOk);
      c.CompareButton("BtnCmpNewDel")->click();
    } else if (change == QLatin1String("base unit")) {
      Type(Find<QLineEdit>(c.compare, "BASE_UNIT"), QStringLiteral("km"));
    } else {
      Type(Find<QLineEdit>(c.compare, "N_PROCESS"), QStringLiteral("77"));
    }
    c.s.Messages().Answer(kYes);
    c.CompareButton("BtnOk")->click();
    QVERIFY(!c.compare.isVisible());
    QVERIFY(c.form.PostButtonEnabled());
  }

  // Restoring a minimised line dialog leaves the line as typed: the
  // stored amount moves the total by its change.
  void aLineDialogRestoredFromMinimised_data() {
    QTest::addColumn<bool>("editing");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("rate");
    QTest::newRow("edit 500 to 700") << true << "700" << "30";
    QTest::newRow("add 700") << false << "1200" << "-20";
  }
  void aLineDialogRestoredFromMinimised() {
    QFETCH(bool, editing);
    QFETCH(QString, total);
    QFETCH(QString, rate);
    Comparing c;
    c.Open();
    c.AddLine(false, QStringLiteral("1"), QStringLiteral("500"));
    c.AddLine(true, QStringLiteral("1"), QStringLiteral("1000"));
    QCOMPARE(Text(c.compare, "RATE_COST"), QStringLiteral("50"));
    CostLineDialog& line = c.Lines(false);
    c.CompareButton(editing ? "BtnCmpNewEdit" : "BtnCmpNewAdd")->click();
    QVERIFY(line.isVisible());
    if (!editing) {
      for (const char* name : {"ITEM", "METHOD", "F_UNIT"}) Type(Find<QLineEdit>(line, name), QStringLiteral("x"));
      Type(Find<QLineEdit>(line, "F_VALUE"), QStringLiteral("1"));
    }
    Type(Find<QLineEdit>(line, "UNIT_PRICE"), QStringLiteral("700"));
    Leave(*Find<QLineEdit>(line, "SAMMARY"));
    line.showMinimized();
    QApplication::processEvents();
    line.showNormal();
    QApplication::processEvents();
    c.s.Messages().Answer(kYes);
    Find<QPushButton>(line, "BtnOk")->click();
    QVERIFY(!line.isVisible());
    QCOMPARE(Text(c.compare, "TOTAL_NEW_TECH"), total);
    QCOMPARE(Text(c.compare, "RATE_COST"), rate);
    c.ExpectFiguresOfStoredLines();
  }

  // The totals and the rate are the sums of the stored lines and their rate
  // after a cancel, after a save that removed the lines, and on opening.
  void totalsAreTheSumsOfTheStoredLines_data() {
    QTest::addColumn<QString>("before");
    QTest::newRow("lines on one side cancelled") << "cancel";
    QTest::newRow("lines removed by saving without a conventional name") << "save unnamed";
  }
  void totalsAreTheSumsOfTheStoredLines() {
    QFETCH(QString, before);
    Comparing c;
    c.Open();
    if (before == QLatin1String("cancel")) {
      c.AddLine(true, QStringLiteral("1"), QStringLiteral("1000"));
      c.s.Messages().Answer(kYes);
      c.CompareButton("BtnCancel")->click();
      QVERIFY(!c.compare.isVisible());
      c.ExpectFiguresOfStoredLines();
    } else {
      c.AddLine(false, QStringLiteral("1"), QStringLiteral("800"));
      c.AddLine(true, QStringLiteral("1"), QStringLiteral("1000"));
      c.s.Messages().Answer(kYes);
      c.CompareButton("BtnOk")->click();
      Type(Find<QLineEdit>(c.form, "COMPARE_TECH_TITLE"), QString());
      c.s.Messages().Answer(kYes);
      Button(c.form, "BitBtnPost")->click();
      QCOMPARE(c.s.Data().cursor("NT_TBL_COMPARE_DETAIL").rowCount(), 0);
      Type(Find<QLineEdit>(c.form, "COMPARE_TECH_TITLE"), QStringLiteral("従来工法"));
    }
    c.Open();
    c.ExpectFiguresOfStoredLines();
    c.AddLine(true, QStringLiteral("1"), QStringLiteral("1000"));
    c.AddLine(false, QStringLiteral("1"), QStringLiteral("800"));
    QCOMPARE(Text(c.compare, "RATE_COST"), QStringLiteral("20"));
    QCOMPARE(Checked(c.form, "COMPARE_COST"), 0);
    c.ExpectFiguresOfStoredLines();
  }

  // Cancelling the dialog (Cancel, Yes; or OK, No) brings back the lines it
  // opened with: deleted, edited and added ones alike, in the file too.
  void cancellingBringsBackTheLinesOfTheOpening_data() {
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<int>("answer");
    QTest::newRow("Cancel, Yes") << QByteArray("BtnCancel") << int(kYes);
    QTest::newRow("OK, No") << QByteArray("BtnOk") << int(kNo);
  }
  void cancellingBringsBackTheLinesOfTheOpening() {
    QFETCH(QByteArray, button);
    QFETCH(int, answer);
    Comparing c;
    c.Open();
    c.AddLine(false, QStringLiteral("1"), QStringLiteral("500"));
    c.AddLine(false, QStringLiteral("1"), QStringLiteral("200"));
    c.AddLine(true, QStringLiteral("1"), QStringLiteral("1000"));
    c.OkAndReopen();
    const std::string id = c.Field("NT_TBL_COMPARE_MAIN", "REC_ID");
    c.Lines(false).Cursor().first();
    c.s.Messages().Answer(kOk);
    c.CompareButton("BtnCmpNewDel")->click();
    c.EditUnitPrice(true, QStringLiteral("2000"));
    c.AddLine(false, QStringLiteral("1"), QStringLiteral("300"));
    QCOMPARE(Text(c.compare, "TOTAL_NEW_TECH"), QStringLiteral("500"));
    c.s.Messages().Answer(MessageButton(answer));
    c.CompareButton(button.constData())->click();
    QVERIFY(!c.compare.isVisible());
    QCOMPARE(c.Amounts(false), (std::vector<std::string>{"500", "200"}));
    QCOMPARE(c.Amounts(true), (std::vector<std::string>{"1000"}));
    QCOMPARE(c.Ords(false), (std::vector<std::string>{"1", "2"}));
    QCOMPARE(RowsInFile(c.s.Store(), "NT_TBL_COMPARE_DETAIL", "REC_ID", id), 3);
    QCOMPARE(RowsInFile(c.s.Store(), "NT_TBL_COMPARE_DETAIL", "PRICE", "300"), 0);
    c.Open();
    c.ExpectFiguresOfStoredLines();
    QCOMPARE(Text(c.compare, "RATE_COST"), QStringLiteral("30"));
  }

  void cancelWithNoStays() {
    Comparing c;
    c.Open();
    c.AddLine(false, QStringLiteral("1"), QStringLiteral("800"));
    c.s.Messages().Answer(kNo);
    c.CompareButton("BtnCancel")->click();
    QVERIFY(c.compare.isVisible());
    QVERIFY(c.s.Data().cursor("NT_TBL_COMPARE_MAIN").state() != store::CursorState::kBrowse);
  }

  // OK with Yes writes NT_TBL_COMPARE_MAIN at once; a write that fails is
  // told right away, and the posted row stays changed for the next write.
  void okTellsAFailedWrite() {
    Comparing c;
    c.Open();
    c.AddLine(false, QStringLiteral("1"), QStringLiteral("800"));
    store::Table& compareMain = c.s.Data().table("NT_TBL_COMPARE_MAIN");
    compareMain.setPath(compareMain.path().parent_path() / "gone" / "NT_TBL_COMPARE_MAIN.cds");
    c.s.Messages().Answer(kYes);
    c.CompareButton("BtnOk")->click();
    QVERIFY(!c.compare.isVisible());
    const Message& told = c.s.Messages().Shown().back();
    QCOMPARE(told.title, std::string("Tessaline"));
    QCOMPARE(told.icon, MessageIcon::Error);
    QVERIFY2(told.text.starts_with("データファイル「NT_TBL_COMPARE_MAIN.cds」に書き込めませんでした。\r\n"
                                   "入力したデータは失われていません。終了時にもう一度書き込みます。"),
             told.text.c_str());
    QCOMPARE(c.s.Data().cursor("NT_TBL_COMPARE_MAIN").state(), store::CursorState::kBrowse);
    QVERIFY(compareMain.modified());
  }

  void openingWithoutConventionalName() {
    Comparing c(QString{});
    c.Open();
    QVERIFY(!c.compare.isVisible());
    QCOMPARE(c.s.Messages().Shown().back(),
             (Message{"Tessaline", "従来技術名を入力して下さい。", MessageIcon::Error, kOk}));
    // Without the name the ratings and the cost type are closed; btnCmp is not.
    QVERIFY(!Find<QWidget>(c.form, "COMPARE_QUALITY")->isEnabled());
    QVERIFY(!Find<QWidget>(c.form, "btnCostType")->isEnabled());
    QVERIFY(Find<QWidget>(c.form, "btnCmp")->isEnabled());
    Type(Find<QLineEdit>(c.form, "COMPARE_TECH_TITLE"), QStringLiteral("従来"));
    QVERIFY(Find<QWidget>(c.form, "COMPARE_QUALITY")->isEnabled());
    QVERIFY(Find<QWidget>(c.form, "btnCostType")->isEnabled());
  }

  // Each wheel notch moves the panel by 5, within the bar's range.
  void wheelMovesThePanel() {
    Comparing c;
    c.Open();
    QScrollBar* bar = c.compare.ScrollBar();
    QCOMPARE(bar->maximum(), TFrmCompare::kPanelHeight - (TFrmCompare::kClientHeight - TFrmCompare::kPanelTop));
    QWidget* target = Find<QWidget>(c.compare, "BASE_UNIT");
    const auto turn = [target](int delta) {
      QWheelEvent wheel(QPointF(5, 5), target->mapToGlobal(QPointF(5, 5)), {}, QPoint(0, delta), Qt::NoButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(target, &wheel);
    };
    turn(-240);
    QCOMPARE(bar->value(), 10);
    QCOMPARE(c.compare.Panel()->y(), TFrmCompare::kPanelTop - 10);
    turn(360);
    QCOMPARE(bar->value(), 0);
  }

  // A free aspect's rating is open only with a title; emptying the title
  // while editing clears the rating.
  void freeAspectRatingFollowsItsTitle() {
    Comparing c;
    auto* rating = Find<DBRadioGroup>(c.form, "FREE_ITEM1");
    QVERIFY(!rating->isEnabled());
    Type(Find<QLineEdit>(c.form, "FREE_ITEM_TITLE1"), QStringLiteral("耐久性"));
    QVERIFY(rating->isEnabled());
    rating->setItemIndex(0);
    QCOMPARE(c.Field("NT_TBL_DETAIL_FREE", "FREE_ITEM1"), std::string("1"));
    Type(Find<QLineEdit>(c.form, "FREE_ITEM_TITLE1"), QString());
    QVERIFY(!rating->isEnabled());
    QVERIFY(c.s.Data().cursor("NT_TBL_DETAIL_FREE").isEmpty("FREE_ITEM1"));
    QCOMPARE(rating->itemIndex(), -1);
    Type(Find<QLineEdit>(c.form, "FREE_ITEM_TITLE1"), QStringLiteral("再"));
    QVERIFY(rating->isEnabled());
    QCOMPARE(rating->itemIndex(), -1);
  }

  // The widest figure each box can be given is shown whole: the largest
  // quantity and unit price the line dialogs take, fifty such lines against
  // the smallest conventional amount, the longest durations against the
  // shortest; and the hints of the line dialogs stay inside them.
  void everyFigureFitsItsBox() {
    Comparing c;
    c.Open();
    CostLineDialog& line = c.Lines(false);
    c.CompareButton("BtnCmpNewAdd")->click();
    auto* quantity = Find<QLineEdit>(line, "F_VALUE");
    auto* unitPrice = Find<QLineEdit>(line, "UNIT_PRICE");
    Type(quantity, QString(40, QLatin1Char('9')));
    Type(unitPrice, QString(40, QLatin1Char('9')));
    QVERIFY2(quantity->text().size() < 40 && unitPrice->text().size() < 40, "a typed number has no length limit");
    const auto largest = [](const QLineEdit& edit) {
      return QString(edit.maxLength(), QLatin1Char('9')).toStdString();
    };
    const double lineAmount = *cost_comparison::LineAmount(largest(*quantity), largest(*unitPrice));
    const double total = 50 * lineAmount;
    auto* newDays = Find<QLineEdit>(c.compare, "N_PROCESS");
    QVERIFY(newDays->maxLength() < 40);
    const double days = *cost_comparison::ValueOrZero(largest(*newDays));
    const auto shown = [](double value) { return QString::fromStdString(FormatNumber(value)); };
    const auto fits = [](const QWidget& box, const QString& text) {
      const bool edit = qobject_cast<const QLineEdit*>(&box) != nullptr;
      const int available = edit ? box.width() - 8 : box.contentsRect().width();
      const int needed = box.fontMetrics().horizontalAdvance(text);
      if (needed <= available) return true;
      qWarning("%s: \"%s\" needs %d px, has %d", qPrintable(box.objectName()), qPrintable(text), needed, available);
      return false;
    };
    const std::pair<const char*, QString> figures[] = {
        {"TOTAL_NEW_TECH", shown(total)},
        {"TOTAL_OLD_TECH", shown(total)},
        {"N_COST", shown(total)},
        {"O_COST", shown(total)},
        {"RATE_COST", shown(cost_comparison::ChangeRate(total, 0.01))},
        {"N_PROCESS", shown(days)},
        {"O_PROCESS", shown(days)},
        {"RATE_PROCESS", shown(cost_comparison::ChangeRate(days, 0.01))},
    };
    bool allFit = fits(*Find<QLineEdit>(line, "PRICE"), shown(lineAmount));
    for (const auto& [name, text] : figures) allFit = fits(*Find<QLineEdit>(c.compare, name), text) && allFit;
    // The page shows the rates without their sign.
    const std::pair<const char*, QString> rates[] = {
        {"Label119", shown(-cost_comparison::ChangeRate(total, 0.01))},
        {"Label217", shown(-cost_comparison::ChangeRate(days, 0.01))}};
    for (const auto& [name, text] : rates) allFit = fits(*Find<QLabel>(c.form, name), text) && allFit;
    QVERIFY(allFit);
    for (CostLineDialog* dialog : {&c.Lines(false), &c.Lines(true)}) {
      for (const QLabel* label : dialog->findChildren<QLabel*>()) {
        if (label->text().isEmpty()) continue;
        const QRect drawn(label->pos(), QSize(label->fontMetrics().horizontalAdvance(label->text()), label->height()));
        QVERIFY2(fits(*label, label->text()) && dialog->rect().contains(drawn), qPrintable(label->text()));
      }
    }
  }
};

}  // namespace tessaline::test

QTEST_MAIN(tessaline::test::ComparisonTest)
#include "comparison_test.moc"
