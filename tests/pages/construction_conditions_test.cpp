// The construction conditions on real widgets, built from a small
// definition file: which slots show, what their answers store, the
// definition file's own rules and its failures.

#include <fstream>

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QRadioButton>
#include <QTest>

#include "common/cp932_codec.h"
#include "pages/construction_conditions.h"
#include "tests/pages/pages_fixture.h"
#include "store/value_ops.h"
#include "widgets/db_edit.h"

namespace tessaline::test {

using pages::ConstructionConditions;

namespace {

// Builds the construction-condition slots from a definitions file in the fixture's folder, and
// checks which panels and controls show, what the six slot views store on save, and what a rebuild
// keeps. init writes kDefinitions as CP932 before each test, so a test may overwrite or delete the
// file without affecting the next. Each line is TAB-separated: a code, a slot number, a slot type
// letter, a caption and, for some types, choices split by "/" or a unit. Code 1000004 gives an M
// slot with no choices, for the failure test.
constexpr const char* kDefinitions =
    "1000001\t1\tM\t構造物\t橋梁/擁壁/函渠/覆工\r\n"
    "2000000\t1\tT\tother code\r\n"
    "1000001\t2\tS\t騒音\t不使用/規制区域外/規制区域内\r\n"
    "1000002\t1\tN\t施工量50%\tm\r\n"
    "1000002\t2\tR\tA+B\tmm\t\r\n"
    "1000002\t3\tT\t留意点\r\n"
    "1000003\t1\tN\t施工量\r\n"
    "1000004\t1\tM\t壊れ\r\n";

}  // namespace

class ConstructionConditionsTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<PagesOnStore> store_;
  ConstructionConditions& conditions() { return store_->pages->Conditions(); }
  template <class T>
  T& C(const QString& name) {
    return *store_->Control<T>(name.toLatin1().constData());
  }
  // isVisibleTo the window instead of isVisible, so the answer holds whether or not the window is
  // on screen.
  bool Shown(const QString& name) { return C<QWidget>(name).isVisibleTo(C<QWidget>(name).window()); }
  store::Cursor& View(int k) { return conditions().View(k); }
  std::string Text(int k, const char* field) { return View(k).fieldText(field); }
  void WriteDefinitions(const std::string& utf8) {
    std::ofstream(store_->dm().folder().ConditionDefinitions(), std::ios::binary) << Utf8ToCp932(utf8).bytes;
  }
  // The newest message the fixture recorded.
  QString LastMessage() { return QString::fromStdString(store_->messages.Shown().back().text); }

 private slots:
  void init() {
    store_ = std::make_unique<PagesOnStore>();
    WriteDefinitions(kDefinitions);
    store_->form.postEnabled = false;
  }
  void cleanup() { store_.reset(); }

  void choicesAndOptionsAreStoredOnSave() {
    // Slots 3 to 6 get rows here, so the build can be seen to drop the rows of slots that 1000001
    // does not define.
    for (int k = 1; k <= 6; ++k) View(k).edit();  // rows of every slot, as an earlier build left them
    for (int k = 1; k <= 6; ++k) View(k).post();
    conditions().BuildConditions("1000001");
    QVERIFY(Shown("plCNST_M1") && Shown("plCNST_S2") && !Shown("plCNST_T3") && !Shown("lblNoCnst"));
    QCOMPARE(C<QLabel>("Label_M1").text(), QStringLiteral("構造物"));
    // Slot 1 has four choices, so CheckBox1 to CheckBox4 show and CheckBox5 stays hidden.
    QVERIFY(Shown("CheckBox4") && !Shown("CheckBox5"));
    // The second and third options of slot 2 land on RadioButton3 and RadioButton4.
    QCOMPARE(C<QRadioButton>("RadioButton3").text(), QStringLiteral("規制区域外"));
    QCOMPARE(C<QRadioButton>("RadioButton4").text(), QStringLiteral("規制区域内"));
    for (int k = 3; k <= 6; ++k) QVERIFY2(View(k).isEmpty(), "slots beyond the definitions lose their rows");
    QCOMPARE(conditions().OptionValue(2), std::string());

    for (const char* box : {"CheckBox1", "CheckBox3"}) QTest::mouseClick(&C<QCheckBox>(box), Qt::LeftButton);
    QVERIFY2(View(1).state() == store::CursorState::kEdit, "a tick puts its row into edit state");
    conditions().CdsChangeConstMode(View(2));  // an arrow key on the options, none chosen
    conditions().SaveDossier();
    // Worked: ticks on boxes 1 and 3 of four give 1010000, starting with 1 for each ticked box and
    // 0 for each unticked one.
    QCOMPARE(Text(1, "TXT"), std::string("1010000"));
    QCOMPARE(Text(1, "TYPE"), std::string("M"));
    QCOMPARE(Text(1, "NAME"), Utf8ToCp932("構造物").bytes);
    // With no option chosen, TXT stays empty even after the arrow-key path ran.
    QCOMPARE(Text(2, "TXT"), std::string());

    QTest::mouseClick(&C<QRadioButton>("RadioButton4"), Qt::LeftButton, {}, QPoint(6, 9));  // on the button itself
    conditions().SaveDossier();
    QCOMPARE(Text(2, "TXT"), std::string("1"));

    // Built again, the stored answers are shown.
    conditions().BuildConditions("1000001");
    // Rebuilding from the stored rows restores the ticks.
    QVERIFY(C<QCheckBox>("CheckBox1").isChecked() && !C<QCheckBox>("CheckBox2").isChecked());
    QVERIFY(C<QRadioButton>("RadioButton4").isChecked());
  }

  void numbersUnitsAndTheFilesSpelling() {
    conditions().BuildConditions("1000002");
    // The file's half-width % shows as the full-width form.
    QCOMPARE(C<QLabel>("Label_N11").text(), QStringLiteral("施工量50％"));
    QVERIFY(Shown("Label_N12"));
    QCOMPARE(C<QLabel>("Label_N12").text(), QStringLiteral("m"));
    // The + of the caption shows as a space.
    QCOMPARE(C<QLabel>("Label_R21").text(), QStringLiteral("A B"));
    QCOMPARE(C<QLabel>("Label_R22").text(), QStringLiteral("mm"));  // a final TAB adds no field
    QVERIFY(Shown("plCNST_T3"));
    // The unit is stored when the slot is built, before any save.
    QCOMPARE(Text(1, "F_UNIT"), std::string("m"));

    C<DBEdit>("DBEdit_N1").setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    C<DBEdit>("DBEdit_N1").selectAll();
    QTest::keyClicks(&C<DBEdit>("DBEdit_N1"), QStringLiteral("-12.345"));
    C<DBEdit>("DBEdit_R21").setFocus(Qt::TabFocusReason);  // leaving rounds the value; "-" never got in
    QApplication::processEvents();
    QCOMPARE(C<DBEdit>("DBEdit_N1").text(), QStringLiteral("12.35"));
    conditions().SaveDossier();
    // The stored value matches the rounded text, so the edit's rounding reaches the store.
    QCOMPARE(store::FieldText(View(1).value("MIN_VAL")), std::string("12.35"));

    // The same slot without a unit hides the unit shown before.
    conditions().BuildConditions("1000003");
    QVERIFY(Shown("plCNST_N1") && !Shown("Label_N12"));
    // 1000003 defines only slot 1, so the views of the other slots are emptied.
    QVERIFY(View(2).isEmpty() && View(3).isEmpty());

    // A code the file does not hold shows lblNoCnst and empties all six views.
    conditions().BuildConditions("9999999");
    QVERIFY(Shown("lblNoCnst") && !Shown("plCNST_N1"));
    for (int k = 1; k <= 6; ++k) QVERIFY(View(k).isEmpty());
  }

  void buildingLeavesTheSaveStateAsItWas() {
    // Both starting states, each built twice, so a rebuild with the same code is covered too.
    for (const bool before : {false, true}) {
      store_->form.postEnabled = before;
      conditions().BuildConditions("1000002");
      conditions().BuildConditions("1000002");
      QCOMPARE(store_->form.postEnabled, before);
    }
  }

  void brokenDefinitionsAreToldAndStopTheBuild() {
    conditions().BuildConditions("1000004");
    // The broken M line ends the build with the list-index message.
    QCOMPARE(LastMessage(), QStringLiteral("リストのインデックスが範囲を超えています (4)"));
    std::filesystem::remove(store_->dm().folder().ConditionDefinitions());
    conditions().BuildConditions("1000001");
    QCOMPARE(LastMessage(), QStringLiteral("ファイルが見つかりません"));
    // After a failed build neither the slot panel nor the no-conditions label shows.
    QVERIFY(!Shown("plCNST_M1") && !Shown("lblNoCnst"));
  }

  void theSummaryPageRebuildsOnlyForAnotherCode() {
    conditions().PageControl2Enter("1000001");
    QVERIFY(Shown("plCNST_M1"));
    QTest::mouseClick(&C<QCheckBox>("CheckBox2"), Qt::LeftButton);
    // Leaving and coming back with the same code keeps the unsaved tick on CheckBox2.
    conditions().PageControl2Exit("1000001");
    conditions().PageControl2Enter("1000001");
    QVERIFY2(C<QCheckBox>("CheckBox2").isChecked(), "the same code keeps the page as it was");
    // After EditDossier the next enter rebuilds, even for the same code.
    conditions().EditDossier();  // another dossier of the same code
    conditions().PageControl2Enter("1000001");
    QVERIFY2(!C<QCheckBox>("CheckBox2").isChecked(), "another dossier shows its own answers");
  }
};

}  // namespace tessaline::test

// Runs this test class as the program's main.
QTEST_MAIN(tessaline::test::ConstructionConditionsTest)
#include "construction_conditions_test.moc"
