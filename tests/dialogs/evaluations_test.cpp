// The evaluation dialog: the one-line item, the 1020-byte limit counted in
// CP932 bytes on leaving each memo, and its check.

#include <algorithm>
#include <random>

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include "tests/dialogs/dialogs_fixture.h"
#include "widgets/db_memo.h"

namespace tessaline::test {

namespace {

constexpr const char* kOverLimit = "文字制限をオーバーしました。\r\n制限を越えた分は削除されます。";

int StoredBytes(const QString& text) {
  QString crlf = text;
  crlf.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  return static_cast<int>(Sjis(crlf).size());
}

}  // namespace

class EvaluationsTest : public QObject {
  Q_OBJECT

  std::unique_ptr<DialogsOnStore> s_;

  TEVALUATE_RESULT_Frm& Edit() {
    s_->SetRows("NT_TBL_EVALUATE_RESULT", 1, [](store::Cursor& rows, int) {
      for (const char* field : {"ITEM", "CONTENTS", "RESULT"}) rows.setValue(field, store::Value(std::string("x")));
    });
    s_->evaluation->EditRecord();
    if (!QTest::qWaitForWindowActive(s_->evaluation.get())) qWarning("dialog not active");
    return *s_->evaluation;
  }

  // Gives the memo `text` as a paste does, then leaves it.
  void PasteAndLeave(DBMemo* memo, const QString& text) {
    memo->setFocus(Qt::TabFocusReason);
    Settle();
    memo->selectAll();
    memo->insertPlainText(text);
    Find<QWidget>(*s_->evaluation, "BtnOk")->setFocus(Qt::TabFocusReason);
    Settle();
  }

 private slots:
  void init() { s_ = std::make_unique<DialogsOnStore>(); }
  void cleanup() { s_.reset(); }

  void theLimitOnLeavingAMemo_data() {
    QTest::addColumn<QString>("memo");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<int>("bytesLeft");
    QTest::addColumn<bool>("told");
    const QString kanji510 = QString(510, QChar(0x6F22));  // 漢 ×510: 1020 bytes
    // 1000 half-width katakana (1000 bytes) widen to 2000 bytes on leaving.
    const QString halfKana = QString(1000, QChar(0xFF76));
    QTest::newRow("item of exactly 1020 bytes") << "ITEM" << kanji510 << 1020 << false;
    // No line break is added that nobody typed.
    QTest::newRow("content of 1018 bytes as it is") << "CONTENTS" << QString(509, QChar(0x6F22)) << 1018 << false;
    QTest::newRow("content of 510 full-width characters") << "CONTENTS" << kanji510 << 1020 << false;
    QTest::newRow("result of 510 full-width characters") << "RESULTS" << kanji510 << 1020 << false;
    QTest::newRow("content widened past 1020") << "CONTENTS" << halfKana << 1020 << true;
    // 1019 bytes then a two-byte character: the cut leaves 1019.
    QTest::newRow("cut before a two-byte character") << "RESULTS" << (QString(1019, QLatin1Char('a')) + halfKana.left(1))
                                                     << 1019 << true;
  }
  void theLimitOnLeavingAMemo() {
    QFETCH(QString, memo);
    QFETCH(QString, pasted);
    QFETCH(int, bytesLeft);
    QFETCH(bool, told);
    TEVALUATE_RESULT_Frm& d = Edit();
    auto* text = Find<DBMemo>(d, qPrintable(memo));
    text->setMaxBytes(0);  // as pasted past the typing guard
    PasteAndLeave(text, pasted);
    text->setMaxBytes(TEVALUATE_RESULT_Frm::kTextLimit);
    QCOMPARE(StoredBytes(text->text()), bytesLeft);
    const bool shown = !s_->messages.Shown().empty() && s_->messages.Shown().back().text == kOverLimit;
    QCOMPARE(shown, told);
    d.BtnCancelClick();
  }

  // 510 full-width characters in each text are stored whole by a click on
  // OK; a click on Cancel cancels even over the limit, without the cut and
  // its message.
  void fullTextsAreStoredAndCancelAlwaysCancels_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<int>("storedBytes");
    const QString kanji510 = QString(510, QChar(0x6F22));
    QTest::newRow("OK with 510 characters") << "BtnOk" << kanji510 << 1020;
    QTest::newRow("Cancel with 510 characters") << "BtnCancel" << kanji510 << 1;
    QTest::newRow("Cancel over the limit") << "BtnCancel" << (kanji510 + kanji510) << 1;
  }
  void fullTextsAreStoredAndCancelAlwaysCancels() {
    QFETCH(QString, button);
    QFETCH(QString, pasted);
    QFETCH(int, storedBytes);
    TEVALUATE_RESULT_Frm& d = Edit();
    for (const char* name : {"ITEM", "CONTENTS", "RESULTS"}) {
      auto* memo = Find<DBMemo>(d, name);
      memo->setMaxBytes(0);  // as pasted past the typing guard
      memo->setFocus(Qt::TabFocusReason);
      Settle();
      memo->selectAll();
      memo->insertPlainText(pasted);
      memo->setMaxBytes(TEVALUATE_RESULT_Frm::kTextLimit);
    }
    Settle();
    const std::size_t before = s_->messages.Shown().size();
    if (button == QLatin1String("BtnOk")) s_->messages.Answer(kYes);
    QTest::mouseClick(Find<QWidget>(d, qPrintable(button)), Qt::LeftButton);
    Settle();
    QVERIFY(!d.isVisible());
    for (std::size_t m = before; m < s_->messages.Shown().size(); ++m)
      QVERIFY(s_->messages.Shown()[m].text != kOverLimit);
    for (const char* field : {"ITEM", "CONTENTS", "RESULT"})
      QCOMPARE(static_cast<int>(d.Cursor().fieldText(field).size()), storedBytes);
    QCOMPARE(s_->FileDump("NT_TBL_EVALUATE_RESULT"), s_->MemoryDump("NT_TBL_EVALUATE_RESULT"));
  }

  // Pasting and typing into the result of a new evaluation, as the user
  // does (the memo clicked, Ctrl+V, keys, undo and redo), in a seeded random
  // order: the memo never holds more than its limit and nothing it cannot
  // store, whatever the clipboard holds.
  void pastingAndTypingIntoANewResult() {
    TEVALUATE_RESULT_Frm& d = *s_->evaluation;
    s_->SetRows("NT_TBL_EVALUATE_RESULT", 0);
    d.AddRecord();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    auto* result = Find<DBMemo>(d, "RESULTS");
    QTest::mouseClick(result->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
    Settle();
    QCOMPARE(d.focusWidget(), static_cast<QWidget*>(result));
    const QString clips[] = {QString(600, QChar(0x6F22)),                    // over the limit on its own
                             QString(300, QChar(0xFF76)),                    // half-width katakana
                             QStringLiteral("行1\n行2\r\n\n行3"),           // line breaks
                             QStringLiteral("a\U0001F600b\u00E9c"),          // characters CP932 lacks
                             QStringLiteral("  二重  の空白  "), QString()};
    std::mt19937 random(26);
    int pastesThatChangedTheText = 0;
    for (int step = 0; step < 400; ++step) {
      switch (random() % 7) {
        case 0:
        case 1: {
          const QString before = result->text();
          QGuiApplication::clipboard()->setText(clips[random() % std::size(clips)]);
          QTest::keyClick(result, Qt::Key_V, Qt::ControlModifier);
          if (result->text() != before) ++pastesThatChangedTheText;
          break;
        }
        case 2:
          QTest::keyClicks(result, QStringLiteral("ab c"));
          break;
        case 3:
          QTest::keyClick(result, Qt::Key_Return);
          break;
        case 4:
          QTest::keyClick(result, random() % 2 ? Qt::Key_Z : Qt::Key_Y, Qt::ControlModifier);
          break;
        case 5:
          // Leaving widens half-width katakana and may cut the text with the
          // message, the focus going back to the memo.
          QTest::keyClick(result, Qt::Key_Tab);
          Settle();
          QTest::mouseClick(result->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
          break;
        default:
          QTest::keyClick(result, random() % 2 ? Qt::Key_Home : Qt::Key_End, Qt::ControlModifier);
          QTest::keyClick(result, Qt::Key_Backspace);
          break;
      }
      if (step % 16 == 0) Settle();
      const std::optional<std::string> stored = result->storedText();
      QVERIFY2(stored.has_value(), qPrintable(QStringLiteral("step %1").arg(step)));
      QVERIFY2(static_cast<int>(stored->size()) <= TEVALUATE_RESULT_Frm::kTextLimit,
               qPrintable(QStringLiteral("step %1: %2 bytes").arg(step).arg(stored->size())));
    }
    QVERIFY(pastesThatChangedTheText > 0);
    QVERIFY(std::any_of(s_->messages.Shown().begin(), s_->messages.Shown().end(),
                        [](const Message& shown) { return shown.text == kOverLimit; }));
    d.BtnCancelClick();
    QVERIFY(d.Cursor().isEmpty());
  }

  // What the memo drops or tidies of a paste is part of the paste's own
  // step: the control keeps its cursor, and Ctrl+Z gives back the text as it
  // was before the paste.
  void undoTakesBackATidiedPaste_data() {
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<int>("caret");
    QTest::newRow("cut at the limit") << QString(600, QChar(0x6F22)) << (QStringLiteral("前") + QString(509, QChar(0x6F22))) << 510;
    QTest::newRow("a character CP932 lacks") << QStringLiteral("a\U0001F600b") << QStringLiteral("前ab") << 3;
    // The blank rule leaves the caret where it took the blank out.
    QTest::newRow("a double blank") << QStringLiteral("a  b") << QStringLiteral("前a b") << 3;
  }
  void undoTakesBackATidiedPaste() {
    QFETCH(QString, pasted);
    QFETCH(QString, kept);
    QFETCH(int, caret);
    TEVALUATE_RESULT_Frm& d = *s_->evaluation;
    s_->SetRows("NT_TBL_EVALUATE_RESULT", 0);
    d.AddRecord();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    auto* result = Find<DBMemo>(d, "RESULTS");
    result->setText(QStringLiteral("前"));
    QTest::mouseClick(result->viewport(), Qt::LeftButton, {}, QPoint(200, 10));
    Settle();
    result->setCaret(1);
    QGuiApplication::clipboard()->setText(pasted);
    QTest::keyClick(result, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(result->text(), kept);
    QCOMPARE(result->caret(), caret);
    QTest::keyClick(result, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(result->text(), QStringLiteral("前"));
    Settle();
    d.BtnCancelClick();
  }

  void theItemStaysOnOneLine() {
    TEVALUATE_RESULT_Frm& d = Edit();
    auto* item = Find<DBMemo>(d, "ITEM");
    item->setFocus(Qt::TabFocusReason);
    Settle();
    item->selectAll();
    QTest::keyClicks(item, "ab");
    QTest::keyClick(item, Qt::Key_Return);
    QCOMPARE(item->text(), QStringLiteral("ab"));
    QCOMPARE(d.focusWidget(), item);
    // A pasted break stays; trailing breaks shrink to one; the caret goes home.
    PasteAndLeave(item, QStringLiteral("a\nb\n\n\n"));
    QCOMPARE(item->text(), QStringLiteral("a\nb\n"));
    QCOMPARE(item->caret(), 0);
    d.BtnCancelClick();
  }

  void checkEvl_data() {
    QTest::addColumn<QStringList>("empty");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::newRow("all empty: the item first") << QStringList{"ITEM", "CONTENTS", "RESULTS"}
                                               << "証明項目を入力してください" << "ITEM";
    QTest::newRow("content") << QStringList{"CONTENTS", "RESULTS"} << "試験調査内容を入力してください"
                             << "CONTENTS";
    QTest::newRow("result") << QStringList{"RESULTS"} << "結果を入力してください" << "RESULTS";
  }
  void checkEvl() {
    QFETCH(QStringList, empty);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    TEVALUATE_RESULT_Frm& d = *s_->evaluation;
    s_->SetRows("NT_TBL_EVALUATE_RESULT", 0);
    d.AddRecord();
    for (const char* name : {"ITEM", "CONTENTS", "RESULTS"})
      if (!empty.contains(QLatin1String(name))) Find<DBMemo>(d, name)->setText(QStringLiteral("text"));
    s_->messages.Answer(kYes);
    d.BtnOkClick();
    QCOMPARE(s_->messages.Shown().back(),
             (Message{"Tessaline", message.toStdString(), MessageIcon::Information, kOk}));
    QCOMPARE(d.focusWidget(), Find<QWidget>(d, qPrintable(focus)));
    QVERIFY(d.isVisible());
    d.BtnCancelClick();
    QVERIFY(d.Cursor().isEmpty());
  }

  void anAddedEvaluationIsStoredWithItsTexts() {
    TEVALUATE_RESULT_Frm& d = *s_->evaluation;
    s_->SetRows("NT_TBL_EVALUATE_RESULT", 2);
    d.AddRecord();
    for (const char* name : {"ITEM", "CONTENTS", "RESULTS"}) Find<DBMemo>(d, name)->setText(QStringLiteral("評価"));
    s_->messages.Answer(kYes);
    d.BtnOkClick();
    QVERIFY(!d.isVisible());
    QCOMPARE(d.Cursor().rowCount(), 3);
    QCOMPARE(store::FieldText(d.Cursor().value("EVALUATE_ID")), std::string("3"));
    QCOMPARE(d.Cursor().fieldText("RESULT"), Sjis(QStringLiteral("評価")));
    QCOMPARE(s_->FileDump("NT_TBL_EVALUATE_RESULT"), s_->MemoryDump("NT_TBL_EVALUATE_RESULT"));
  }
};

}  // namespace tessaline::test

QTEST_MAIN(tessaline::test::EvaluationsTest)
#include "evaluations_test.moc"
