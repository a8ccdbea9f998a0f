// Bound single-line edits and memos driven as the user drives them: typing
// starts the edit state once, leaving or posting writes the field, moves
// and cancels show the field anew, and nothing CP932 cannot hold is stored.
#include <QInputMethodEvent>
#include <QVBoxLayout>
#include <QtTest>

#include "tests/support/scripted_messages.h"
#include "tests/widgets/widget_fixture.h"
#include "widgets/db_edit.h"
#include "widgets/db_memo.h"
#include "widgets/key_hooks.h"

using namespace tessaline;
using store::Cursor;
using store::CursorEvent;
using store::CursorState;
using test::Field;
using test::ScriptedMessages;
using test::Sjis;
using test::Stored;

namespace {

// A window with bound controls and a plain edit to move the focus to.
struct Form {
  // The tests rely on its rows. Row 0 shows the title 一番目, count 3 and a two-line memo. Row 1
  // shows the title second with count and memo empty. The last row shows the title third with
  // count 7.5.
  std::shared_ptr<store::Table> table = test::DossierTable();
  Cursor cursor{table};
  ScriptedMessages messages;
  QWidget window;
  // The controls are children of `window`, which deletes them, and each one shows its warnings
  // through the scripted message service.
  DBEdit* title = new DBEdit(messages, &window);
  TRightDBEdit* count = new TRightDBEdit(messages, &window);
  DBMemo* memo = new DBMemo(messages, &window);
  Edit* other = new Edit(messages, &window);
  // Counts the cursor's kAfterEdit events, that is, how often a row entered the edit state.
  int afterEdits = 0;

  Form() {
    auto* layout = new QVBoxLayout(&window);
    for (QWidget* w : std::initializer_list<QWidget*>{title, count, memo, other}) layout->addWidget(w);
    title->bind(cursor, "TECH_TITLE");
    count->bind(cursor, "RESULTS_MOC");
    memo->bind(cursor, "SUMMARY_DESC");
    cursor.subscribe(CursorEvent::kAfterEdit, [this](Cursor&) { ++afterEdits; });
    window.show();
  }

  // Key clicks and focus changes take effect only once the window is active, so the interactive
  // tests check this first.
  bool Activate() { return QTest::qWaitForWindowActive(&window); }
  // Moving the focus away is what makes a bound control write its text to the field.
  void Leave() { other->setFocus(Qt::TabFocusReason); }
  // Focus by the program, so that an edit keeps its caret at the end.
  static void Type(QWidget* w, const QString& text) {
    w->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(w, text);
  }
  // What an input method or an emoji picker delivers.
  static void Commit(QWidget* w, const QString& text) {
    // Sent straight to the widget with sendEvent, so no key events are involved.
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(w, &event);
  }
};

}  // namespace

class BoundTextTest : public QObject {
  Q_OBJECT

 private slots:
  void showsTheFieldAndTakesItsName() {
    Form f;
    QCOMPARE(f.title->objectName(), QStringLiteral("TECH_TITLE"));
    QCOMPARE(f.title->text(), QStringLiteral("一番目"));
    QCOMPARE(f.count->text(), QStringLiteral("3"));
    QVERIFY(f.count->alignment() & Qt::AlignRight);
    QCOMPARE(f.memo->text(), QStringLiteral("line1\nline2"));  // CR LF shown as one line break
    // The limit comes from the field, since TECH_TITLE holds 10 bytes.
    QCOMPARE(f.title->maxBytes(), 10);
  }

  void typingStartsEditingOnceAndLeavingWritesTheExitRulesText() {
    Form f;
    QVERIFY(f.Activate());
    std::vector<bool> editingOnChange;
    // Records, at each text change, whether the control is in its edit state.
    connect(f.title, &QLineEdit::textChanged, [&] { editingOnChange.push_back(f.title->editing()); });
    // An exit rule rewrites the text before it reaches the field.
    connect(f.title, &Edit::exiting, [&] { f.title->setText(f.title->text().toUpper()); });
    // clear() is the program's change, so it must not start editing, and its change is dropped
    // from the record.
    f.title->clear();  // the program's change: no edit state
    QCOMPARE(f.cursor.state(), CursorState::kBrowse);
    editingOnChange.clear();

    Form::Type(f.title, QStringLiteral("abc"));
    QCOMPARE(f.afterEdits, 1);
    // Three characters give three changes, all in the edit state, yet only one kAfterEdit.
    QCOMPARE(editingOnChange, (std::vector<bool>{true, true, true}));
    QCOMPARE(Field(f.cursor, "TECH_TITLE"), QStringLiteral("一番目"));  // not yet written
    f.Leave();
    // The exiting handler upper-cased the text before it was written, and the control shows the
    // rewritten text.
    QCOMPARE(Field(f.cursor, "TECH_TITLE"), QStringLiteral("ABC"));
    QCOMPARE(f.title->text(), QStringLiteral("ABC"));
    f.cursor.post();
    QCOMPARE(Stored(*f.table, 0, "TECH_TITLE"), "ABC");
    // Posting does not start a second edit.
    QCOMPARE(f.afterEdits, 1);
  }

  void postingWritesTheTextOfAFocusedControl() {
    Form f;
    QVERIFY(f.Activate());
    // The memo already holds text, and the typed X, line break and y land before its existing
    // lines.
    Form::Type(f.memo, QStringLiteral("X"));
    QTest::keyClick(f.memo, Qt::Key_Return);
    QTest::keyClicks(f.memo, QStringLiteral("y"));
    Form::Type(f.title, QStringLiteral("Z"));  // leaves the memo: written
    // The memo's line breaks are written as CR LF.
    QCOMPARE(Field(f.cursor, "SUMMARY_DESC"), QStringLiteral("X\r\nyline1\r\nline2"));
    f.title->setFocus();
    QVERIFY(f.title->hasFocus());
    // Posting writes the text of the control that still has the focus, even though it was never
    // left.
    f.cursor.post();  // the title still has the focus
    QCOMPARE(Stored(*f.table, 0, "TECH_TITLE"), Sjis("一番目Z"));
    QCOMPARE(Stored(*f.table, 0, "SUMMARY_DESC"), "X\r\nyline1\r\nline2");
    QCOMPARE(f.afterEdits, 1);
  }

  void aMoveSettlesWhatIsStillTyped() {
    Form f;
    QVERIFY(f.Activate());
    Form::Type(f.title, QStringLiteral("!"));
    QCOMPARE(f.afterEdits, 1);
    f.cursor.next();  // the pending row had no written change yet: still posted
    QCOMPARE(Stored(*f.table, 0, "TECH_TITLE"), Sjis("一番目!"));
    // After the move the controls show row 1.
    QCOMPARE(f.title->text(), QStringLiteral("second"));
  }

  void movesCancelsAndOtherWritesShowTheFieldWithoutMarkingIt() {
    Form f;
    QVERIFY(f.Activate());
    int changes = 0;
    // Counts only changes made outside loading, so showing a row anew must not add to it.
    connect(f.memo, &DBMemo::changed, [&] { changes += f.memo->loading() ? 0 : 1; });
    const auto rowsBefore = test::Rows(*f.table);
    f.cursor.next();
    QCOMPARE(f.title->text(), QStringLiteral("second"));
    QCOMPARE(f.count->text(), QString());
    QCOMPARE(f.memo->text(), QString());
    f.cursor.last();
    QCOMPARE(f.count->text(), QStringLiteral("7.5"));
    QCOMPARE(f.cursor.state(), CursorState::kBrowse);
    QCOMPARE(f.afterEdits, 0);
    QCOMPARE(changes, 0);
    QVERIFY(test::Rows(*f.table) == rowsBefore);

    Form::Type(f.title, QStringLiteral("X"));
    // The program's write to another field updates only that control, and the title keeps its
    // typed text.
    f.cursor.setValue("RESULTS_MOC", 9);  // the program sets another field
    QCOMPARE(f.count->text(), QStringLiteral("9"));
    QCOMPARE(f.title->text(), QStringLiteral("thirdX"));  // typing kept
    // Cancel drops both the typed text and the program's value and shows the row as stored.
    f.cursor.cancel();
    QCOMPARE(f.title->text(), QStringLiteral("third"));
    QCOMPARE(f.count->text(), QStringLiteral("7.5"));
    f.Leave();  // nothing pending after the cancel
    QCOMPARE(f.cursor.state(), CursorState::kBrowse);
    QVERIFY(test::Rows(*f.table) == rowsBefore);
  }

  void typingIsHeldToTheFieldSizeInBytes() {
    Form f;
    QVERIFY(f.Activate());
    f.title->clear();
    f.title->setFocus();
    // Each kana takes two bytes in CP932, so five fill the 10-byte limit and the sixth is refused.
    for (const QString ch : {"あ", "い", "う", "え", "お", "か"}) Form::Commit(f.title, ch);
    QCOMPARE(f.title->text(), QStringLiteral("あいうえお"));
    // A one-byte character is refused as well, since all 10 bytes are used.
    Form::Commit(f.title, QStringLiteral("a"));
    QCOMPARE(f.title->text(), QStringLiteral("あいうえお"));
    f.Leave();
    QCOMPARE(f.cursor.fieldText("TECH_TITLE").size(), 10u);
    // Memos take their limit from the page; a line break counts two bytes.
    f.memo->setText(QString());
    f.memo->setMaxBytes(5);
    Form::Type(f.memo, QStringLiteral("ab"));
    QTest::keyClick(f.memo, Qt::Key_Return);
    QTest::keyClicks(f.memo, QStringLiteral("cd"));
    // With a 5-byte limit, ab takes 2 bytes, the line break 2 more and c the fifth, so d is
    // refused.
    QCOMPARE(f.memo->text(), QStringLiteral("ab\nc"));
  }

  void refusesWhatCp932CannotHold_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("refused");
    QTest::addColumn<QString>("named");  // in the message
    // Two characters outside the BMP and one inside it. Each is refused and named in the warning
    // with its code point.
    QTest::newRow("emoji") << QStringLiteral("a😀b") << QStringLiteral("😀") << QStringLiteral("「😀」(U+1F600)");
    QTest::newRow("kanji variant") << QStringLiteral("𠮷野") << QStringLiteral("𠮷")
                                   << QStringLiteral("「𠮷」(U+20BB7)");
    QTest::newRow("bmp") << QStringLiteral("x\u2EC0") << QStringLiteral("\u2EC0")
                         << QStringLiteral("「\u2EC0」(U+2EC0)");
  }

  void refusesWhatCp932CannotHold() {
    QFETCH(QString, typed);
    QFETCH(QString, refused);
    QFETCH(QString, named);
    QString kept = typed;
    // What should remain once the refused character is taken out of the typed text.
    kept.remove(refused);
    Form f;
    QVERIFY(f.Activate());
    f.title->clear();
    f.memo->setText(QString());
    std::vector<QString> seen;
    // Collecting every title text shows that the refused character never appeared, not even for a
    // moment.
    connect(f.title, &QLineEdit::textChanged, [&](const QString& text) { seen.push_back(text); });
    for (QWidget* control : std::initializer_list<QWidget*>{f.title, f.memo}) {
      control->setFocus(Qt::TabFocusReason);
      Form::Commit(control, typed);
    }
    QCOMPARE(f.title->text(), kept);
    QCOMPARE(f.memo->text(), kept);
    for (const QString& text : seen) QVERIFY2(!text.contains(refused), qPrintable(text));
    // One warning is expected per control, and QTRY_COMPARE runs the event loop until both are
    // shown or it times out.
    QTRY_COMPARE(f.messages.Shown().size(), 2u);
    const Message& message = f.messages.Shown().front();
    QCOMPARE(QString::fromStdString(message.text),
             named + QStringLiteral("はこのシステムでは使えない文字のため、入力できません。"));
    QCOMPARE(message.title, "Tessaline");
    QCOMPARE(message.icon, MessageIcon::Warning);
    f.Leave();
    f.cursor.post();
    QCOMPARE(Field(f.cursor, "TECH_TITLE"), kept);
    QCOMPARE(Field(f.cursor, "SUMMARY_DESC"), kept);
    // No '?' appears in the stored bytes in place of the refused character.
    QVERIFY(Stored(*f.table, 0, "TECH_TITLE").find('?') == std::string::npos);
  }

  void aTextTheFieldCannotHoldIsReportedAndNotStored() {
    Form f;
    QVERIFY(f.Activate());
    f.count->clear();
    Form::Type(f.count, QStringLiteral("x"));
    f.Leave();
    QTRY_COMPARE(f.messages.Shown().size(), 1u);
    // The field keeps its value 3, while the control keeps the rejected x for the user to correct.
    QCOMPARE(f.messages.Shown().front().text, "'x' は浮動小数点数ではありません");
    QCOMPARE(f.cursor.fieldText("RESULTS_MOC"), "3");
    QCOMPARE(f.count->text(), QStringLiteral("x"));
    f.count->setText(QStringLiteral("12.50"));  // the program's fix, as a number rule makes it
    f.count->setFocus(Qt::TabFocusReason);
    f.Leave();
    QCOMPARE(f.cursor.fieldText("RESULTS_MOC"), "12.5");
    // 12.50 is written as the number 12.5, and the control then shows that stored form.
    QCOMPARE(f.count->text(), QStringLiteral("12.5"));  // the stored form
  }

  void keyHooksFilterAndHandleKeys() {
    Form f;
    QVERIFY(f.Activate());
    f.count->clear();
    // Backspace and digits pass, so typing 1a-2 leaves 12, Backspace makes it 1, and the handler
    // takes Return.
    SetCharFilter(*f.count, [](QChar c) { return c == u'\b' || c.isDigit(); });
    int enters = 0;
    // Claims only Return; ++enters > 0 is always true, so the check also counts each one.
    SetKeyDownHandler(*f.count, [&](const QKeyEvent& key) { return key.key() == Qt::Key_Return && ++enters > 0; });
    Form::Type(f.count, QStringLiteral("1a-2"));
    QTest::keyClick(f.count, Qt::Key_Backspace);
    QTest::keyClick(f.count, Qt::Key_Return);
    QCOMPARE(f.count->text(), QStringLiteral("1"));
    QCOMPARE(enters, 1);
    // An empty filter lets every character through again.
    SetCharFilter(*f.count, {});
    QTest::keyClicks(f.count, QStringLiteral("x"));
    QCOMPARE(f.count->text(), QStringLiteral("1x"));
  }

  // Tab and Shift+Tab move the focus on from a filtered edit and from a
  // memo as from any other control, and never put a TAB into them.
  void tabLeavesEveryTextControl_data() {
    QTest::addColumn<bool>("memo");
    QTest::newRow("filtered edit") << false;
    QTest::newRow("memo") << true;
  }
  void tabLeavesEveryTextControl() {
    QFETCH(bool, memo);
    Form f;
    QVERIFY(f.Activate());
    f.count->clear();
    f.memo->setText(QString());
    SetCharFilter(*f.count, [](QChar c) { return c == u'\b' || c.isDigit(); });
    // The cast gives both branches of the conditional the type QWidget*.
    QWidget* control = memo ? static_cast<QWidget*>(f.memo) : f.count;
    control->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(control, QStringLiteral("12"));
    QTest::keyClick(control, Qt::Key_Tab);
    QVERIFY(!control->hasFocus());
    QWidget* next = QApplication::focusWidget();
    QVERIFY(next != nullptr);
    QTest::keyClick(next, Qt::Key_Backtab, Qt::ShiftModifier);
    QVERIFY(control->hasFocus());
    // Neither Tab nor Backtab added a character to the control.
    QCOMPARE(memo ? f.memo->text() : f.count->text(), QStringLiteral("12"));
  }

  void setsTextAndCaretForTheRules() {
    Form f;
    f.title->setTextAndCaret(QStringLiteral("a b"), 2);
    QCOMPARE(f.title->cursorPosition(), 2);
    f.memo->setText(QStringLiteral("x y"), 1);
    QCOMPARE(f.memo->caret(), 1);
    // Text and caret set by the program start no edit.
    QCOMPARE(f.cursor.state(), CursorState::kBrowse);  // the program's text starts nothing
    QCOMPARE(f.afterEdits, 0);
  }
};

// QTEST_MAIN supplies main() with the application object the widgets need.
QTEST_MAIN(BoundTextTest)
#include "bound_text_test.moc"
