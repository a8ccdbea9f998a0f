// The cost type through the real main form: the dialog opened on the
// stored type, choosing, the cycle costs, clearing with its question, and
// closing, which always applies the choice to the page and the dossier.

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTest>

#include "dialogs/frm_cost_type.h"
#include "dossier/cost_type.h"
#include "tests/mainwindow/lifecycle_fixture.h"
#include "tests/mainwindow/typing.h"
#include "widgets/db_edit.h"

namespace tessaline::test {

namespace {

// Alias of the cycle cost field names: the constructor and the typing test fill the first eight by
// index, and CostsEmpty checks every name.
constexpr const auto& kCosts = kCycleCostFields;

// The first stored dossier opened with the given cost type and costs.
struct Typing {
  // Members are built in declaration order, so the session must come before form and dialog, which
  // are references taken from it.
  LifecycleSession s{3};
  TFrmMain& form = s.Form();
  TFrmCostType& dialog = s.Form().CostType();

  // The detail row is edited and posted before ActEdit is triggered, so each test starts from
  // these stored values.
  Typing(const std::string& code, bool withCosts) {
    store::Cursor& detail = s.Data().cursor("NT_TBL_DETAIL");
    detail.edit();
    detail.setValue("COMPARE_TECH_TITLE", "conventional");
    // An empty code is stored as a null value rather than an empty string, which gives the "no
    // type yet" case.
    detail.setValue("COST_TYPE", code.empty() ? store::Value() : store::Value(code));
    // With costs, field i holds i + 1: the first field holds 1 and the eighth holds 8. The No
    // branch of clearing relies on that 1.
    for (int i = 0; i < 8; ++i) detail.setValue(kCosts[i], withCosts ? store::Value(double(i + 1)) : store::Value());
    detail.post();
    Action(form, "ActEdit")->trigger();
  }
  void Open() { Button(form, "btnCostType")->click(); }
  // Returns the field as text, so a null field compares equal to an empty std::string.
  std::string Stored(const char* field) { return s.Data().cursor("NT_TBL_DETAIL").fieldText(field); }
  QString PageText() { return Find<QLabel>(form, "lblCOST_TYPE")->text(); }
  bool GroupShown() { return !Find<QGroupBox>(form, "GroupBox5")->isHidden(); }
  bool CostsEmpty() {
    for (const char* cost : kCosts)
      if (!s.Data().cursor("NT_TBL_DETAIL").isEmpty(cost)) return false;
    return true;
  }
};

}  // namespace

class CostTypeDialogTest : public QObject {
  Q_OBJECT

 private slots:
  // The highlight index is the code minus one: stored "3" highlights 2, and "7" highlights 6 in
  // the cycle test.
  void opensOnTheStoredTypeAndKeepsIt() {
    Typing t("3", false);
    QCOMPARE(t.PageText(), QStringLiteral("並行型：Ｂ(＋)型"));
    t.Open();
    QVERIFY(t.dialog.isVisible());
    QVERIFY(Find<QRadioButton>(t.dialog, "rbBp")->isChecked());
    QVERIFY(t.dialog.Highlighted(2));
    QVERIFY(!t.dialog.Highlighted(0));
    QCOMPARE(Find<QLabel>(t.dialog, "TECH_TITLE3")->text(), Find<QLineEdit>(t.form, "TECH_TITLE")->text());
    t.dialog.btnCloseClick();
    QVERIFY(!t.dialog.isVisible());
    QCOMPARE(t.Stored("COST_TYPE"), std::string("3"));
    QCOMPARE(t.PageText(), QStringLiteral("並行型：Ｂ(＋)型"));
    QVERIFY(!t.GroupShown());
  }

  // Each field i gets (i + 1) * 100 typed into it, so the eighth gets 800 and the first gets 100.
  // Closing stores those values and shows them on the page.
  void cycleCostTypeKeepsItsCosts() {
    Typing t("", false);
    t.Open();
    Find<QRadioButton>(t.dialog, "rbD1")->click();
    QVERIFY(t.dialog.Highlighted(6));
    for (int i = 0; i < 8; ++i) Type(Find<QLineEdit>(t.dialog, kCosts[i]), QString::number((i + 1) * 100));
    t.dialog.btnCloseClick();
    QCOMPARE(t.Stored("COST_TYPE"), std::string("7"));
    QCOMPARE(t.Stored("OLDTECH_COST_TEN"), std::string("800"));
    QCOMPARE(t.PageText(), QStringLiteral("サイクルコスト型：Ｄ(Ⅰ)型"));
    QVERIFY(t.GroupShown());
    QCOMPARE(Find<QLineEdit>(t.form, "dspNEWTECH_COST_ONE")->text(), QStringLiteral("100"));
  }

  // Every way of closing applies the choice.
  void anotherTypeDropsTheCosts_data() {
    QTest::addColumn<QString>("way");
    QTest::newRow("button") << "button";
    QTest::newRow("close box") << "close box";
    QTest::newRow("Esc") << "Esc";
  }
  // Starts from type "8" with all eight costs set. Choosing rbA1 must store "1", empty every cost
  // and hide the cost group, whichever close path the data row picks.
  void anotherTypeDropsTheCosts() {
    QFETCH(QString, way);
    Typing t("8", true);
    QVERIFY(t.GroupShown());
    t.Open();
    Find<QRadioButton>(t.dialog, "rbA1")->click();
    if (way == QLatin1String("button")) {
      Find<QPushButton>(t.dialog, "btnClose")->click();
    } else if (way == QLatin1String("close box")) {
      t.dialog.close();
    } else {
      QTest::keyClick(&t.dialog, Qt::Key_Escape);
    }
    QVERIFY(!t.dialog.isVisible());
    QCOMPARE(t.Stored("COST_TYPE"), std::string("1"));
    QVERIFY(t.CostsEmpty());
    QVERIFY(!t.GroupShown());
    QCOMPARE(t.PageText(), QStringLiteral("損益分岐点型：Ａ(Ⅰ)型"));
  }

  void clearing_data() {
    QTest::addColumn<int>("answer");
    QTest::newRow("Yes") << int(kYes);
    QTest::newRow("No") << int(kNo);
  }
  // The answer is queued before the click so the question box returns it at once. The dialog stays
  // open either way. Yes empties the selection and the stored costs before closing, and No keeps
  // "7" and the first cost of 1.
  void clearing() {
    QFETCH(int, answer);
    Typing t("7", true);
    t.Open();
    t.s.Messages().Answer(MessageButton(answer));
    Find<QPushButton>(t.dialog, "btnClear")->click();
    QCOMPARE(t.s.Messages().Shown().back(),
             (Message{"Tessaline", "選択(入力)した内容をクリアしてもよろしいですか？", MessageIcon::Question,
                      kYes | kNo}));
    QVERIFY(t.dialog.isVisible());
    if (answer == kYes) {
      QCOMPARE(t.dialog.SelectedCode(), QString());
      QVERIFY(t.CostsEmpty());
      QCOMPARE(Find<QLineEdit>(t.form, "dspNEWTECH_COST_ONE")->text(), QString());
    } else {
      QCOMPARE(t.dialog.SelectedCode(), QStringLiteral("7"));
      QCOMPARE(t.Stored("NEWTECH_COST_ONE"), std::string("1"));
    }
    t.dialog.btnCloseClick();
    QCOMPARE(t.Stored("COST_TYPE"), answer == kYes ? std::string() : std::string("7"));
    QCOMPARE(t.PageText().isEmpty(), answer == kYes);
    QCOMPARE(t.GroupShown(), answer != kYes);
  }

  // "9" is outside the known codes, so the page label is empty and none of the kTypes entries is
  // highlighted.
  void unknownStoredType() {
    Typing t("9", false);
    QCOMPARE(t.PageText(), QString());
    t.Open();
    QCOMPARE(t.dialog.SelectedCode(), QString());
    for (int i = 0; i < TFrmCostType::kTypes; ++i) QVERIFY(!t.dialog.Highlighted(i));
  }

  // A cycle cost typed with thousands commas is stored without them; one
  // that is no number keeps the dialog open on it, whichever way it is
  // closed, and nothing of it is stored.
  void typedCycleCostIsStoredOrKeepsTheDialog_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<QString>("stored");
    QTest::newRow("thousands comma") << "1,500" << true << "1500";
    QTest::newRow("two commas") << "1,234,567.5" << true << "1234567.5";
    QTest::newRow("no number") << "12x" << false << "";
  }
  // One typed value is tried against both close paths. A number closes the dialog on the first
  // path and the loop breaks. Text that is not a number is checked on both paths: the dialog stays
  // open, focus returns to the field, and the message names the text.
  void typedCycleCostIsStoredOrKeepsTheDialog() {
    QFETCH(QString, typed);
    QFETCH(bool, closes);
    QFETCH(QString, stored);
    Typing t("7", false);
    t.Open();
    auto* cost = Find<QLineEdit>(t.dialog, "NEWTECH_COST_THREE");
    Type(cost, typed);
    // The unary plus turns each captureless lambda into a plain function pointer, so both share
    // one type in the initializer list.
    for (const auto close : {+[](TFrmCostType& d) { d.btnCloseClick(); },
                             +[](TFrmCostType& d) { QTest::keyClick(&d, Qt::Key_Escape); }}) {
      close(t.dialog);
      // Pending events are handled before the dialog's visibility and focus are checked.
      QApplication::processEvents();
      QCOMPARE(t.dialog.isVisible(), !closes);
      QCOMPARE(t.Stored("NEWTECH_COST_THREE"), stored.toStdString());
      if (closes) break;
      QCOMPARE(t.dialog.focusWidget(), static_cast<QWidget*>(cost));
      QCOMPARE(QString::fromStdString(t.s.Messages().Shown().back().text),
               QStringLiteral("'12x' は浮動小数点数ではありません"));
    }
    if (closes) QCOMPARE(Find<QLineEdit>(t.form, "dspNEWTECH_COST_THREE")->text(), stored);
  }

  void signAndExponentAreNotTyped() {
    Typing t("7", false);
    t.Open();
    auto* cost = Find<QLineEdit>(t.dialog, "NEWTECH_COST_FIVE");
    // The minus sign and the exponent letter are dropped as they are typed, leaving the digits 1
    // and 5, hence "15".
    Type(cost, QStringLiteral("-1e5"));
    QCOMPARE(cost->text(), QStringLiteral("15"));
  }
};

}  // namespace tessaline::test

// Creates the Qt application and runs every private slot above as a test, once per data row where
// a _data slot exists.
QTEST_MAIN(tessaline::test::CostTypeDialogTest)
#include "cost_type_dialog_test.moc"
