// The editing rules of the entry fields, driven through the real controls.

#include "pages/field_rules.h"

#include <QPlainTextEdit>
#include <QTest>

#include "common/cp932_codec.h"
#include "tests/pages/pages_fixture.h"
#include "widgets/db_check_box.h"
#include "widgets/db_edit.h"
#include "widgets/db_memo.h"
#include "widgets/edit.h"

namespace tessaline::test {

// Drives the entry fields through key clicks, inserts and focus changes, then checks the resulting
// text, caret, messages, post button state and cursor states.
class FieldRulesTest : public QObject {
  Q_OBJECT

 private:
  // A fresh store and set of pages for each test function, so the focus, cursor states and
  // messages start from the same point every time.
  std::unique_ptr<PagesOnStore> store_;

  // Gives `control` the focus and lets the focus change settle.
  static void Focus(QWidget* control) {
    control->setFocus(Qt::TabFocusReason);
    // Runs pending events so that the work set off by the focus change, such as a leave-field
    // rule, has happened before the caller checks it.
    QApplication::processEvents();
  }

 private slots:
  void init() { store_ = std::make_unique<PagesOnStore>(); }
  void cleanup() { store_.reset(); }

  // A second space typed after a blank is dropped and the caret stays behind the one blank, so the
  // next letter follows it: "ab " then "ab c".
  void typingASecondBlankKeepsOneWithTheCaretBehindIt() {
    auto* edit = store_->Control<DBEdit>("TECH_SUBTITLE");
    Focus(edit);
    edit->selectAll();
    QTest::keyClicks(edit, "ab ");
    QTest::keyClick(edit, Qt::Key_Space);
    QCOMPARE(edit->text(), QStringLiteral("ab "));
    QCOMPARE(edit->cursorPosition(), 3);
    QTest::keyClicks(edit, "c");
    QCOMPARE(edit->text(), QStringLiteral("ab c"));
  }

  void pastingThreeBlanksLeavesOne() {
    auto* edit = store_->Control<DBEdit>("SALES_SECTION");
    Focus(edit);
    edit->selectAll();
    // Two narrow blanks and a full-width blank come in together and collapse into one narrow
    // blank.
    edit->insert(QStringLiteral("x  　y"));  // as a paste does
    QCOMPARE(edit->text(), QStringLiteral("x y"));
  }

  // A full-width blank is kept while the field has focus and is narrowed only when the focus moves
  // to another control.
  void aFullWidthBlankStaysWhileTypingAndNarrowsOnLeaving() {
    auto* edit = store_->Control<DBEdit>("SALES_STUFF");
    Focus(edit);
    edit->selectAll();
    edit->insert(QStringLiteral("a　b"));
    QCOMPARE(edit->text(), QStringLiteral("a　b"));
    Focus(store_->Control<DBEdit>("SALES_ADDRESS"));
    QCOMPARE(edit->text(), QStringLiteral("a b"));
  }

  // Leaving narrows the full-width letters but does not enable the post button again after
  // DisablePost, even though typing enabled it earlier.
  void leavingTheNameKeepsTheSaveButtonAsItWas() {
    auto* edit = store_->Control<DBEdit>("TECH_SUBTITLE");
    Focus(edit);
    edit->selectAll();
    edit->insert(QStringLiteral("ＡＢ"));
    QVERIFY(store_->form.postEnabled);
    store_->form.DisablePost();
    Focus(store_->Control<DBEdit>("TECH_DVLP_COMPANY"));
    QCOMPARE(edit->text(), QStringLiteral("AB"));
    QVERIFY(!store_->form.postEnabled);
  }

  // The description memo's leave rule acts only while the description cursor is in edit state. A
  // visit while it browses leaves the text and the cursor state unchanged.
  void descriptionMemoOnLeaving() {
    auto* memo = store_->Control<DBMemo>("REF_DESC");
    store::Cursor& description = store_->dm().cursor("NT_TBL_DESCRIPTION");
    const QString before = memo->text();
    Focus(memo);
    Focus(store_->Control<DBMemo>("APDX_DESC"));
    QCOMPARE(memo->text(), before);  // browsing: nothing happens
    QCOMPARE(description.state(), store::CursorState::kBrowse);

    Focus(memo);
    memo->setText(QStringLiteral("ＡＢＣ\n\n\n"));
    // edit() is called before leaving, which is what makes the rule narrow "ＡＢＣ" to "ABC" on the
    // second leave.
    description.edit();
    Focus(store_->Control<DBMemo>("APDX_DESC"));
    QCOMPARE(memo->text(), QStringLiteral("ABC\n\n\n"));  // the line breaks as typed
  }

  // A text that fits is kept whole, and leaving the memo again neither
  // cuts nor tells again.
  void descriptionThatFitsWithoutItsLineBreakIsKeptWithoutAMessage() {
    auto* memo = store_->Control<DBMemo>("SUMMARY_DESC");
    store_->dm().cursor("NT_TBL_DESCRIPTION").edit();
    // The second pass only focuses and leaves, so it shows that a text already in range is neither
    // cut nor reported again.
    for (int leaving = 0; leaving < 2; ++leaving) {
      Focus(memo);
      // The one-byte letters plus a two-byte kanji stay below the 2000-byte limit that the next
      // test reaches, so the memo keeps all of it.
      if (leaving == 0) memo->setText(QString(1997, QLatin1Char('a')) + QStringLiteral("漢"));  // 1999 bytes
      Focus(store_->Control<DBMemo>("FEATURE_DESC"));
      QCOMPARE(memo->text(), QString(1997, QLatin1Char('a')) + QStringLiteral("漢"));
      QCOMPARE(store_->messages.Shown().size(), std::size_t{0});
    }
  }

  void descriptionCutAtByte2000SplittingACharacter() {
    auto* memo = store_->Control<DBMemo>("SUMMARY_DESC");
    store_->dm().cursor("NT_TBL_DESCRIPTION").edit();
    Focus(memo);
    // 1999 one-byte letters plus the two-byte kanji make 2001 bytes. A cut at 2000 would split the
    // kanji, so the whole character is dropped, leaving 1999 bytes and one message.
    memo->setText(QString(1999, QLatin1Char('a')) + QStringLiteral("漢"));  // byte 2000 opens "漢"
    Focus(store_->Control<DBMemo>("FEATURE_DESC"));
    QCOMPARE(memo->text(), QString(1999, QLatin1Char('a')));
    QCOMPARE(store_->messages.Shown().size(), std::size_t{1});
  }

  // RoundValue gives two decimals, drops the sign and turns empty into "0", as in -3.456 to 3.46.
  // RoundValueSP keeps empty and whole values as they are. RoundValueDown drops the fraction and
  // the sign.
  void numberRules_data() {
    QTest::addColumn<int>("rule");  // 0 RoundValue, 1 RoundValueSP, 2 RoundValueDown
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("left");
    QTest::newRow("value empty") << 0 << ""
                                 << "0";
    QTest::newRow("value negative") << 0 << "-3.456"
                                    << "3.46";
    // Full-width digits and a full-width point are read as a number, and 12.3456 rounds to 12.35.
    QTest::newRow("value full width") << 0 << "１２．３４５６"
                                      << "12.35";
    QTest::newRow("value tiny") << 0 << "0.006"
                                << "0.01";
    QTest::newRow("range empty") << 1 << ""
                                 << "";
    QTest::newRow("range whole") << 1 << "7"
                                 << "7";
    // 2.675 gives 2.68, so rounding goes up at the half of the decimal text rather than down as
    // the nearest binary double would.
    QTest::newRow("range rounds") << 1 << "2.675"
                                  << "2.68";
    QTest::newRow("down fraction") << 2 << "12.9"
                                   << "12";
    QTest::newRow("down negative") << 2 << "-4"
                                   << "4";
    QTest::newRow("down empty") << 2 << ""
                                << "0";
  }

  void numberRules() {
    QFETCH(int, rule);
    QFETCH(QString, typed);
    QFETCH(QString, left);
    // A standalone edit tied to the scripted messages, so the rules can be called directly and any
    // report is recorded.
    TRightEdit edit(store_->messages);
    edit.setText(typed);
    pages::FieldRules& rules = store_->pages->Rules();
    if (rule == 0) rules.RoundValue(edit);
    if (rule == 1) rules.RoundValueSP(edit);
    if (rule == 2) rules.RoundValueDown(edit);
    QCOMPARE(edit.text(), left);
    // None of these rows reports anything, including the empty ones.
    QVERIFY(store_->messages.Shown().empty());
  }

  // Text that is not a number is left unchanged and reported with the text quoted.
  void aNumberThatIsNoNumberIsReported() {
    TRightEdit edit(store_->messages);
    edit.setText(QStringLiteral("1x"));
    store_->pages->Rules().RoundValue(edit);
    QCOMPARE(edit.text(), QStringLiteral("1x"));
    QCOMPARE(QString::fromStdString(store_->messages.Shown().at(0).text),
             QStringLiteral("'1x' は浮動小数点数ではありません"));
  }

  // While typing, '-' and 'e' are refused and 'x' is accepted. Leaving keeps "12x" and reports it
  // as not a floating-point number.
  void recordCountDropsMinusAndEButTakesX() {
    auto* count = store_->Control<DBEdit>("RESULTS_MOC");
    Focus(count);
    count->selectAll();
    QTest::keyClicks(count, "-1e2x");
    QCOMPARE(count->text(), QStringLiteral("12x"));
    Focus(store_->Control<DBEdit>("RESULTS_TECH_USE"));
    QCOMPARE(count->text(), QStringLiteral("12x"));
    // QTRY_COMPARE keeps the event loop running until the message appears or its timeout runs out,
    // because the report may come after the focus change.
    QTRY_COMPARE(store_->messages.Shown().size(), std::size_t{1});
    QCOMPARE(QString::fromStdString(store_->messages.Shown().at(0).text),
             QStringLiteral("'12x' は浮動小数点数ではありません"));
  }

  // Return moves the focus on from an edit, here from the title to the subtitle, but inside a memo
  // it adds a line break and keeps the focus.
  void enterMovesOnInAnEditButNotInAMemo() {
    auto* title = store_->Control<DBEdit>("TECH_TITLE");
    Focus(title);
    QTest::keyClick(title, Qt::Key_Return);
    QVERIFY(!title->hasFocus());
    QVERIFY(store_->Control<DBEdit>("TECH_SUBTITLE")->hasFocus());

    auto* memo = store_->Control<DBMemo>("SUMMARY_DESC");
    Focus(memo);
    memo->setText(QStringLiteral("a"));
    QTest::keyClick(memo, Qt::Key_Return);
    QVERIFY(memo->hasFocus());
    QCOMPARE(memo->text(), QStringLiteral("a\n"));
  }

  void checkBoxMarksANewDossierOnly() {
    auto* box = store_->Control<DBCheckBox>("KEYWD_ENV_YN");
    // With RecordTypeIndex at 1 the click leaves the post button off; with 0, on the lines below,
    // the same click turns it on.
    store_->form.recordType = 1;
    box->click();
    QVERIFY(!store_->form.postEnabled);  // the table's edit event marks an edited dossier
    store_->form.recordType = 0;
    box->click();
    QVERIFY(store_->form.postEnabled);
  }

  // Each click flips whether the other-goal text can be entered, whatever state the box starts in.
  void otherGoalOpensItsText() {
    auto* box = store_->Control<DBCheckBox>("TERGET_OTHER_YN");
    auto* other = store_->Control<DBEdit>("TERGET_OTHER");
    const bool was = box->isChecked();
    box->click();
    QCOMPARE(other->isEnabled(), !was);
    box->click();
    QCOMPARE(other->isEnabled(), was);
  }

  void postCodesMarkOnlyWhileTheUserTypes() {
    auto* first = store_->Control<Edit>("SALES_POST_CODE1");
    store::Cursor& detail = store_->dm().cursor("NT_TBL_DETAIL");
    // Setting text as loading does neither enables posting nor moves the detail cursor out of
    // browse state.
    first->setTextAndCaret(QStringLiteral("123"), 0);  // as loading does
    QVERIFY(!store_->form.postEnabled);
    QCOMPARE(detail.state(), store::CursorState::kBrowse);
    Focus(store_->Control<DBEdit>("SALES_STUFF"));
    Focus(first);
    first->selectAll();
    // The letter 'a' is refused, leaving "98", and only this typing enables posting and puts the
    // detail row into edit state.
    QTest::keyClicks(first, "9a8");
    QCOMPARE(first->text(), QStringLiteral("98"));
    QVERIFY(store_->form.postEnabled);
    QCOMPARE(detail.state(), store::CursorState::kEdit);
  }

  void postCodesOpenAndSave() {
    store::Cursor& detail = store_->dm().cursor("NT_TBL_DETAIL");
    // The stored code includes a postal mark and a dash. Opening splits "〒123-4567" into 3 and 4
    // digits, while the business value "1234567", which has neither mark nor dash, leaves both of
    // its parts empty.
    detail.setValue("SALES_POST_CODE", Utf8ToCp932("〒123-4567").bytes);
    detail.setValue("SALES_POST_CODE_BUSINESS", std::string("1234567"));
    // Posted before EditDossier so that the pages read the stored values.
    detail.post();
    store_->pages->Steps().EditDossier();
    QCOMPARE(store_->Control<Edit>("SALES_POST_CODE1")->text(), QStringLiteral("123"));
    QCOMPARE(store_->Control<Edit>("SALES_POST_CODE2")->text(), QStringLiteral("4567"));
    QCOMPARE(store_->Control<Edit>("SALES_POST_CODE_BUSINESS1")->text(), QString());
    QCOMPARE(store_->Control<Edit>("SALES_POST_CODE_BUSINESS2")->text(), QString());

    // With its second part emptied, the first code is saved as an empty field. The business parts
    // 100 and 0001 are joined into "〒100-0001" and stored in CP932.
    store_->Control<Edit>("SALES_POST_CODE2")->setTextAndCaret(QString(), 0);
    store_->Control<Edit>("SALES_POST_CODE_BUSINESS1")->setTextAndCaret(QStringLiteral("100"), 0);
    store_->Control<Edit>("SALES_POST_CODE_BUSINESS2")->setTextAndCaret(QStringLiteral("0001"), 0);
    store_->pages->Steps().SaveDossier();
    QCOMPARE(detail.fieldText("SALES_POST_CODE"), std::string());
    QCOMPARE(QString::fromStdString(Cp932ToUtf8(detail.fieldText("SALES_POST_CODE_BUSINESS"))),
             QStringLiteral("〒100-0001"));
  }
};

}  // namespace tessaline::test

QTEST_MAIN(tessaline::test::FieldRulesTest)
#include "field_rules_test.moc"
