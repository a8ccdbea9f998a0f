// What typing may put into a text control: CP932 only, within a byte limit.
#include "widgets/text_guard.h"

#include <QtTest>

using tessaline::GuardTypedText;
using tessaline::StoredByteLength;

class TextGuardTest : public QObject {
  Q_OBJECT

 private slots:
  // Each row gives the text before and after one edit, the caret after it, the byte limit (0 for
  // none), the bytes a line break counts, and then the expected text, caret and refused
  // characters.
  void guardsWhatOneEditInserted_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("maxBytes");
    QTest::addColumn<int>("lineBreakBytes");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("expectedCaret");
    QTest::addColumn<QString>("refused");
    QTest::newRow("fits") << "ab"
                          << "abc" << 3 << 3 << 1 << "abc" << 3 << "";
    QTest::newRow("no limit") << ""
                              << "あいうえお" << 5 << 0 << 1 << "あいうえお" << 5 << "";
    // "ab" plus "あ" makes 4 bytes, over the limit of 3, so "あ" is dropped and the caret goes back
    // to 2.
    QTest::newRow("two-byte char over the limit") << "ab"
                                                  << "abあ" << 3 << 3 << 1 << "ab" << 2 << "";
    QTest::newRow("paste cut between characters") << ""
                                                  << "あいう" << 3 << 5 << 1 << "あい" << 2 << "";
    // "a", "あ", "い" and "e" take 1+2+2+1=6 bytes against a limit of 5, so "い" is cut.
    QTest::newRow("insert in the middle") << "ae"
                                          << "aあいe" << 3 << 5 << 1 << "aあe" << 2 << "";
    QTest::newRow("replacing a selection") << "abcdef"
                                           << "abあef" << 3 << 5 << 1 << "abef" << 2 << "";
    // Only inserted text is trimmed. A deletion that still leaves 5 bytes over a limit of 3 is
    // kept.
    QTest::newRow("deleting over the limit") << "abcdef"
                                             << "abcde" << 5 << 3 << 1 << "abcde" << 5 << "";
    QTest::newRow("emoji refused") << "ab"
                                   << "a😀b" << 3 << 0 << 1 << "ab" << 1 << "😀";
    // "😀" is refused, "x" and "y" fit in 2 bytes and "z" is cut. Trimming for the limit adds
    // nothing to refused.
    QTest::newRow("emoji among pasted text") << ""
                                             << "x😀yz" << 5 << 2 << 1 << "xy" << 2 << "😀";
    QTest::newRow("kanji variant refused") << ""
                                           << "𠮷田" << 3 << 0 << 1 << "田" << 1 << "𠮷";
    // Of two equal emoji, the second one counts as inserted, so the caret ends at 2.
    QTest::newRow("same emoji twice at the start") << "😀"
                                                   << "😀😀" << 4 << 0 << 1 << "😀" << 2 << "😀";
    // With line breaks at 2 bytes, "a", the break and "b" fill the 4 bytes, so "c" is cut.
    QTest::newRow("line break counts two") << "a"
                                           << "a\nbc" << 4 << 4 << 2 << "a\nb" << 3 << "";
    QTest::newRow("wave dash has a CP932 form") << ""
                                                << "〜" << 1 << 0 << 1 << "〜" << 1 << "";
  }

  void guardsWhatOneEditInserted() {
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(int, caret);
    QFETCH(int, maxBytes);
    QFETCH(int, lineBreakBytes);
    QFETCH(QString, expected);
    QFETCH(int, expectedCaret);
    QFETCH(QString, refused);
    const auto guarded = GuardTypedText(before, after, caret, maxBytes, lineBreakBytes);
    QCOMPARE(guarded.text, expected);
    QCOMPARE(guarded.caret, expectedCaret);
    QCOMPARE(guarded.refused, refused);
    // changed must be true exactly when the guarded text differs from the edit's result.
    QCOMPARE(guarded.changed, expected != after);
  }

  void countsStoredBytes() {
    // "a" and "ｱ" count 1 byte each and "あ" counts 2. The second argument sets the bytes of a line
    // break, and "😀" counts 2 here.
    QCOMPARE(StoredByteLength(QStringLiteral("aｱあ")), 4);
    QCOMPARE(StoredByteLength(QStringLiteral("a\nb"), 2), 4);
    QCOMPARE(StoredByteLength(QStringLiteral("a😀"), 1), 3);
  }
};

// No widgets are made, so the test runs without a GUI.
QTEST_GUILESS_MAIN(TextGuardTest)
#include "text_guard_test.moc"
