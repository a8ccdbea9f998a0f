// The two construction-record dialogs: their checks, the date edits, the
// lookup lists and the office list of a bureau.

#include <fstream>

#include <QComboBox>
#include <QTest>

#include "tests/dialogs/dialogs_fixture.h"
#include "widgets/db_lookup_combo_box.h"

namespace tessaline::test {

namespace {

// Fills each row that SetRows creates while the cursor is in insert state. The row number is
// ignored, so both rows get the same values. Name and office are stored as CP932 bytes through
// Sjis. Bureau code "011" is the one whose office list aBureauListsItsOffices expects to be codes
// 1100 to 1199.
void FillMoc(store::Cursor& rows, int) {
  rows.setValue("PJT_NAME", store::Value(Sjis(QStringLiteral("工事"))));
  rows.setValue("PJT_TYPE_CODE", store::Value("5"));
  rows.setValue("CLIENT_MOC_CODE", store::Value("011"));
  rows.setValue("CLIENT_MOC_OFFICE", store::Value(Sjis(QStringLiteral("自由な事務所名"))));
}

// The offices of the shipped code table whose code lies in [low, high).
QStringList ShippedOffices(int low, int high) {
  // Reads the shipped table file from the source tree itself, not the copy in the store, so the
  // expected list does not depend on the dialog.
  std::ifstream in(std::string(TESSALINE_SOURCE_DIR) + "/data/tables/NT_STBL_HAC_SAI.tsv");
  std::string line;
  // The first line holds the column names and is skipped.
  std::getline(in, line);  // header
  QStringList offices;
  while (std::getline(in, line)) {
    const QString text = QString::fromStdString(line).trimmed();
    // The code is the first tab-separated column. A line whose first column is not a number yields
    // 0 from toInt, so it counts as code 0.
    const int code = text.section(QLatin1Char('\t'), 0, 0).toInt();
    // The range is half-open, e.g. (1100, 1200) takes codes 1100 to 1199. The office text is
    // everything from the second column to the end of the line.
    if (code >= low && code < high) offices << text.section(QLatin1Char('\t'), 1);
  }
  return offices;
}

// Keeps the items in list order, so a comparison with ShippedOffices checks the order as well as
// the contents.
QStringList Items(const QComboBox* box) {
  QStringList items;
  for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
  return items;
}

// A missing text fails the test and leaves Pick early through QVERIFY2. The calling test goes on
// with the list unchanged.
void Pick(DBLookupComboBox* box, const QString& text) {
  const int index = box->findText(text);
  QVERIFY2(index >= 0, qPrintable(text));
  box->setCurrentIndex(index);
  // setCurrentIndex alone does not emit activated, which Qt sends only for a user's choice.
  // Emitting it by hand makes the dialog react as to a pick.
  emit box->activated(index);
}

}  // namespace

// init and cleanup build a fresh temporary folder, store and set of dialogs for every test
// function and every data row.
class ConstructionRecordsTest : public QObject {
  Q_OBJECT

  std::unique_ptr<DialogsOnStore> s_;

  // Leaves two MOC rows, both filled by FillMoc, and opens the dialog on the first, where SetRows
  // leaves the cursor.
  TFrmMocRec& EditMoc() {
    s_->SetRows("PL_TBL_PROJECT_MOC", 2, FillMoc);
    s_->moc->EditRecord();
    if (!QTest::qWaitForWindowActive(s_->moc.get())) qWarning("dialog not active");
    return *s_->moc;
  }

 private slots:
  void init() { s_ = std::make_unique<DialogsOnStore>(); }
  void cleanup() { s_.reset(); }

  void checkMocDates_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("message");  // empty: the check passes
    QTest::addColumn<QString>("focus");
    // Equal start and end dates pass. "2005/4/1" is eight characters, so it fails the format check
    // before any date check. A single date without its partner passes.
    QTest::newRow("equal dates") << "2005/04/01" << "2005/04/01" << "" << "";
    QTest::newRow("reversed") << "2005/04/02" << "2005/04/01" << "施工期間：入力に矛盾があります。"
                              << "PJT_START_DATE";
    QTest::newRow("month 13") << "2005/13/01" << "" << "施工開始年月日：書式が誤っています" << "PJT_START_DATE";
    QTest::newRow("end not ten characters") << "" << "2005/4/1" << "施工終了年月日：書式が誤っています"
                                            << "PJT_END_DATE";
    QTest::newRow("start only") << "2005/04/02" << "" << "" << "";
    QTest::newRow("end only") << "" << "1999/12/31" << "" << "";
  }
  void checkMocDates() {
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    TFrmMocRec& moc = EditMoc();
    // The edit under test is typed last and keeps the focus, so its text is
    // checked as typed (leaving it would convert an accepted date first).
    auto* startEdit = Find<QLineEdit>(moc, "PJT_START_DATE");
    auto* endEdit = Find<QLineEdit>(moc, "PJT_END_DATE");
    // The edit named in focus is typed last, so it holds the focus when OK is clicked. For rows
    // with no focus the end is typed first.
    if (focus == QLatin1String("PJT_END_DATE")) {
      Type(startEdit, start);
      Type(endEdit, end);
    } else {
      Type(endEdit, end);
      Type(startEdit, start);
    }
    // Scripts the answer Yes for the question the OK click may ask before saving.
    s_->messages.Answer(kYes);
    moc.BtnOkClick();
    if (message.isEmpty()) {
      QVERIFY(!moc.isVisible());
      // The file matching memory shows that the OK click also wrote the table file.
      QCOMPARE(s_->FileDump("PL_TBL_PROJECT_MOC"), s_->MemoryDump("PL_TBL_PROJECT_MOC"));
      // The stored start date, read back from CP932, must equal the text as typed. With no start
      // date both sides are empty.
      QCOMPARE(QString::fromStdString(Cp932ToUtf8(moc.Cursor().fieldText("PJT_START_DATE"))), start);
      return;
    }
    QCOMPARE(s_->messages.Shown().back(),
             (Message{"Tessaline", message.toStdString(), MessageIcon::Information, kOk}));
    QVERIFY(moc.isVisible());
    // A refused check keeps the row in edit state, so Cancel can still discard it.
    QCOMPARE(moc.Cursor().state(), store::CursorState::kEdit);
    QCOMPARE(moc.focusWidget(), Find<QWidget>(moc, qPrintable(focus)));
    moc.BtnCancelClick();
  }

  void checkMocNeedsNameTypeAndBureauInThatOrder() {
    TFrmMocRec& moc = EditMoc();
    // Empties the name and clears both lookup lists, so all three required values are missing at
    // once.
    Type(Find<QLineEdit>(moc, "PJT_NAME"), QString());
    for (const char* list : {"DBLookupComboBox1", "DBLookupComboBox2"})
      QTest::keyClick(Find<QWidget>(moc, list), Qt::Key_Delete);
    const char* expected[][2] = {{"工事名を入力してください", "PJT_NAME"},
                                 {"事業種類を選択してください", "DBLookupComboBox1"},
                                 {"地建名を選択してください", "DBLookupComboBox2"}};
    // Each OK click must report only the first missing value, in order name, type, bureau. After
    // each report the value just named is filled so that the next click reaches the next check.
    // The bureau is never filled, so the loop ends on its message.
    for (const auto& [message, control] : expected) {
      s_->messages.Answer(kYes);
      moc.BtnOkClick();
      QCOMPARE(s_->messages.Shown().back().text, std::string(message));
      QCOMPARE(moc.focusWidget(), Find<QWidget>(moc, control));
      if (std::string_view(control) == "PJT_NAME") Type(Find<QLineEdit>(moc, "PJT_NAME"), QStringLiteral("工事"));
      if (std::string_view(control) == "DBLookupComboBox1")
        Pick(Find<DBLookupComboBox>(moc, "DBLookupComboBox1"), QStringLiteral("一般工事"));
    }
    moc.BtnCancelClick();
  }

  void checkPrvLooksAtTheNameAndDatesOnly() {
    // One private row with no fill function, so its name starts empty.
    s_->SetRows("PL_TBL_PROJECT_PRIVATE", 1);
    TFrmPrvRec& prv = *s_->prv;
    prv.EditRecord();
    Type(Find<QLineEdit>(prv, "CORINS_NO"), QStringLiteral("123"));
    s_->messages.Answer(kYes);
    prv.BtnOkClick();
    QCOMPARE(s_->messages.Shown().back().text, std::string("工事名を入力してください"));
    Type(Find<QLineEdit>(prv, "PJT_NAME"), QStringLiteral("民間の工事"));
    s_->messages.Answer(kYes);
    prv.BtnOkClick();
    QVERIFY(!prv.isVisible());
    // CORINS_NO passes through no check, and the typed "123" is stored unchanged, its ASCII bytes
    // being the same in CP932.
    QCOMPARE(prv.Cursor().fieldText("CORINS_NO"), std::string("123"));
  }

  void aTextThatIsNoDateIsRefusedOnLeaving() {
    TFrmMocRec& moc = EditMoc();
    auto* start = Find<QLineEdit>(moc, "PJT_START_DATE");
    // February 30 has the right form but is no real date, so it is refused when the focus leaves,
    // not when OK is clicked.
    Type(start, QStringLiteral("2005/02/30"));
    Find<QWidget>(moc, "PJT_END_DATE")->setFocus(Qt::TabFocusReason);
    Settle();
    QCOMPARE(s_->messages.Shown().back(),
             (Message{"Tessaline", "'2005/02/30' は正しい日付ではありません", MessageIcon::Error, kOk}));
    // The refusal sends the focus back to the start edit and stores nothing in the field.
    QCOMPARE(moc.focusWidget(), start);
    QVERIFY(moc.Cursor().isEmpty("PJT_START_DATE"));
    // An accepted date shows as yyyy/mm/dd.
    Type(start, QStringLiteral("2005/2/3"));
    Find<QWidget>(moc, "PJT_END_DATE")->setFocus(Qt::TabFocusReason);
    Settle();
    QCOMPARE(start->text(), QStringLiteral("2005/02/03"));
    moc.BtnCancelClick();
  }

  void aBureauListsItsOffices() {
    TFrmMocRec& moc = EditMoc();
    auto* office = Find<QComboBox>(moc, "CLIENT_MOC_OFFICE");
    // A shown row keeps its office, typed freely, with its bureau's list.
    QCOMPARE(office->currentText(), QStringLiteral("自由な事務所名"));
    QCOMPARE(Items(office), ShippedOffices(1100, 1200));
    Pick(Find<DBLookupComboBox>(moc, "DBLookupComboBox2"), QStringLiteral("四国地方整備局"));
    QCOMPARE(Items(office), ShippedOffices(8100, 8200));
    // Guards against both lists being empty, which would make the comparison above pass trivially.
    QVERIFY(!Items(office).isEmpty());
    QCOMPARE(office->currentText(), QString());
    // Delete clears the bureau. The office list then falls back to codes 0 to 99 and the stored
    // bureau code becomes empty.
    QTest::keyClick(Find<QWidget>(moc, "DBLookupComboBox2"), Qt::Key_Delete);
    QCOMPARE(Items(office), ShippedOffices(0, 100));
    QVERIFY(moc.Cursor().isEmpty("CLIENT_MOC_CODE"));
    Pick(Find<DBLookupComboBox>(moc, "DBLookupComboBox2"), QStringLiteral("四国地方整備局"));
    moc.BtnCancelClick();
    // The code table stays filtered after the dialog closes, for the bureau
    // of the row shown last (the cancelled row's own).
    QCOMPARE(s_->dm().cursor("NT_STBL_HAC_SAI").rowCount(), static_cast<int>(ShippedOffices(1100, 1200).size()));
  }

  void officeFilters_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("filter");
    // The filter text is compared character for character, so the written form of each bound,
    // leading zeros included, is part of what is checked.
    QTest::newRow("081") << "081" << "CD >= 8100 and CD < 8200";
    QTest::newRow("101") << "101" << "CD >= 0100 and CD < 200";
    QTest::newRow("none") << "" << "CD >= 00 and CD < 100";
  }
  void officeFilters() {
    QFETCH(QString, code);
    QFETCH(QString, filter);
    QCOMPARE(QString::fromStdString(OfficeFilterOf(code.toStdString())), filter);
  }

  void lookupListsTakeNoTypingAndDeleteClearsThem() {
    // Kind code "2" must match an item, so the list opens with a current index of 0 or more.
    s_->SetRows("PL_TBL_PROJECT_PRIVATE", 1,
                [](store::Cursor& rows, int) { rows.setValue("CLIENT_KIND_CD", store::Value("2")); });
    TFrmPrvRec& prv = *s_->prv;
    prv.EditRecord();
    auto* kind = Find<DBLookupComboBox>(prv, "DBLookupComboBox1");
    const int shown = kind->currentIndex();
    QVERIFY(shown >= 0);
    // Typed keys neither move the choice nor put the row into edit state.
    QTest::keyClicks(kind, "a1");
    QCOMPARE(kind->currentIndex(), shown);
    QCOMPARE(prv.Cursor().state(), store::CursorState::kBrowse);
    QTest::keyClick(kind, Qt::Key_Delete);
    // Delete clears both the shown choice and the stored code, which becomes null rather than an
    // empty text.
    QCOMPARE(kind->currentIndex(), -1);
    QVERIFY(prv.Cursor().value("CLIENT_KIND_CD").isNull());
    prv.BtnCancelClick();
  }
};

}  // namespace tessaline::test

QTEST_MAIN(tessaline::test::ConstructionRecordsTest)
#include "construction_records_test.moc"
