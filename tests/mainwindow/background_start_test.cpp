// The main window on a store whose tables after NT_TBL_MAIN are still being
// read: what the user does first waits for them with a progress indication,
// and every edit made then reaches the table files.
#include <QLineEdit>
#include <QTabWidget>

#include "common/cp932_codec.h"
#include "common/progress_service.h"
#include "tests/mainwindow/lifecycle_fixture.h"
#include "tests/mainwindow/typing.h"
#include "widgets/db_edit.h"

using tessaline::kNo;
using tessaline::kOk;
using tessaline::kYes;
using tessaline::Message;
using tessaline::MessageIcon;
using tessaline::store::TableReading;
using tessaline::test::Action;
using tessaline::test::Button;
using tessaline::test::FieldInFile;
using tessaline::test::LifecycleSession;
using tessaline::test::ProgramOnFolder;
using tessaline::test::RowsInFile;
namespace fs = std::filesystem;

namespace {

// The session's reading starts when the first action waits for it.
constexpr int kDossiers = 1500;

// The question expected first when a table file cannot be read; it is compared whole (title, text,
// icon and buttons) with the first message shown, and the data row's answer is queued for it.
const Message kRestoreQuestion{
    "Tessaline", "データファイルが壊れている可能性があります。\r\nシステムの自動バックアップデータを読み込みますか？",
    MessageIcon::None, kYes | kNo};
// The message expected after a declined restore question, just before the form hides.
const Message kEnding{"Tessaline", "システムを終了します。", MessageIcon::Error, kOk};

// A progress service that only counts: waits and over count the Waiting and WaitOver calls, and
// last and steps keep the done and total of the latest Waiting call, so a test can check that a
// wait reported progress and ended exactly once.
class CountedProgress : public tessaline::ProgressService {
 public:
  // Each call overwrites last and steps, so after a wait, steps holds the total of the final
  // report, which the tests compare with the number of store tables.
  void Waiting(const std::string&, int done, int total) override {
    ++waits;
    last = done;
    steps = total;
  }
  void WaitOver() override { ++over; }
  int waits = 0;
  int over = 0;
  int last = 0;
  int steps = 0;
};

// Types into a control of the entry pages; the text reaches its field.
void TypeInto(tessaline::TFrmMain& form, const char* control, const QString& text) {
  // The control is looked up by object name on each call, so a DBEdit of that name must exist on
  // the form; flush follows the typing so the text is in its field before any save is answered.
  auto* edit = tessaline::test::Find<tessaline::DBEdit>(form, control);
  tessaline::test::Type(edit, text);
  edit->flush();
}

// Stored text is CP932 bytes; turning it into UTF-8 and then into a QString lets a field read from
// a file be compared with the text a widget shows.
QString Shown(const std::string& cp932) { return QString::fromStdString(tessaline::Cp932ToUtf8(cp932)); }

}  // namespace

// Each test builds its own session of 1500 dossiers with TableReading::kMainFirst, so the main
// table is in memory while the others are still being read, and the first action that needs them
// has to wait.
class BackgroundStartTest : public QObject {
  Q_OBJECT

  // The session's reading must still run when the test acts.
  static bool StillReading(LifecycleSession& s) { return !s.Data().TablesRead(); }

 private slots:
  void editWaitsShowsTheDossierAndKeepsWhatIsTyped() {
    LifecycleSession s(kDossiers, 7, TableReading::kMainFirst);
    CountedProgress progress;
    s.Form().SetProgress(progress);
    // Without this check a fast read would let the test pass without any wait being exercised.
    QVERIFY2(StillReading(s), "the tables were read before the test could act");
    auto& mainCursor = s.Data().main();
    // Row 1497, one of the last dossiers, whose rows in the other tables must be read before the
    // entry page can show them.
    mainCursor.moveTo(kDossiers - 3);
    const std::string regNo = mainCursor.fieldText("REG_NO");
    // The expected company comes from the table file on disk, not from the session's memory, which
    // may not hold it yet.
    const std::string company = FieldInFile(s.Store(), "NT_TBL_DETAIL", "REG_NO", regNo, "SALES_COMPANY");

    // ActEdit must block until every table is read: at least one progress report, exactly one end
    // of the wait, and a total equal to the number of store tables.
    Action(s.Form(), "ActEdit")->trigger();
    QVERIFY(progress.waits > 0);
    QCOMPARE(progress.over, 1);
    QCOMPARE(progress.steps, static_cast<int>(tessaline::store::StoreTableNames().size()));
    // Page 1 is the entry page, and the main cursor must still be on the dossier chosen before the
    // wait.
    QCOMPARE(s.Form().PageControl()->currentIndex(), 1);
    QCOMPARE(mainCursor.fieldText("REG_NO"), regNo);
    QCOMPARE(tessaline::test::Find<tessaline::DBEdit>(s.Form(), "SALES_COMPANY")->text(), Shown(company));

    TypeInto(s.Form(), "SALES_COMPANY", QStringLiteral("typed after the wait"));
    // Both answers are queued before close; each is used only if its question is asked.
    s.Messages().Answer(kYes);  // save
    s.Messages().Answer(kYes);  // end without a comparison basis, if asked
    QVERIFY(s.Form().close());
    // The store is closed before the files are read, so they hold everything the save wrote.
    s.CloseStore();
    QCOMPARE(FieldInFile(s.Store(), "NT_TBL_DETAIL", "REG_NO", regNo, "SALES_COMPANY"),
             std::string("typed after the wait"));
    // A single detail row shows the save updated the dossier's row rather than adding one.
    QCOMPARE(RowsInFile(s.Store(), "NT_TBL_DETAIL", "REG_NO", regNo), 1);
    QCOMPARE(static_cast<int>(tessaline::store::Table::Open("m", s.Store() / "NT_TBL_MAIN.cds")->rowCount()),
             kDossiers);
  }

  void newWaitsAndTakesTheNumberAfterEveryStoredOne() {
    LifecycleSession s(kDossiers, 7, TableReading::kMainFirst);
    CountedProgress progress;
    s.Form().SetProgress(progress);
    QVERIFY2(StillReading(s), "the tables were read before the test could act");
    Action(s.Form(), "ActNew")->trigger();
    QVERIFY(progress.waits > 0);
    const std::string regNo = s.Data().main().fieldText("REG_NO");
    // RegNoOf(1501): the new number follows all 1500 stored dossiers, even though the tables
    // behind the main one were still being read when ActNew was triggered.
    QCOMPARE(regNo, tessaline::store::testing::RegNoOf(kDossiers + 1));
    TypeInto(s.Form(), "TECH_TITLE", QStringLiteral("new while reading"));
    s.Messages().Answer(kYes);  // save
    s.Messages().Answer(kYes);  // leave without a comparison basis
    // BitBtn2 leaves the entry page; page 0 is the list.
    Button(s.Form(), "BitBtn2")->click();
    QCOMPARE(s.Form().PageControl()->currentIndex(), 0);
    s.CloseStore();
    QCOMPARE(FieldInFile(s.Store(), "NT_TBL_MAIN", "REG_NO", regNo, "TECH_TITLE"), std::string("new while reading"));
    QCOMPARE(RowsInFile(s.Store(), "NT_TBL_DESCRIPTION", "REG_NO", regNo), 1);
    QCOMPARE(static_cast<int>(tessaline::store::Table::Open("m", s.Store() / "NT_TBL_MAIN.cds")->rowCount()),
             kDossiers + 1);
  }

  void deleteWaitsAndRemovesTheDossierFromEveryTable() {
    LifecycleSession s(kDossiers, 7, TableReading::kMainFirst);
    QVERIFY2(StillReading(s), "the tables were read before the test could act");
    // Row 10; the main cursor is moved before the delete so ActDell acts on that dossier.
    s.Data().main().moveTo(10);
    const std::string regNo = s.Data().main().fieldText("REG_NO");
    QCOMPARE(RowsInFile(s.Store(), "NT_TBL_DETAIL", "REG_NO", regNo), 1);
    // The lambda reopens the detail file on each call, so both counts come from disk.
    const auto details = [&s] { return tessaline::store::Table::Open("d", s.Store() / "NT_TBL_DETAIL.cds")->rowCount(); };
    const std::size_t detailsBefore = details();
    // The confirmation answer is queued before the trigger because the delete asks while the
    // action runs.
    s.Messages().Answer(kYes);
    Action(s.Form(), "ActDell")->trigger();
    // 1499 rows stay in memory after the delete.
    QCOMPARE(s.Data().main().rowCount(), kDossiers - 1);
    s.CloseStore();
    for (const char* table : {"NT_TBL_MAIN", "NT_TBL_DETAIL", "NT_TBL_DESCRIPTION", "NT_TBL_COMPANY"})
      QCOMPARE(RowsInFile(s.Store(), table, "REG_NO", regNo), 0);
    // Exactly one detail row is gone, so no other dossier's rows were touched.
    QCOMPARE(details(), detailsBefore - 1);
  }

  void closingWaitsAndChangesNoTableFile() {
    LifecycleSession s(kDossiers, 7, TableReading::kMainFirst);
    const auto before = s.TableFiles();
    QVERIFY2(StillReading(s), "the tables were read before the test could act");
    // Closing must wait for the reading: afterwards the tables are read and no message was shown.
    QVERIFY(s.Form().close());
    QVERIFY(s.Data().TablesRead());
    QVERIFY(s.Messages().Shown().empty());
    s.CloseStore();
    const auto after = s.TableFiles();
    // at() throws if a file is missing afterwards; otherwise each file must be byte for byte as
    // before.
    for (const auto& [file, bytes] : before) QVERIFY2(after.at(file) == bytes, file.c_str());
  }

  // A table the worker cannot read brings the restore question as soon as
  // it is found, without waiting for the user to need it.
  void unreadableTableAsksAtOnceAndEitherRestoresOrEndsWritingNothing() {
    QFETCH(int, answer);
    QTemporaryDir dir;
    const fs::path root(dir.path().toStdString());
    tessaline::store::testing::WriteStore(root / "FLATT_FILES", 20, 3);
    fs::create_directories(root / "Images");
    std::ofstream(root / "HELP.TXT", std::ios::binary) << "help";
    { ProgramOnFolder first(root); }  // makes the backup
    const fs::path pictures = root / "FLATT_FILES" / "NT_TBL_PICTURE.cds";
    // The sound bytes are kept so the restore branch can check the file comes back exactly.
    const std::string saved = tessaline::test::ReadBytes(pictures);
    // The picture table is overwritten with bytes that are not a table.
    std::ofstream(pictures, std::ios::trunc) << "broken";
    // The snapshot is taken after the damage, so the declined branch checks that not even the
    // broken file is rewritten.
    std::map<std::string, std::string> before;
    for (const auto& entry : fs::directory_iterator(root / "FLATT_FILES"))
      if (entry.is_regular_file()) before[entry.path().filename().string()] = tessaline::test::ReadBytes(entry.path());
    {
      ProgramOnFolder program(root, TableReading::kMainFirst);
      // The answer is queued before Start because the question may come as soon as the worker
      // finds the damage.
      program.messages.Answer(static_cast<tessaline::MessageButton>(answer));
      program.Start();
      // Up to 20 seconds for the worker to reach the broken table; nothing the test does asks for
      // it.
      QTRY_VERIFY_WITH_TIMEOUT(!program.messages.Shown().empty(), 20000);
      QCOMPARE(program.messages.Shown().front(), kRestoreQuestion);
      // Declining shows the ending message and hides the form; a later ActEdit then stays on the
      // list page.
      if (answer == kNo) {
        QTRY_VERIFY(!program.form->isVisible());
        QCOMPARE(program.messages.Shown(), (std::vector<Message>{kRestoreQuestion, kEnding}));
        // Nothing that needs the tables starts any more.
        Action(*program.form, "ActEdit")->trigger();
        QCOMPARE(program.form->PageControl()->currentIndex(), 0);
      } else {
        // On restore the program keeps running: the entry page opens, the picture file has its
        // saved bytes again, and the rows in memory match the rows in that file.
        QVERIFY(program.form->Lifecycle() != nullptr);
        Action(*program.form, "ActEdit")->trigger();
        QCOMPARE(program.form->PageControl()->currentIndex(), 1);
        QCOMPARE(tessaline::test::ReadBytes(pictures), saved);
        QCOMPARE(static_cast<int>(program.data->table("NT_TBL_PICTURE").rowCount()),
                 static_cast<int>(tessaline::store::Table::Open("p", pictures)->rowCount()));
      }
    }
    // Only checked after the program is destroyed, so any write made while it shut down would be
    // caught.
    if (answer == kNo) {
      for (const auto& [file, bytes] : before)
        QVERIFY2(tessaline::test::ReadBytes(root / "FLATT_FILES" / file) == bytes, file.c_str());
    }
  }
  void unreadableTableAsksAtOnceAndEitherRestoresOrEndsWritingNothing_data() {
    QTest::addColumn<int>("answer");
    QTest::newRow("declined") << static_cast<int>(kNo);
    QTest::newRow("restored") << static_cast<int>(kYes);
  }
};

QTEST_MAIN(BackgroundStartTest)
#include "background_start_test.moc"
