// The contact dialog: where a stored contact goes in the list (read back
// from the table file), the post code in two parts, its check, its key
// filters and the flag that lets unbound changes mark the row.

#include <algorithm>

#include <QComboBox>
#include <QTest>

#include "store/table.h"
#include "tests/dialogs/dialogs_fixture.h"

namespace tessaline::test {

namespace {

// The table that holds the contacts of every dossier.
constexpr const char* kContacts = "NT_TBL_COMPANY";

// Gives the four rows companies "c1" to "c4" at positions 1 to 4, stored as numbers, so the list
// starts as c1:1 … c4:4.
void FillContact(store::Cursor& rows, int n) {
  rows.setValue("SALES_COMPANY_OTHER", store::Value("c" + std::to_string(n)));
  rows.setValue("SALES_ORDER_OTHER", store::Value(double(n)));
}

}  // namespace

class ContactsTest : public QObject {
  Q_OBJECT

  std::unique_ptr<DialogsOnStore> s_;

  TSALES_COMPANY_OTHER_Frm& Dialog() { return *s_->company; }

  // "company:position" of the open dossier's contacts in the table file, in list order.
  QStringList ListInFile() {
    // Opens the saved table file rather than the cursor, so the result shows what the OK click
    // wrote to disk.
    auto table = store::Table::Open(kContacts, s_->File(kContacts));
    std::vector<std::pair<double, QString>> rows;
    const int regNo = table->fieldIndex("REG_NO");
    const int company = table->fieldIndex("SALES_COMPANY_OTHER");
    const int position = table->fieldIndex("SALES_ORDER_OTHER");
    for (const store::RowId id : table->rowIds()) {
      const store::Row& row = table->row(id);
      // The generated store holds several dossiers. Rows of other dossiers are skipped by
      // comparing REG_NO with the open one.
      if (store::FieldText(row[static_cast<std::size_t>(regNo)]) != s_->RegNo()) continue;
      double at = 0;
      // A position that is not a number leaves at at 0, so such a row sorts first.
      row[static_cast<std::size_t>(position)].asNumber(at);
      rows.emplace_back(at, QString::fromStdString(store::FieldText(row[static_cast<std::size_t>(company)])) +
                                QStringLiteral(":") +
                                QString::fromStdString(store::FieldText(row[static_cast<std::size_t>(position)])));
    }
    // Pairs sort by position first and by text only on equal positions.
    std::sort(rows.begin(), rows.end());
    QStringList list;
    for (const auto& row : rows) list << row.second;
    return list;
  }

  // Fills every field the check asks for.
  void FillRequired(const QString& company) {
    // The two post code parts "100" and "0001" are joined by the OK click into "〒100-0001", as the
    // tests check afterwards.
    TSALES_COMPANY_OTHER_Frm& d = Dialog();
    for (const auto& [name, text] :
         {std::pair{"SALES_COMPANY_OTHER", company}, std::pair{"SALES_SECTION_OTHER", QStringLiteral("部")},
          std::pair{"SALES_STUFF_OTHER", QStringLiteral("人")}, std::pair{"SALES_POST_CODE_OTHER1", QStringLiteral("100")},
          std::pair{"SALES_POST_CODE_OTHER2", QStringLiteral("0001")},
          std::pair{"SALES_ADDRESS_OTHER", QStringLiteral("東京都")},
          std::pair{"SALES_TEL_NO_OTHER", QStringLiteral("03-1234-5678")},
          std::pair{"SALES_FAX_NO_OTHER", QStringLiteral("03-1234-5679")}})
      Type(Find<QLineEdit>(d, name), text);
  }

  // Picks the position as the user does: the list dropped down, an item chosen.
  void ChoosePlace(const QString& target, const QString& side) {
    // The first list holds the position number and the second holds the side, "前" for before it or
    // "後" for after it.
    auto* first = Find<QComboBox>(Dialog(), "SALES_ORDER_INFO1");
    first->setFocus(Qt::TabFocusReason);
    first->showPopup();
    first->setCurrentIndex(first->findText(target));
    first->hidePopup();
    auto* second = Find<QComboBox>(Dialog(), "SALES_ORDER_INFO2");
    second->setFocus(Qt::TabFocusReason);
    second->setCurrentIndex(second->findText(side));
    // Only the side list gets activated by hand. That is the signal the dialog handles as a user's
    // choice.
    emit second->activated(second->currentIndex());
  }

  // QVERIFY in this helper returns from Ok only on failure. The calling test then goes on.
  void Ok() {
    s_->messages.Answer(kYes);
    Dialog().BtnOkClick();
    QVERIFY(!Dialog().isVisible());
    QCOMPARE(s_->FileDump(kContacts), s_->MemoryDump(kContacts));
  }

 private slots:
  void init() {
    s_ = std::make_unique<DialogsOnStore>();
    // Every test starts with the four contacts of FillContact in the open dossier.
    s_->SetRows(kContacts, 4, FillContact);
  }
  void cleanup() { s_.reset(); }

  void aNewContactGoesWhereItIsPut_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("side");
    QTest::addColumn<QStringList>("expected");
    // Placing the new contact before 2 gives it position 2 and moves c2 to c4 down one each. After
    // 4, or with no place chosen, it becomes position 5.
    QTest::newRow("before 2") << "2" << "前" << QStringList{"c1:1", "new:2", "c2:3", "c3:4", "c4:5"};
    QTest::newRow("before 1: first") << "1" << "前" << QStringList{"new:1", "c1:2", "c2:3", "c3:4", "c4:5"};
    QTest::newRow("after 4: last") << "4" << "後" << QStringList{"c1:1", "c2:2", "c3:3", "c4:4", "new:5"};
    QTest::newRow("nothing chosen: last") << "" << "" << QStringList{"c1:1", "c2:2", "c3:3", "c4:4", "new:5"};
  }
  void aNewContactGoesWhereItIsPut() {
    QFETCH(QString, target);
    QFETCH(QString, side);
    QFETCH(QStringList, expected);
    Dialog().AddRecord();
    FillRequired(QStringLiteral("new"));
    ChoosePlace(target, side);
    Ok();
    QCOMPARE(ListInFile(), expected);
    // After saving, the cursor rests on the added row, not on its neighbours.
    QCOMPARE(Dialog().Cursor().fieldText("SALES_COMPANY_OTHER"), std::string("new"));  // shown selected
    QCOMPARE(Dialog().Cursor().fieldText("SALES_POST_CODE_OTHER"), Sjis(QStringLiteral("〒100-0001")));
  }

  // Restoring the minimised dialog shows it again without filling the
  // unbound controls anew: what was typed there is stored.
  void typedPostCodeAndPlaceSurviveMinimising() {
    // Row index 2 is c3 at position 3, which is then moved before position 1.
    Dialog().Cursor().moveTo(2);
    Dialog().EditRecord();
    FillRequired(QStringLiteral("c3"));
    ChoosePlace(QStringLiteral("1"), QStringLiteral("前"));
    Dialog().showMinimized();
    Settle();
    Dialog().showNormal();
    Settle();
    QCOMPARE(Find<QLineEdit>(Dialog(), "SALES_POST_CODE_OTHER1")->text(), QStringLiteral("100"));
    QCOMPARE(Find<QComboBox>(Dialog(), "SALES_ORDER_INFO1")->currentText(), QStringLiteral("1"));
    Ok();
    // Moving c3 to the front renumbers the rest without gaps: c1:2, c2:3, c4:4.
    QCOMPARE(ListInFile(), (QStringList{"c3:1", "c1:2", "c2:3", "c4:4"}));
    QCOMPARE(Dialog().Cursor().fieldText("SALES_POST_CODE_OTHER"), Sjis(QStringLiteral("〒100-0001")));
  }

  void aStoredContactKeepsItsPlaceWhenOnlyTheAddressChanges() {
    Dialog().Cursor().moveTo(2);
    Dialog().EditRecord();
    // An opened contact shows its own position with the side "前", so saving it unchanged leaves
    // the order as it was.
    QCOMPARE(Find<QComboBox>(Dialog(), "SALES_ORDER_INFO1")->currentText(), QStringLiteral("3"));
    QCOMPARE(Find<QComboBox>(Dialog(), "SALES_ORDER_INFO2")->currentText(), QStringLiteral("前"));
    FillRequired(QStringLiteral("c3"));
    Type(Find<QLineEdit>(Dialog(), "SALES_ADDRESS_OTHER"), QStringLiteral("大阪府"));
    Ok();
    QCOMPARE(ListInFile(), (QStringList{"c1:1", "c2:2", "c3:3", "c4:4"}));
  }

  void aPositionLeftByADeletionIsShownUntilTheNextSave_data() {
    QTest::addColumn<QString>("side");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("after: to the top") << "後" << QStringList{"c4:1", "c1:2", "c2:3"};
    QTest::newRow("before: stays last") << "前" << QStringList{"c1:1", "c2:2", "c4:3"};
  }
  void aPositionLeftByADeletionIsShownUntilTheNextSave() {
    QFETCH(QString, side);
    QFETCH(QStringList, expected);
    Dialog().Cursor().moveTo(2);
    s_->messages.Answer(kYes);
    // Deleting c3 leaves positions 1, 2 and 4 in the file. Index 2 is then c4, whose stored
    // position 4 is shown.
    Dialog().DeleteRecord();
    Dialog().Cursor().moveTo(2);
    Dialog().EditRecord();
    auto* target = Find<QComboBox>(Dialog(), "SALES_ORDER_INFO1");
    QCOMPARE(target->currentText(), QStringLiteral("4"));  // not among the items 1 … 3
    QCOMPARE(target->count(), 4);
    FillRequired(QStringLiteral("c4"));
    auto* before = Find<QComboBox>(Dialog(), "SALES_ORDER_INFO2");
    before->setCurrentIndex(before->findText(side));
    emit before->activated(before->currentIndex());
    Ok();
    // Either side renumbers the three remaining rows to positions 1 to 3.
    QCOMPARE(ListInFile(), expected);
  }

  void thePostCodeOpensInTwoParts_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    // Only the exact form of mark, three digits, dash and four digits splits. A missing mark or
    // dash leaves both parts empty.
    QTest::newRow("split") << "〒123-4567" << "123" << "4567";
    QTest::newRow("no mark") << "123-4567" << "" << "";
    QTest::newRow("no dash") << "〒1234567" << "" << "";
  }
  void thePostCodeOpensInTwoParts() {
    QFETCH(QString, stored);
    QFETCH(QString, first);
    QFETCH(QString, second);
    // The stored text is written through the data module cursor before the dialog opens.
    store::Cursor& rows = s_->dm().cursor(kContacts);
    rows.setValue("SALES_POST_CODE_OTHER", store::Value(Sjis(stored)));
    rows.post();
    Dialog().EditRecord();
    QCOMPARE(Find<QLineEdit>(Dialog(), "SALES_POST_CODE_OTHER1")->text(), first);
    QCOMPARE(Find<QLineEdit>(Dialog(), "SALES_POST_CODE_OTHER2")->text(), second);
    // Opening marks nothing: OK closes without a question.
    Dialog().BtnOkClick();
    // No question is asked, so the rows are never answered and the message list stays empty.
    QVERIFY(s_->messages.Shown().empty());
  }

  void companyCheck_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("icon");
    const int info = int(MessageIcon::Information);
    const int error = int(MessageIcon::Error);
    // Each row spoils one field after FillRequired. A missing value gets the information icon and
    // a wrong post code form gets the error icon, e.g. "12" is too short and "12a" holds a letter.
    QTest::newRow("company") << "SALES_COMPANY_OTHER" << "" << "会社を入力してください。" << info;
    QTest::newRow("person") << "SALES_STUFF_OTHER" << "" << "担当者を入力してください。" << info;
    QTest::newRow("second part") << "SALES_POST_CODE_OTHER2" << "" << "郵便番号を入力してください。" << info;
    QTest::newRow("two digits") << "SALES_POST_CODE_OTHER1" << "12"
                                << "郵便番号の書式が誤っています。\r\n半角で３桁の整数を入力してください。" << error;
    QTest::newRow("pasted letter") << "SALES_POST_CODE_OTHER2" << "12a"
                                   << "郵便番号の書式が誤っています。\r\n半角で４桁の整数を入力してください。" << error;
    QTest::newRow("fax") << "SALES_FAX_NO_OTHER" << "" << "FAXを入力してください。" << info;
  }
  void companyCheck() {
    QFETCH(QString, control);
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(int, icon);
    Dialog().AddRecord();
    FillRequired(QStringLiteral("new"));
    // Type inserts the text directly, so the key filter that would drop a letter never sees it.
    Type(Find<QLineEdit>(Dialog(), qPrintable(control)), text);  // as pasted: no filter
    s_->messages.Answer(kYes);
    Dialog().BtnOkClick();
    QCOMPARE(s_->messages.Shown().back(), (Message{"Tessaline", message.toStdString(), MessageIcon(icon), kOk}));
    QVERIFY(Dialog().isVisible());
    QCOMPARE(Dialog().focusWidget(), Find<QWidget>(Dialog(), qPrintable(control)));
    Dialog().BtnCancelClick();
    // Cancel discards the added row, so the four stored contacts remain.
    QCOMPARE(Dialog().Cursor().rowCount(), 4);
  }

  void keyFiltersAndPostCodesMarkTheRow() {
    Dialog().EditRecord();
    QVERIFY(QTest::qWaitForWindowActive(&Dialog()));
    auto* tel = Find<QLineEdit>(Dialog(), "SALES_TEL_NO_OTHER");
    tel->setFocus();
    tel->clear();
    // The phone filter drops letters and keeps digits, brackets, plus and dash.
    QTest::keyClicks(tel, "a(03)+1-2x");
    QCOMPARE(tel->text(), QStringLiteral("(03)+1-2"));
    Dialog().BtnCancelClick();

    Dialog().EditRecord();
    QVERIFY(QTest::qWaitForWindowActive(&Dialog()));
    auto* first = Find<QLineEdit>(Dialog(), "SALES_POST_CODE_OTHER1");
    first->setFocus(Qt::TabFocusReason);
    Settle();
    // Entering a post code edit sets the flag that lets changes to unbound controls mark the row
    // as edited.
    QVERIFY(Dialog().UnboundEditing());
    // The letter is dropped and the length is held at three, so "1a234" leaves "123".
    QTest::keyClicks(first, "1a234");
    QCOMPARE(first->text(), QStringLiteral("123"));
    QCOMPARE(Dialog().Cursor().state(), store::CursorState::kEdit);
    Find<QWidget>(Dialog(), "SALES_ADDRESS_OTHER")->setFocus(Qt::TabFocusReason);
    Settle();
    // Leaving the post code edit clears the flag again.
    QVERIFY(!Dialog().UnboundEditing());
    Dialog().BtnCancelClick();
  }
};

}  // namespace tessaline::test

QTEST_MAIN(tessaline::test::ContactsTest)
#include "contacts_test.moc"
