// The classification selectors on real widgets: lists filled by code
// ranges, choices clearing the lower levels of their own classification,
// stored codes shown as titles, and the completion of levels without entries.

#include <QTest>

#include "common/cp932_codec.h"
#include "pages/classification_selectors.h"
#include "pages/required_check.h"
#include "tests/pages/pages_fixture.h"
#include "widgets/db_edit.h"

namespace tessaline::test {

using pages::ClassificationSelectors;
using pages::LevelList;

namespace {

// Drives the classification selectors of a fresh pages fixture the way a user does, and checks
// what the lists offer, which codes the edits and the main row hold, and what the completeness
// check reports. Each test starts from init, which fills four code tables, starts a new dossier
// and switches the save state off; cleanup destroys the fixture, so no codes or choices pass from
// one test to the next. Choose and Path pick titles through a level list's popup and its activated
// signal. The checks read back CodeEdit text, list text and fields of the current main row, where
// each code is stored as a double with its title in CP932 bytes.
void AddCodes(store::TDM1& dm, const char* table, std::initializer_list<std::pair<int, const char*>> rows) {
  for (const auto& [code, title] : rows)
    dm.table(table).appendRow({store::Value(static_cast<double>(code)), store::Value(Utf8ToCp932(title).bytes)});
}

// Every item text in index order, so a comparison also checks the order and any empty items.
QStringList Items(const QComboBox& list) {
  QStringList items;
  for (int i = 0; i < list.count(); ++i) items << list.itemText(i);
  return items;
}

}  // namespace

class ClassificationSelectorsTest : public QObject {
  Q_OBJECT

 private:
  // Made anew by init for each test and reset by cleanup.
  std::unique_ptr<PagesOnStore> store_;
  ClassificationSelectors& selectors() { return store_->pages->Selectors(); }
  // Level and classification both count from 1, as Path's n + 1 shows.
  LevelList& List(int level, int k) { return *selectors().List(level, k); }
  QString Code(int level, int k) { return selectors().CodeEdit(level, k)->text(); }
  // Reads the stored row rather than the edit, which shows that a choice reached the store.
  std::string StoredCode(const char* field) { return store_->dm().main().fieldText(field); }

  // Drops the list down and picks the item, as the user does.
  void Choose(int level, int k, const QString& title) {
    LevelList& list = List(level, k);
    // Opening and closing the popup fills the list for the current parent code, as a drop-down
    // does; without it findText would search what the list held before.
    list.showPopup();
    const int index = list.findText(title);
    list.hidePopup();
    QVERIFY2(index >= 0, qPrintable(title + " is not offered"));
    list.setCurrentIndex(index);
    // setCurrentIndex does not raise activated, which Qt emits only for user picks; emitting it
    // runs the selectors' response to a real choice.
    emit list.activated(index);
  }

  // Top down, titles[0] at level 1 and so on, since each level's list depends on the code chosen
  // above it.
  void Path(int k, const QStringList& titles) {
    for (int n = 0; n < titles.size(); ++n) Choose(n + 1, k, titles[n]);
  }

  // The classification items of the completeness check.
  std::vector<std::string> MissingClassifications() {
    std::vector<std::string> items;
    // Only items that start with the classification prefix are kept, so the other fields a new
    // dossier lacks don't affect these tests.
    for (const store::MissingItem& item : pages::MissingItems(*store_->pages, store_->dm(), store_->form, false))
      if (item.text.starts_with("･ 分類")) items.push_back(item.text);
    return items;
  }

 private slots:
  void init() {
    store_ = std::make_unique<PagesOnStore>();
    store::TDM1& dm = store_->dm();
    // Code 103 has an empty title, and the rows are not in code order.
    AddCodes(dm, "NT_STBL_INFO_GRP3", {{101, "共通工"}, {103, ""}, {102, "土工"}});
    // Table order, one empty title and neighbours just outside 101's range.
    AddCodes(dm, "NT_STBL_INFO_GRP4",
             {{10205, "土工A"}, {10102, "構造物取壊し工"}, {10101, "作業土工"}, {10150, ""}, {10100, "零番"},
              {10200, "外側"}, {10099, "手前"}});
    AddCodes(dm, "NT_STBL_INFO_GRP5", {{1010101, "床掘り"}, {1010102, "埋戻し"}, {1020501, "掘削"}});
    AddCodes(dm, "NT_STBL_INFO_GRP2", {{101010101, "土砂床掘り"}, {101010102, "岩盤床掘り"}});
    selectors().NewDossier();
    // Switched off after NewDossier, so a test can see whether a choice turns it on.
    store_->form.postEnabled = false;
  }
  void cleanup() { store_.reset(); }

  void levelTwoOffersTheRangeOfItsParentInTableOrder() {
    List(2, 1).showPopup();
    List(2, 1).hidePopup();
    // Without a level-1 code, level 2 offers nothing.
    QVERIFY2(Items(List(2, 1)).isEmpty(), "no level 1 chosen: nothing to offer");

    Choose(1, 1, QStringLiteral("共通工"));
    QCOMPARE(Code(1, 1), QStringLiteral("101"));
    List(2, 1).showPopup();
    List(2, 1).hidePopup();
    // For parent 101 the list holds 10102, 10101 and 10100 in table order: 10099 and 10200 fall
    // outside the range, and 10150 drops out for its empty title.
    QCOMPARE(Items(List(2, 1)), (QStringList{QStringLiteral("構造物取壊し工"), QStringLiteral("作業土工"),
                                              QStringLiteral("零番")}));
    QCOMPARE(Items(List(1, 1)), (QStringList{QStringLiteral("共通工"), QStringLiteral("土工")}));
    List(1, 2).showPopup();
    List(1, 2).hidePopup();
    // Classification 2's level-1 list starts with an empty item that classification 1's lacks;
    // picking it clears that classification, as the later tests do.
    QCOMPARE(Items(List(1, 2)), (QStringList{QString(), QStringLiteral("共通工"), QStringLiteral("土工")}));
  }

  void choicesStoreCodesAndClearOnlyLowerLevelsOfTheirClassification() {
    Path(1, {QStringLiteral("共通工"), QStringLiteral("作業土工"), QStringLiteral("床掘り"), QStringLiteral("土砂床掘り")});
    Path(2, {QStringLiteral("共通工"), QStringLiteral("作業土工"), QStringLiteral("埋戻し")});
    QVERIFY2(store_->form.postEnabled, "a choice switches the save state on");
    QCOMPARE(Code(4, 1), QStringLiteral("101010101"));
    QCOMPARE(StoredCode("LEVEL4_COMBO"), std::string("101010101"));
    // 埋戻し, picked at level 3 of classification 2, is stored under LEVEL3_COMBO2.
    QCOMPARE(StoredCode("LEVEL3_COMBO2"), std::string("1010102"));

    // A new level-1 code for classification 1 clears its levels 2 to 4 in the edits, the lists and
    // the row, while classification 2 keeps its level 3.
    Choose(1, 1, QStringLiteral("土工"));
    QCOMPARE(Code(1, 1), QStringLiteral("102"));
    for (int n = 2; n <= 4; ++n) {
      QVERIFY(Code(n, 1).isEmpty());
      QVERIFY(List(n, 1).currentText().isEmpty());
    }
    QCOMPARE(StoredCode("LEVEL2_COMBO"), std::string());
    QCOMPARE(Code(3, 2), QStringLiteral("1010102"));
    QCOMPARE(List(3, 2).currentText(), QStringLiteral("埋戻し"));

    // 床掘り shares the level-2 parent 10101, so level 2 stays as it was.
    Choose(3, 2, QStringLiteral("床掘り"));
    QCOMPARE(Code(2, 2), QStringLiteral("10101"));
    QCOMPARE(Code(3, 2), QStringLiteral("1010101"));

    // The empty first item clears the whole classification.
    Path(3, {QStringLiteral("共通工"), QStringLiteral("作業土工")});
    // Clears all four levels of classification 3 only; classification 2's level 2 still holds
    // 10101 below.
    Choose(1, 3, QString());
    for (int n = 1; n <= 4; ++n) {
      QVERIFY(Code(n, 3).isEmpty());
      QVERIFY(List(n, 3).currentText().isEmpty());
    }
    QCOMPARE(Code(2, 2), QStringLiteral("10101"));
  }

  void storedCodesShowTheirTitles() {
    Path(1, {QStringLiteral("共通工"), QStringLiteral("作業土工")});
    // Reading the stored codes back turns them into titles.
    selectors().EditDossier();
    QCOMPARE(List(2, 1).currentText(), QStringLiteral("作業土工"));

    // A code the table does not hold shows no title: not the one shown
    // before (another dossier's), which would pass the completeness check.
    selectors().CodeEdit(2, 1)->setTextAndCaret(QStringLiteral("10177"), 0);
    selectors().SetGrpTitle();
    QVERIFY(List(2, 1).currentText().isEmpty());
    QCOMPARE(List(1, 1).currentText(), QStringLiteral("共通工"));
    QVERIFY(List(3, 1).currentText().isEmpty());
    // A level without a title makes classification 1 count as missing.
    QCOMPARE(MissingClassifications(), std::vector<std::string>{"･ 分類(選択)"});
  }

  // Codes stored outside the range an earlier drop-down chose still show
  // their titles, so that the completeness check sees them.
  void storedCodesShowTheirTitlesAfterADropDown() {
    Path(1, {QStringLiteral("共通工"), QStringLiteral("作業土工"), QStringLiteral("床掘り")});
    // These codes lie under 102, outside the lists the 101 path filled, and are set straight into
    // the edits.
    for (const auto& [level, code] : {std::pair{1, "102"}, {2, "10205"}, {3, "1020501"}})
      selectors().CodeEdit(level, 1)->setTextAndCaret(QString::fromLatin1(code), 0);
    selectors().SetGrpTitle();
    QCOMPARE(List(1, 1).currentText(), QStringLiteral("土工"));
    QCOMPARE(List(2, 1).currentText(), QStringLiteral("土工A"));
    QCOMPARE(List(3, 1).currentText(), QStringLiteral("掘削"));
  }

  void levelCodesFormAPath_data() {
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("all three") << QStringList{"101", "10101", "1010101"} << QStringList{"101", "10101", "1010101"};
    QTest::newRow("two") << QStringList{"101", "10101", ""} << QStringList{"101", "10101", ""};
    QTest::newRow("one") << QStringList{"101", "", ""} << QStringList{"101", "", ""};
    // Codes count only as an unbroken path from level 1: a gap or a missing level 1 gives three
    // empty codes.
    QTest::newRow("gap at level 2") << QStringList{"101", "", "1010101"} << QStringList{"", "", ""};
    QTest::newRow("none at level 1") << QStringList{"", "10101", "1010101"} << QStringList{"", "", ""};
  }
  void levelCodesFormAPath() {
    QFETCH(QStringList, codes);
    QFETCH(QStringList, expected);
    // Only levels 1 to 3 of classification 1 are set; level 4 stays as init left it.
    for (int n = 0; n < 3; ++n) selectors().CodeEdit(n + 1, 1)->setTextAndCaret(codes[n], 0);
    const pages::LevelCodes got = selectors().GetLevelCodes();
    QCOMPARE((QStringList{QString::fromStdString(got.code1), QString::fromStdString(got.code2),
                          QString::fromStdString(got.code3)}),
             expected);
  }

  void completenessFillsLevelsWithoutEntries() {
    // 10102 has no level-3 entries: levels 3 and 4 are completed with "00".
    Path(1, {QStringLiteral("共通工"), QStringLiteral("構造物取壊し工")});
    // Classification 2 stops at level 1 although level 2 offers choices.
    Path(2, {QStringLiteral("共通工")});
    // Classification 3 is complete down to level 3; level 4 has no entries.
    Path(3, {QStringLiteral("共通工"), QStringLiteral("作業土工"), QStringLiteral("埋戻し")});
    // Switched on by hand, so the check below shows that completion switches it off.
    store_->form.postEnabled = true;

    // The check completes the levels as it runs, so the stored codes are read only after it.
    const std::vector<std::string> missing = MissingClassifications();
    QCOMPARE(missing, (std::vector<std::string>{"･ 分類2(選択)"}));
    // Worked: 10102 has no level-3 rows, so level 3 becomes 10102 plus 00, giving 1010200, and
    // level 4 adds another 00, giving 101020000.
    QCOMPARE(StoredCode("LEVEL3_COMBO"), std::string("1010200"));
    QCOMPARE(StoredCode("LEVEL4_COMBO"), std::string("101020000"));
    // Classification 3 ends at 1010102, which has no level-4 rows, so level 4 becomes 101010200.
    QCOMPARE(StoredCode("LEVEL4_COMBO3"), std::string("101010200"));
    // Classification 2 stopped at level 1 while level 2 had entries, so nothing is filled in and
    // it is reported missing.
    QVERIFY(StoredCode("LEVEL2_COMBO2").empty());
    QVERIFY2(!store_->form.postEnabled, "the completion switches the save state off");

    // Without level 1, classification 1 is missing; the others are optional.
    Choose(1, 2, QString());
    Choose(1, 3, QString());
    // Classification 1's list has no empty item, so its code edit and edit text are emptied
    // directly.
    selectors().CodeEdit(1, 1)->setTextAndCaret(QString(), 0);
    List(1, 1).setEditText(QString());
    QCOMPARE(MissingClassifications(), (std::vector<std::string>{"･ 分類(選択)"}));
  }
};

}  // namespace tessaline::test

// Runs this test class as the program's main.
QTEST_MAIN(tessaline::test::ClassificationSelectorsTest)
#include "classification_selectors_test.moc"
