// The utility-model and patent option groups on the records page: what each
// click, arrow key, opening and typed patent number stores, selects and
// enables.

#include <QRadioButton>
#include <QTest>

#include "pages/patent_groups.h"
#include "tests/pages/pages_fixture.h"
#include "widgets/db_edit.h"
#include "widgets/db_memo.h"

namespace tessaline::test {

using pages::PatentGroups;

// Sets stored codes, opens the dossier through the patent groups, then clicks, presses keys or
// types, and checks the detail and picture fields, the radio buttons' checked and enabled states,
// and the post button.
class PatentGroupsTest : public QObject {
  Q_OBJECT

  std::unique_ptr<PagesOnStore> store_;

  // Finds the PatentGroups among all the dossier steps by dynamic_cast; qFatal ends the run if
  // there is none.
  PatentGroups& patents() {
    for (DossierSteps* steps : store_->pages->AllSteps())
      if (auto* found = dynamic_cast<PatentGroups*>(steps)) return *found;
    qFatal("no patent groups");
  }
  QRadioButton& Rb(const char* name) { return *store_->Control<QRadioButton>(name); }
  // Reads the field text of the current detail row; the next helper does the same for the picture
  // row.
  std::string Detail(const char* field) { return store_->dm().cursor("NT_TBL_DETAIL").fieldText(field); }
  std::string Picture(const char* field) { return store_->dm().cursor("NT_TBL_PICTURE").fieldText(field); }
  // Stores these values in the dossier's rows and opens it again.
  void Open(const std::vector<std::pair<const char*, std::string>>& detail,
            const std::vector<std::pair<const char*, std::string>>& pictures = {}) {
    // Both tables are put into edit state and posted, even when no values are given. An empty
    // string is stored as a default-constructed store::Value rather than as text.
    for (const auto& [table, values] : {std::pair{"NT_TBL_DETAIL", detail}, std::pair{"NT_TBL_PICTURE", pictures}}) {
      store::Cursor& cursor = store_->dm().cursor(table);
      cursor.edit();
      for (const auto& [field, value] : values) cursor.setValue(field, value.empty() ? store::Value() : store::Value(value));
      cursor.post();
    }
    // EditDossier rereads the rows into the groups. Clearing postEnabled afterwards means that
    // only the test's later actions can turn posting on.
    patents().EditDossier();
    store_->form.postEnabled = false;
  }
  std::vector<std::string> IdeaCodes() {
    return {Detail("CERTIFY_IDEA_STAT"), Detail("CERTIFY_IDEA_GENERAL"), Detail("CERTIFY_IDEA_PRIVATE")};
  }
  std::vector<std::string> PatentCodes(int k) {
    const std::string n = std::to_string(k);
    // The codes of patent k come from fields with k appended, in the order status flag, general,
    // private.
    return {Picture(("CERTIFY_PATENT_FLG" + n).c_str()), Picture(("CERTIFY_PATENT_GENERAL" + n).c_str()),
            Picture(("CERTIFY_PATENT_PRIVATE" + n).c_str())};
  }
  using Codes = std::vector<std::string>;

 private slots:
  void init() { store_ = std::make_unique<PagesOnStore>(); }
  void cleanup() { store_.reset(); }

  // Choosing status 2 stores "9" for both licences, unchecks and disables the four licence
  // buttons, and empties and disables the number.
  void pendingStatusGreysTheLicencesAndTheNumber() {
    Open({{"CERTIFY_IDEA_STAT", "1"}, {"CERTIFY_IDEA_GENERAL", "1"}, {"CERTIFY_IDEA_PRIVATE", "0"},
          {"CERTIFY_IDEA_NO", "123"}});
    QVERIFY(Rb("RbCERTIFY_IDEA_GENERAL_Y").isChecked());
    QTest::mouseClick(&Rb("RbCERTIFY_IDEA_STAT2"), Qt::LeftButton);
    QCOMPARE(IdeaCodes(), (Codes{"2", "9", "9"}));
    for (const char* name : {"RbCERTIFY_IDEA_GENERAL_Y", "RbCERTIFY_IDEA_GENERAL_N", "RbCERTIFY_IDEA_PRIVATE_Y",
                             "RbCERTIFY_IDEA_PRIVATE_N"}) {
      QVERIFY2(!Rb(name).isChecked() && !Rb(name).isEnabled(), name);
    }
    auto* number = store_->Control<DBEdit>("CERTIFY_IDEA_NO");
    QVERIFY(!number->isEnabled());
    QCOMPARE(number->text(), QString());
    QVERIFY(store_->form.postEnabled);
  }

  // Moving from status 4 to 1 stores "0" for both licences and checks and enables their No
  // buttons.
  void availableStatusOffersTheLicencesAsNo() {
    Open({{"CERTIFY_IDEA_STAT", "4"}});
    QTest::mouseClick(&Rb("RbCERTIFY_IDEA_STAT1"), Qt::LeftButton);
    QCOMPARE(IdeaCodes(), (Codes{"1", "0", "0"}));
    QVERIFY(Rb("RbCERTIFY_IDEA_GENERAL_N").isChecked() && Rb("RbCERTIFY_IDEA_GENERAL_N").isEnabled());
    QVERIFY(Rb("RbCERTIFY_IDEA_PRIVATE_N").isChecked());
    QVERIFY(store_->Control<DBEdit>("CERTIFY_IDEA_NO")->isEnabled());
  }

  // Pressing and releasing the button that is already checked leaves the "3" set directly on the
  // cursor and leaves posting off, so nothing is stored unless the selection changes.
  void pressOnTheSelectedButtonStoresNothing() {
    Open({{"CERTIFY_IDEA_STAT", "4"}});
    QVERIFY(Rb("RbCERTIFY_IDEA_STAT4").isChecked());
    store::Cursor& detail = store_->dm().cursor("NT_TBL_DETAIL");
    detail.edit();
    detail.setValue("CERTIFY_IDEA_STAT", std::string("3"));
    QTest::mousePress(&Rb("RbCERTIFY_IDEA_STAT4"), Qt::LeftButton);
    QTest::mouseRelease(&Rb("RbCERTIFY_IDEA_STAT4"), Qt::LeftButton);
    QCOMPARE(Detail("CERTIFY_IDEA_STAT"), std::string("3"));
    QVERIFY(!store_->form.postEnabled);
  }

  void arrowKeysStoreTheButtonReached() {
    Open({{"CERTIFY_IDEA_STAT", "1"}, {"CERTIFY_IDEA_GENERAL", "1"}, {"CERTIFY_IDEA_PRIVATE", "1"}});
    // The down arrow has moved focus and selection to the next status when it is released.
    QRadioButton& pending = Rb("RbCERTIFY_IDEA_STAT2");
    pending.setFocus();
    pending.setChecked(true);
    // Only the release is sent; the codes stored are those of the button that is checked when the
    // release arrives.
    QTest::keyRelease(&pending, Qt::Key_Down);
    QCOMPARE(IdeaCodes(), (Codes{"2", "9", "9"}));
    QVERIFY(store_->form.postEnabled);
    // Any other key stores nothing.
    store::Cursor& detail = store_->dm().cursor("NT_TBL_DETAIL");
    detail.setValue("CERTIFY_IDEA_STAT", std::string("3"));
    // Releasing Space leaves the directly set "3" untouched.
    QTest::keyRelease(&pending, Qt::Key_Space);
    QCOMPARE(Detail("CERTIFY_IDEA_STAT"), std::string("3"));
  }

  // Opening rewrites codes. Status 5 becomes 1 with general 0 and private 1. Status 1 turns empty
  // or 9 licences into 0. An empty status becomes 4 with licences 9. Pending status 2 forces both
  // licences to 9. An empty patent status becomes 4.
  void openingRewritesTheStoredCodes_data() {
    QTest::addColumn<QStringList>("stored");  // status, general, private, patent status
    QTest::addColumn<QStringList>("codes");   // after opening
    QTest::addColumn<QStringList>("selected");
    QTest::newRow("5") << QStringList{"5", "", "", "4"} << QStringList{"1", "0", "1", "4"}
                       << QStringList{"RbCERTIFY_IDEA_STAT1", "RbCERTIFY_IDEA_GENERAL_N", "RbCERTIFY_IDEA_PRIVATE_Y"};
    QTest::newRow("1 without licences") << QStringList{"1", "", "", "4"} << QStringList{"1", "0", "0", "4"}
                                        << QStringList{"RbCERTIFY_IDEA_GENERAL_N", "RbCERTIFY_IDEA_PRIVATE_N"};
    QTest::newRow("1 with a general licence")
        << QStringList{"1", "1", "9", "4"} << QStringList{"1", "1", "0", "4"}
        << QStringList{"RbCERTIFY_IDEA_GENERAL_Y", "RbCERTIFY_IDEA_PRIVATE_N"};
    QTest::newRow("empty") << QStringList{"", "1", "0", ""} << QStringList{"4", "9", "9", "4"}
                           << QStringList{"RbCERTIFY_IDEA_STAT4"};
    QTest::newRow("pending") << QStringList{"2", "1", "1", "4"} << QStringList{"2", "9", "9", "4"}
                             << QStringList{"RbCERTIFY_IDEA_STAT2"};
  }
  void openingRewritesTheStoredCodes() {
    QFETCH(QStringList, stored);
    QFETCH(QStringList, codes);
    QFETCH(QStringList, selected);
    Open({{"CERTIFY_IDEA_STAT", stored[0].toStdString()},
          {"CERTIFY_IDEA_GENERAL", stored[1].toStdString()},
          {"CERTIFY_IDEA_PRIVATE", stored[2].toStdString()},
          {"CERTIFY_PATENT_STAT", stored[3].toStdString()}});
    QCOMPARE(IdeaCodes(), (Codes{codes[0].toStdString(), codes[1].toStdString(), codes[2].toStdString()}));
    QCOMPARE(Detail("CERTIFY_PATENT_STAT"), codes[3].toStdString());
    // Only the named buttons are checked for being selected; the other buttons' states are not
    // tested here.
    for (const QString& name : selected) QVERIFY2(Rb(name.toLatin1().constData()).isChecked(), qPrintable(name));
  }

  void aTypedPatentNumberStartsAsPendingWithoutLicences() {
    // An empty patent number opens with all three codes at 9 and the buttons and patentee
    // disabled.
    Open({}, {{"CERTIFY_PATENT_NO1", ""}});
    QCOMPARE(PatentCodes(1), (Codes{"9", "9", "9"}));
    QVERIFY(!Rb("RbCERTIFY_PATENT_FLG_N1").isEnabled());
    QVERIFY(!store_->Control<DBEdit>("CERTIFY_PATENTEE1")->isEnabled());
    // One typed character sets the three codes to "0", checks and enables each No button, and
    // enables the patentee field.
    QTest::keyClicks(store_->Control<DBMemo>("CERTIFY_PATENT_NO1"), QStringLiteral("1"));
    QCOMPARE(PatentCodes(1), (Codes{"0", "0", "0"}));
    for (const char* name : {"RbCERTIFY_PATENT_FLG_N1", "RbCERTIFY_PATENT_GENERAL_N1", "RbCERTIFY_PATENT_PRIVATE_N1"})
      QVERIFY2(Rb(name).isChecked() && Rb(name).isEnabled(), name);
    QVERIFY(store_->Control<DBEdit>("CERTIFY_PATENTEE1")->isEnabled());
  }

  void anOpenedPatentShowsItsCodes() {
    // The stored flag 9 is rewritten to 0 when a number is present, so its No button is checked,
    // while the general 1 and private 0 are kept.
    Open({}, {{"CERTIFY_PATENT_NO2", "P-2"}, {"CERTIFY_PATENT_GENERAL2", "1"}, {"CERTIFY_PATENT_FLG2", "9"},
              {"CERTIFY_PATENT_PRIVATE2", "0"}});
    QVERIFY(Rb("RbCERTIFY_PATENT_GENERAL_Y2").isChecked());
    QVERIFY(Rb("RbCERTIFY_PATENT_FLG_N2").isChecked());
    QVERIFY(Rb("RbCERTIFY_PATENT_PRIVATE_N2").isChecked());
    QCOMPARE(PatentCodes(2), (Codes{"0", "1", "0"}));
  }

  // Deleting the whole number sets the codes to 9 and empties the patentee and address both on
  // screen and in the picture row. It also disables those fields and unchecks and disables the Yes
  // flag.
  void deletingThePatentNumberClearsThePage() {
    Open({}, {{"CERTIFY_PATENT_NO3", "P-3"}, {"CERTIFY_PATENTEE3", "A"}, {"CERTIFY_ADDRESS3", "B"},
              {"CERTIFY_PATENT_FLG3", "1"}});
    auto* memo = store_->Control<DBMemo>("CERTIFY_PATENT_NO3");
    QCOMPARE(memo->toPlainText(), QStringLiteral("P-3"));
    memo->selectAll();
    QTest::keyClick(memo, Qt::Key_Delete);
    QCOMPARE(PatentCodes(3), (Codes{"9", "9", "9"}));
    for (const char* text : {"CERTIFY_PATENTEE3", "CERTIFY_ADDRESS3"}) {
      auto* edit = store_->Control<DBEdit>(text);
      QVERIFY2(edit->text().isEmpty() && !edit->isEnabled(), text);
      QCOMPARE(Picture(text), std::string());
    }
    QVERIFY(!Rb("RbCERTIFY_PATENT_FLG_Y3").isChecked() && !Rb("RbCERTIFY_PATENT_FLG_Y3").isEnabled());
  }

  void aNewDossierMarksEveryPatentCodeNotApplying() {
    std::vector<std::pair<const char*, std::string>> empty;
    for (const char* number : {"CERTIFY_PATENT_NO1", "CERTIFY_PATENT_NO2", "CERTIFY_PATENT_NO3", "CERTIFY_PATENT_NO4",
                               "CERTIFY_PATENT_NO5"})
      empty.emplace_back(number, "");
    Open({}, empty);
    store::Cursor& pictures = store_->dm().cursor("NT_TBL_PICTURE");
    pictures.edit();
    // Flag 4 is set to 1 just before NewDossier, which must still leave every patent, 1 through
    // kPatentCount, at 9, 9, 9, and select status 4.
    pictures.setValue("CERTIFY_PATENT_FLG4", std::string("1"));
    patents().NewDossier();
    for (int k = 1; k <= pages::kPatentCount; ++k) QCOMPARE(PatentCodes(k), (Codes{"9", "9", "9"}));
    QVERIFY(Rb("RbCERTIFY_IDEA_STAT4").isChecked());
  }
};

}  // namespace tessaline::test

// QTEST_MAIN supplies the QApplication and runs each private slot, with its data rows where a
// _data slot exists.
QTEST_MAIN(tessaline::test::PatentGroupsTest)
#include "patent_groups_test.moc"
