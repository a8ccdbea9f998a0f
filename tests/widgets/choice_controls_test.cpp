// Check boxes, option groups and lookup lists bound to fields: they show
// the field, write their value on the user's choice (starting the edit
// state once) and follow the cursor.
#include <QVBoxLayout>
#include <QtTest>

#include "tests/support/scripted_messages.h"
#include "tests/widgets/widget_fixture.h"
#include "widgets/db_check_box.h"
#include "widgets/db_lookup_combo_box.h"
#include "widgets/db_radio_group.h"

using namespace tessaline;
using store::Cursor;
using store::CursorEvent;
using store::CursorState;
using test::Field;
using test::ScriptedMessages;
using test::Stored;

namespace {

// Form builds one window whose three controls are all bound to the dossier cursor, while the
// lookup takes its list from a second cursor over the group table. afterEdits counts kAfterEdit
// events, so tests can see how many times an edit state was started.
struct Form {
  std::shared_ptr<store::Table> table = test::DossierTable();
  std::shared_ptr<store::Table> groups = test::GroupTable();
  Cursor cursor{table};
  Cursor groupList{groups};
  ScriptedMessages messages;
  QWidget window;
  // Members are initialised in declaration order, so messages and window exist before the controls
  // are created. The window is the controls' parent, so they are deleted with it.
  DBCheckBox* box = new DBCheckBox(messages, &window);
  DBRadioGroup* options = new DBRadioGroup(messages, &window);
  DBLookupComboBox* lookup = new DBLookupComboBox(messages, &window);
  int afterEdits = 0;

  Form() {
    auto* layout = new QVBoxLayout(&window);
    for (QWidget* w : std::initializer_list<QWidget*>{box, options, lookup}) layout->addWidget(w);
    box->setText(QStringLiteral("安全性"));
    box->bind(cursor, "KEYWD_SAFETY_YN");
    // The stored texts are "0", "1", "3", "4" and "5". Row 0's number 3 therefore matches the
    // third item (index 2). Row 1's empty field and row 2's 7.5 match no item and show -1.
    options->setItems({{"A", "0"}, {"B", "1"}, {"C", "3"}, {"D", "4"}, {"E", "5"}}, 2);
    options->bind(cursor, "RESULTS_MOC");  // a number field meets the stored texts
    // The list's keys come from CD and its texts from GRP_TITLE1, so row 0's code "2" finds the
    // group whose CD is 2.0.
    lookup->setListSource(groupList, "CD", "GRP_TITLE1");
    lookup->bind(cursor, "GRP_CODE1");
    cursor.subscribe(CursorEvent::kAfterEdit, [this](Cursor&) { ++afterEdits; });
    window.show();
  }
};

}  // namespace

class ChoiceControlsTest : public QObject {
  Q_OBJECT

 private slots:
  // Moving over the rows must only show values and never write. afterEdits stays 0 and the table
  // equals the snapshot taken before.
  void showTheFieldOfEachRow() {
    Form f;
    const auto rowsBefore = test::Rows(*f.table);
    // Binding names each control after its field when it has no name yet.
    QCOMPARE(f.box->objectName(), QStringLiteral("KEYWD_SAFETY_YN"));
    QCOMPARE(f.options->objectName(), QStringLiteral("RESULTS_MOC"));
    QCOMPARE(f.lookup->objectName(), QStringLiteral("GRP_CODE1"));
    // The two entries are the two rows of the group table.
    QCOMPARE(f.lookup->count(), 2);
    // row: check box, option index, lookup text ("2" and "1" meet the codes 2 and 1)
    const std::vector<std::tuple<bool, int, QString>> rows = {
        {true, 2, QStringLiteral("維持管理")}, {false, -1, QStringLiteral("建設")}, {false, -1, QString()}};
    for (std::size_t row = 0; row < rows.size(); ++row) {
      f.cursor.moveTo(static_cast<int>(row));
      QCOMPARE(f.box->isChecked(), std::get<0>(rows[row]));
      QCOMPARE(f.options->itemIndex(), std::get<1>(rows[row]));
      QCOMPARE(f.lookup->currentText(), std::get<2>(rows[row]));
    }
    QCOMPARE(f.afterEdits, 0);
    QVERIFY(test::Rows(*f.table) == rowsBefore);
  }

  // Four user actions each write to the cursor before post. editingOnClick records editing()
  // inside each user signal, and every entry is true. afterEdits is 1, so the edit state started
  // only once for the four writes.
  void theUsersChoicesAreWrittenAtOnce() {
    Form f;
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    std::vector<bool> editingOnClick;
    connect(f.box, &QCheckBox::clicked, [&] { editingOnClick.push_back(f.box->editing()); });
    connect(f.options, &DBRadioGroup::clicked, [&] { editingOnClick.push_back(f.options->editing()); });
    connect(f.lookup, &DBLookupComboBox::picked, [&] { editingOnClick.push_back(f.lookup->editing()); });

    // Row 0 holds "1", so this click unchecks the box and writes "0".
    QTest::mouseClick(f.box, Qt::LeftButton, {}, QPoint(8, f.box->height() / 2));  // on the box
    QCOMPARE(f.cursor.fieldText("KEYWD_SAFETY_YN"), "0");
    f.box->setFocus();
    QTest::keyClick(f.box, Qt::Key_Space);
    QCOMPARE(f.cursor.fieldText("KEYWD_SAFETY_YN"), "1");
    // Button 4 is the fifth item, whose stored text is "5".
    QTest::mouseClick(f.options->button(4), Qt::LeftButton);
    QCOMPARE(f.cursor.fieldText("RESULTS_MOC"), "5");
    f.lookup->setFocus();
    // Up moves from the current item to the one before it, and that item's code 1 is written as
    // the text "1".
    QTest::keyClick(f.lookup, Qt::Key_Up);
    QCOMPARE(f.cursor.fieldText("GRP_CODE1"), "1");
    QCOMPARE(f.lookup->currentText(), QStringLiteral("建設"));
    QCOMPARE(f.afterEdits, 1);
    QCOMPARE(editingOnClick, (std::vector<bool>{true, true, true, true}));
    // Post moves the pending values into the table. Stored reads row 0 in table order.
    f.cursor.post();
    QCOMPARE(Stored(*f.table, 0, "KEYWD_SAFETY_YN"), "1");
    QCOMPARE(Stored(*f.table, 0, "RESULTS_MOC"), "5");
    QCOMPARE(Stored(*f.table, 0, "GRP_CODE1"), "1");
  }

  // Changing the checked value re-evaluates the box at once. The empty unchecked value makes the
  // second click write null rather than an empty text.
  void checkedAndUncheckedValuesAreTheBoxs() {
    Form f;
    f.box->setValueChecked("Y");
    f.box->setValueUnchecked("");
    QVERIFY(!f.box->isChecked());  // "1" is not "Y"
    f.box->click();
    QCOMPARE(f.cursor.fieldText("KEYWD_SAFETY_YN"), "Y");
    f.box->click();
    QVERIFY(f.cursor.value("KEYWD_SAFETY_YN").isNull());
  }

  void setItemIndexWritesAndANullKeyEmptiesTheLookup() {
    Form f;
    f.options->setItemIndex(1);
    QCOMPARE(f.cursor.fieldText("RESULTS_MOC"), "1");
    // With Delete as the null key, the key clears both the field and the list's selection.
    f.lookup->setNullValueKey(Qt::Key_Delete);
    QTest::keyClick(f.lookup, Qt::Key_Delete);
    QVERIFY(f.cursor.value("GRP_CODE1").isNull());
    QCOMPARE(f.lookup->currentIndex(), -1);
    // Both writes share one edit state. Cancel then drops them, so both controls show the row's
    // stored values again.
    QCOMPARE(f.afterEdits, 1);
    f.cursor.cancel();
    QCOMPARE(f.options->itemIndex(), 2);
    QCOMPARE(f.lookup->currentText(), QStringLiteral("維持管理"));
  }

  // Rows posted through the list's cursor reach the lookup without a reload. A filter on that
  // cursor takes effect only after reloadList, and then code 2 is no longer in the list.
  void theListFollowsItsCodeTable() {
    Form f;
    f.groupList.insert();
    // CD is a float field, and the title is stored as CP932 bytes like the fixture's rows.
    f.groupList.setValue("CD", 3.0);
    f.groupList.setValue("GRP_TITLE1", test::Sjis("その他"));
    f.groupList.post();
    QCOMPARE(f.lookup->count(), 3);
    QCOMPARE(f.lookup->currentText(), QStringLiteral("維持管理"));  // the field's item stays shown
    f.groupList.setFilter("CD = 1");
    f.lookup->reloadList();
    QCOMPARE(f.lookup->count(), 1);
    QCOMPARE(f.lookup->currentIndex(), -1);
  }
};

QTEST_MAIN(ChoiceControlsTest)
#include "choice_controls_test.moc"
