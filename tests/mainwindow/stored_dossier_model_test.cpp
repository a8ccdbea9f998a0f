// The stored-dossier model against the real main window: for dossiers of a
// generated store, given classification codes, lookups, post codes, text
// tables, pictures and a cost comparison, every text control of the entry
// pages shows what the model computes from the stored rows alone.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "common/cp932_codec.h"
#include "dossier/classification_names.h"
#include "dossier/stored_dossier_model.h"
#include "mainwindow/scroll_page.h"
#include "pages/shown_controls.h"
#include "tests/mainwindow/lifecycle_fixture.h"

using tessaline::kNo;
using tessaline::store::Value;
using tessaline::test::Action;
using tessaline::test::Button;
using tessaline::test::LifecycleSession;

namespace {

std::string Sjis(const char* utf8) { return tessaline::Utf8ToCp932(utf8).bytes; }

// Code tables of the selectors and lookups.
void AddCodes(tessaline::store::TDM1& dm) {
  const auto add = [&dm](const char* table, Value code, const char* title) {
    dm.table(table).appendRow({std::move(code), Value(Sjis(title))});
  };
  add("NT_STBL_INFO_GRP1", Value("1"), "一般");
  add("NT_STBL_INFO_GRP1", Value("2"), "特定");
  add("NT_STBL_INFO_GRP3", Value(std::int64_t{101}), "共通工");
  add("NT_STBL_INFO_GRP3", Value(std::int64_t{102}), "土工");
  add("NT_STBL_INFO_GRP4", Value(std::int64_t{10101}), "作業土工");
  add("NT_STBL_INFO_GRP5", Value(std::int64_t{1010101}), "床掘り");
  add("NT_STBL_INFO_GRP2", Value(std::int64_t{101010101}), "機械掘削");
  add("NT_STBL_INFO_EV_ORGAN", Value("01"), "評価機関一");
  add("NT_STBL_INFO_EV_ORGAN", Value("02"), "評価機関二");
}

// The field of a classification level's code, for the tables of the test.
const char* Field(int level, int classification) {
  static std::map<std::pair<int, int>, std::string> names;
  std::string& name = names[{level, classification}];
  if (name.empty()) name = tessaline::ClassificationCodeField(level, classification);
  return name.c_str();
}

struct StoredValue {
  const char* table;
  const char* field;
  Value value;
};

// Gives the dossier at `row` these stored values (its rows are made when missing).
void Store(tessaline::store::TDM1& dm, int row, const std::vector<StoredValue>& values) {
  dm.main().moveTo(row);
  for (const StoredValue& v : values) {
    auto& cursor = dm.cursor(v.table);
    if (cursor.state() == tessaline::store::CursorState::kBrowse) cursor.edit();
    cursor.setValue(v.field, v.value);
    cursor.post();
  }
}

// The comparison lines of the current dossier's comparison row: `kind`
// "0" for the new technology, "1" for the conventional one.
void SetLines(tessaline::store::TDM1& dm, const char* view, const char* kind, const std::vector<double>& prices) {
  auto& lines = dm.cursor(view);
  while (lines.rowCount() > 0) {
    lines.first();
    lines.deleteRow();
  }
  for (const double price : prices) {
    lines.insert();
    lines.setValue("RECORD_TYPE", Value(kind));
    lines.setValue("PRICE", Value(price));
    lines.post();
  }
}

// The named text controls of the entry pages, without the construction
// conditions (their answers follow the definitions file, not the rows).
std::vector<QWidget*> TextControls(tessaline::TFrmMain& form) {
  QWidget* conditions = form.findChild<QWidget*>(QStringLiteral("lblNoCnst"))->parentWidget();
  std::vector<QWidget*> controls;
  for (int page = 0; page < 4; ++page) {
    for (QWidget* w : form.EntryPage(page)->Panel()->findChildren<QWidget*>()) {
      if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_"))) continue;
      if (conditions->isAncestorOf(w)) continue;
      const bool text = qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) ||
                        qobject_cast<QTextEdit*>(w) || qobject_cast<QComboBox*>(w);
      if (text) controls.push_back(w);
    }
  }
  // Labels that show the dossier rather than a caption.
  for (const char* name : {"TECH_TITLE2", "TECH_TITLE3", "TECH_TITLE4", "lblCOST_TYPE", "Label119", "Label217"})
    if (auto* label = form.findChild<QLabel*>(QString::fromLatin1(name))) controls.push_back(label);
  return controls;
}

}  // namespace

class StoredDossierModelTest : public QObject {
  Q_OBJECT

 private slots:
  void everyControlShowsWhatTheModelComputes() {
    constexpr int kDossiers = 8;
    LifecycleSession s(kDossiers);
    auto& dm = s.Data();
    AddCodes(dm);
    // The generated codes are random digits; a code its table does not hold
    // leaves the title of the dossier shown before on display, which a
    // stored dossier does not have. The dossiers start without codes.
    const Value conventional(Sjis("従来工法")), unit("m"), empty;
    for (int row = 0; row < kDossiers; ++row) {
      std::vector<StoredValue> none;
      for (int k = 1; k <= tessaline::kClassifications; ++k)
        for (int n = 1; n <= tessaline::kClassificationLevels; ++n)
          none.push_back({"NT_TBL_MAIN", Field(n, k), empty});
      // A conventional technology with its basis: leaving the dossier asks nothing.
      none.push_back({"NT_TBL_DETAIL", "COMPARE_TECH_TITLE", conventional});
      none.push_back({"NT_TBL_COMPARE_MAIN", "BASE_UNIT", unit});
      Store(dm, row, none);
    }
    // Dossier 0, opened first: every kind of computed text.
    Store(dm, 0,
          {{"NT_TBL_MAIN", "GRP_CODE1", Value("2")},
           {"NT_TBL_MAIN", "LEVEL1_COMBO", Value("101")},
           {"NT_TBL_MAIN", "LEVEL2_COMBO", Value("10101")},
           {"NT_TBL_MAIN", "LEVEL3_COMBO", Value("1010101")},
           {"NT_TBL_MAIN", "LEVEL4_COMBO", Value("101010101")},
           {"NT_TBL_MAIN", "LEVEL1_COMBO2", Value("102")},
           {"NT_TBL_MAIN", "LEVEL3_COMBO2", Value("9999999")},
           {"NT_TBL_DETAIL", "EVALUATE_ORGAN_CODE", Value("02")},
           {"NT_TBL_DETAIL", "SALES_POST_CODE", Value(Sjis("〒123-4567"))},
           {"NT_TBL_DETAIL", "SALES_POST_CODE_BUSINESS", Value(Sjis("東京都〒10-"))},
           {"NT_TBL_DETAIL", "RESULTS_MOC", Value()},
           {"NT_TBL_DETAIL", "COST_TYPE", Value("7")},
           {"NT_TBL_DESCRIPTION", "SUMMARY_DESC", Value(Sjis("一行目\r\n二行目\n三行目"))},
           {"NT_TBL_DESCRIPTION", "FEATURE_TABLE", Value(Sjis("2\t1\t5\t2\r\n見出し\t値\r\n表の題\r\n"))},
           {"NT_TBL_DESCRIPTION", "TEST_TABLE", Value("x\t1\t0\t0\r\n")},
           {"NT_TBL_COMPARE_MAIN", "REC_ID", Value(std::int64_t{1})},
           {"NT_TBL_COMPARE_MAIN", "RATE_COST", Value(-12.5)},
           {"NT_TBL_COMPARE_MAIN", "RATE_PROCESS", Value()},
           {"NT_TBL_COMPARE_MAIN", "BASE_UNIT", Value("km")}});
    SetLines(dm, "NT_TBL_COMPARE_DETAIL1", "0", {1000.25, 99.5});
    SetLines(dm, "NT_TBL_COMPARE_DETAIL2", "1", {2000});
    // Dossier 1: the first lookup items, another cost type.
    Store(dm, 1,
          {{"NT_TBL_MAIN", "GRP_CODE1", Value("1")},
           {"NT_TBL_DETAIL", "EVALUATE_ORGAN_CODE", Value("01")},
           {"NT_TBL_DETAIL", "COST_TYPE", Value("9")}});
    dm.main().first();
    s.Form().DisablePost();
    // Read before the window opens it: opening brings the rates in line with the cost lines.
    const tessaline::store::StoredDossierModel first(dm, dm.main().fieldText("REG_NO"));

    int compared = 0;
    for (int row = 0; row < kDossiers; ++row) {
      dm.main().moveTo(row);
      const std::string regNo = dm.main().fieldText("REG_NO");
      Action(s.Form(), "ActEdit")->trigger();
      const tessaline::store::StoredDossierModel model(dm, regNo);
      QVERIFY(model.Found());
      const tessaline::pages::ShownControls shown({&s.Form()});
      for (QWidget* control : TextControls(s.Form())) {
        const std::string name = control->objectName().toStdString();
        if (shown.Text(name) != model.Text(name)) {
          QFAIL(qPrintable(QStringLiteral("%1 of %2: shown \"%3\", model \"%4\"")
                               .arg(QString::fromStdString(name), QString::fromStdString(regNo),
                                    tessaline::Cp932ToUtf8(shown.Text(name)).c_str(),
                                    tessaline::Cp932ToUtf8(model.Text(name)).c_str())));
        }
        ++compared;
      }
      for (const char* grid : {"SUMMARY_TABLE", "FEATURE_TABLE", "CNST_METHOD_TABLE", "CNST_COST_TABLE", "TEST_TABLE"}) {
        const tessaline::TextGrid fromWindow = shown.Grid(grid), fromRows = model.Grid(grid);
        for (int r = 0; r < tessaline::TextGrid::kSize; ++r)
          for (int c = 0; c < tessaline::TextGrid::kSize; ++c)
            QVERIFY2(fromWindow.Cell(c, r) == fromRows.Cell(c, r),
                     qPrintable(QStringLiteral("%1 (%2, %3) of %4").arg(grid).arg(c).arg(r).arg(regNo.c_str())));
      }
      // Empty record counts show "0", which marks the dossier changed.
      if (s.Form().PostButtonEnabled()) s.Messages().Answer(kNo);
      Button(s.Form(), "BitBtn2")->click();
      QCOMPARE(s.Form().RecordTypeIndex(), -1);
    }
    QVERIFY(compared > kDossiers * 100);

    // The texts the dossier given by hand shows, spelled out.
    const std::vector<std::pair<const char*, std::string>> expected = {
        {"GRP_TITLE1", Sjis("特定")},
        {"Level1", Sjis("共通工")},
        {"Level4", Sjis("機械掘削")},
        {"Level1_2", Sjis("土工")},
        {"Level2_2", ""},
        {"Level3_2", ""},
        {"EVALUATE_ORGAN_CODE", Sjis("評価機関二")},
        {"SALES_POST_CODE1", "123"},
        {"SALES_POST_CODE2", "4567"},
        {"SALES_POST_CODE_BUSINESS1", "10"},
        {"SALES_POST_CODE_BUSINESS2", ""},
        {"RESULTS_MOC", "0"},
        {"SUMMARY_DESC", Sjis("一行目\r\n二行目\r\n三行目")},
        {"FEATURE_TABLE_TITLE", Sjis("表の題")},
        {"eTCntFEATUREcol", "3"},
        {"eTCntFEATURErow", "2"},
        {"eTCntTEST_TITLEScol", "0"},
        {"lblCOST_TYPE", Sjis("サイクルコスト型：Ｄ(Ⅰ)型")},
        {"Label119", "12.5"},
        {"Label217", "0"},
        {"TOTAL_NEW_TECH", "1099.75"},
        {"TOTAL_OLD_TECH", "2000"},
        {"BASE_UNIT", "km"},
    };
    for (const auto& [control, text] : expected)
      QVERIFY2(first.Text(control) == text, (std::string(control) + ": " + first.Text(control)).c_str());
    QCOMPARE(first.Grid("FEATURE_TABLE").Cell(1, 1), Sjis("見出し"));
    QCOMPARE(first.Grid("FEATURE_TABLE").Cell(0, 21), std::string("21"));
    QVERIFY(!tessaline::store::StoredDossierModel(dm, "XXK-999999").Found());
  }
};

QTEST_MAIN(StoredDossierModelTest)
#include "stored_dossier_model_test.moc"
