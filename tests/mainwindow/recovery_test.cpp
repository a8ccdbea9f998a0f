// The recovery file driven through the real main form: written while the
// user types, removed at save and at every discard, offered back at the
// next start. A crash is a copy of the program folder taken while the
// first program still runs: the next start sees exactly the files on disk.
#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include "common/platform.h"
#include "dossier/recovery_file.h"
#include "mainwindow/recovery_keeper.h"
#include "mainwindow/recovery_offer.h"
#include "mainwindow/scroll_page.h"
#include "pages/text_tables.h"
#include "store/schemas.h"
#include "store/table.h"
#include "tests/mainwindow/conditions_folder.h"
#include "tests/mainwindow/lifecycle_fixture.h"
#include "tests/mainwindow/typing.h"
#include "tests/support/scripted_file_dialogs.h"
#include "widgets/db_edit.h"
#include "widgets/db_memo.h"

using tessaline::kCancel;
using tessaline::kNo;
using tessaline::kOk;
using tessaline::kYes;
using tessaline::test::Action;
using tessaline::test::Button;
using tessaline::test::FieldInFile;
using tessaline::test::LifecycleSession;
using tessaline::test::ProgramOnFolder;
using tessaline::test::RowsInFile;
namespace fs = std::filesystem;
namespace store = tessaline::store;

namespace {

// The store starts with 12 dossiers, so a new dossier is numbered RegNoOf(13), and one created
// after a number was taken gets RegNoOf(14).
constexpr int kDossiers = 12;
// Only this fixed opening is compared exactly; the rest of the question carries the title and
// other details, which are checked apart.
const std::string kRecoveryQuestionStart = "前回、保存されずに終了した編集が残っています。\r\n（技術名称：";
// The second question, asked after a No to the recovery offer.
const std::string kDeleteQuestion = "復元しない編集は削除されます。よろしいですか？";

tessaline::DBEdit& Title(QWidget& form) { return *tessaline::test::Find<tessaline::DBEdit>(form, "TECH_TITLE"); }

// Types as the user does, staying in the control (the text has not reached its field).
void TypeInto(QWidget& control, const QString& text) {
  // processEvents lets the focus arrive before the keys. Ctrl+A selects any text already there, so
  // the typed text replaces it instead of adding to it.
  control.setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  QTest::keyClick(&control, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(&control, text);
}

std::vector<fs::path> RecoveryFiles(const fs::path& root) { return store::LeftRecoveryFiles(root / "FLATT_FILES"); }

// The program folder as a crash at this moment leaves it.
std::unique_ptr<QTemporaryDir> CrashCopy(const fs::path& root) {
  // The copy is owned by the returned QTemporaryDir and removed with it. The session whose folder
  // was copied may end and clean up without touching the copy.
  auto copy = std::make_unique<QTemporaryDir>();
  fs::copy(root, copy->path().toStdString(), fs::copy_options::recursive);
  return copy;
}

fs::path RootOf(const QTemporaryDir& dir) { return dir.path().toStdString(); }

// A snapshot now of what the user did, on the disk when this returns.
void KeepNow(tessaline::TFrmMain& form) {
  // The keeper is first told that something changed, then made to write at once instead of waiting
  // for its interval.
  form.Recovery()->Touched();
  form.Recovery()->WriteNow(true);
}

// Table files (not the code tables a run may add) by name.
std::map<std::string, std::string> DossierTableFiles(const fs::path& root) {
  std::map<std::string, std::string> files;
  // Only NT_TBL and PL_TBL files are kept, so code tables that a run adds never make two snapshots
  // differ.
  for (const auto& entry : fs::directory_iterator(root / "FLATT_FILES"))
    if (entry.path().filename().string().starts_with("NT_TBL") || entry.path().filename().string().starts_with("PL_TBL"))
      files[entry.path().filename().string()] = tessaline::test::ReadBytes(entry.path());
  return files;
}

// The rows of dossier `regNo` in every dossier table file, as text.
std::map<std::string, std::vector<std::string>> DossierRowsInFiles(const fs::path& storeFolder,
                                                                   const std::string& regNo) {
  std::map<std::string, std::vector<std::string>> rows;
  // The record id is the part of the number after its first four characters. stoi drops leading
  // zeros, so a tail of "0007" gives "7".
  const std::string recId = std::to_string(std::stoi(regNo.substr(4)));
  for (const store::TableSchema& schema : store::DossierTableSchemas()) {
    auto table = store::Table::Open(schema.name, storeFolder / (schema.name + ".cds"));
    // Each dossier table is keyed either by REG_NO or by REC_ID; fieldIndex gives a negative value
    // for a field the table lacks.
    const int key = table->fieldIndex("REG_NO") >= 0 ? table->fieldIndex("REG_NO") : table->fieldIndex("REC_ID");
    const std::string wanted = table->fieldIndex("REG_NO") >= 0 ? regNo : recId;
    for (const store::RowId id : table->rowIds()) {
      const store::Row& row = table->row(id);
      if (store::FieldText(row[static_cast<std::size_t>(key)]) != wanted) continue;
      std::string text;
      // A tab after every value, so two rows compare equal only if each field's text matches.
      for (const store::Value& value : row) text += store::FieldText(value) + "\t";
      rows[schema.name].push_back(text);
    }
  }
  return rows;
}

// Another program (an import, the command line) renames the stored
// dossier to "Imported", or deletes it.
void ChangeMeanwhile(const fs::path& storeFolder, const std::string& regNo, bool deleteIt) {
  auto table = store::Table::Open("NT_TBL_MAIN", storeFolder / "NT_TBL_MAIN.cds");
  for (const store::RowId id : table->rowIds()) {
    // Column 0 is matched against the dossier number, and column 1 gets the new title. The table
    // is saved once, after every matching row is handled.
    if (store::FieldText(table->row(id)[0]) != regNo) continue;
    if (deleteIt) {
      table->removeRow(id);
      continue;
    }
    store::Row row = table->row(id);
    row[1] = store::Value("Imported");
    table->updateRow(id, row);
  }
  table->save();
}

// The entry page holding `control`, brought forward.
void ShowPageOf(tessaline::TFrmMain& form, QWidget& control) {
  // Of the four entry pages, the one that contains the control becomes the current page.
  for (int i = 0; i < 4; ++i)
    if (form.EntryPage(i)->isAncestorOf(&control)) form.PageControl()->setCurrentWidget(form.EntryPage(i));
  QApplication::processEvents();
}

}  // namespace

class RecoveryTest : public QObject {
  Q_OBJECT

  // A new dossier with a title typed and not yet left, kept, then "crashed".
  static std::unique_ptr<QTemporaryDir> CrashedNewDossier(const char* title) {
    // The session ends when this returns; only the crash copy, taken while the session still ran,
    // is handed back.
    LifecycleSession s(kDossiers);
    Action(s.Form(), "ActNew")->trigger();
    TypeInto(Title(s.Form()), QString::fromUtf8(title));
    KeepNow(s.Form());
    return CrashCopy(s.Root());
  }

 private slots:
  void typingIsKeptWithinTwoSecondsWithoutAnyTableFileWritten() {
    LifecycleSession s(kDossiers);
    const auto before = DossierTableFiles(s.Root());
    Action(s.Form(), "ActNew")->trigger();
    // Opening a new dossier alone writes no recovery file.
    QVERIFY(RecoveryFiles(s.Root()).empty());  // nothing changed yet
    TypeInto(Title(s.Form()), QStringLiteral("Typed"));
    QVERIFY(s.Form().PostButtonEnabled());
    // The user's keys alone bring the snapshot, at most two seconds later.
    QTRY_VERIFY_WITH_TIMEOUT(!RecoveryFiles(s.Root()).empty(), tessaline::RecoveryKeeper::kIntervalMs + 500);
    // The file may appear before its write is done; waiting lets the read below see the whole
    // state.
    s.Form().Recovery()->WaitForDisk();
    const store::RecoveryState state = store::ReadRecoveryFile(RecoveryFiles(s.Root()).front());
    QCOMPARE(RecoveryFiles(s.Root()).front().filename().string(), std::string("new.rcv"));
    QCOMPARE(state.title, std::string("Typed"));  // still in the control, not in its field
    QVERIFY(state.newDossier);
    QVERIFY(state.saveState);
    QCOMPARE(state.page, std::string("TbsPattern1"));
    // The new dossier already holds the next free number, 13 after the store's 12.
    QCOMPARE(store::FieldText(store::FirstRowValue(state.rows, "NT_TBL_MAIN", "REG_NO")),
             store::testing::RegNoOf(kDossiers + 1));
    // The snapshot goes only to the recovery file, never to the tables.
    QVERIFY(DossierTableFiles(s.Root()) == before);
  }

  void saveRemovesTheFileOnceTheTablesAreWritten() {
    LifecycleSession s(kDossiers);
    Action(s.Form(), "ActNew")->trigger();
    TypeInto(Title(s.Form()), QStringLiteral("Saved"));
    KeepNow(s.Form());
    QCOMPARE(RecoveryFiles(s.Root()).size(), std::size_t{1});
    // Yes answers the save's confirmation.
    s.Messages().Answer(kYes);
    Button(s.Form(), "BitBtnPost")->click();
    QVERIFY(!s.Form().PostButtonEnabled());
    QVERIFY(RecoveryFiles(s.Root()).empty());
    const std::string regNo = store::testing::RegNoOf(kDossiers + 1);
    QCOMPARE(FieldInFile(s.Store(), "NT_TBL_MAIN", "REG_NO", regNo, "TECH_TITLE"), std::string("Saved"));

    // Typed after the save: kept again, now under the dossier's number.
    TypeInto(Title(s.Form()), QStringLiteral("Saved again"));
    KeepNow(s.Form());
    // After the save, the file is named after the dossier's number and no longer new.rcv.
    QCOMPARE(RecoveryFiles(s.Root()), std::vector<fs::path>{store::RecoveryFilePath(s.Store(), regNo, false)});
  }

  void everyDiscardRemovesTheFile_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("menu, no") << "menu";
    QTest::newRow("cancel") << "cancel";
    QTest::newRow("closing, no") << "close";
  }
  void everyDiscardRemovesTheFile() {
    QFETCH(QString, how);
    LifecycleSession s(kDossiers);
    Action(s.Form(), "ActNew")->trigger();
    TypeInto(Title(s.Form()), QStringLiteral("Given up"));
    KeepNow(s.Form());
    QCOMPARE(RecoveryFiles(s.Root()).size(), std::size_t{1});
    // Three ways to give the edit up: the menu button with No to saving, Cancel with OK to the
    // notice, and closing the window with No.
    if (how == "menu") {
      s.Messages().Answer(kNo);
      Button(s.Form(), "BitBtn2")->click();
    } else if (how == "cancel") {
      s.Messages().Answer(kOk);
      Action(s.Form(), "ActCancel")->trigger();
    } else {
      s.Messages().Answer(kNo);
      QVERIFY(s.Form().close());
    }
    // Each path must have asked the one question that was scripted, and the file must be gone
    // after any of them.
    QVERIFY(s.Messages().AllAnswersUsed());
    QVERIFY(RecoveryFiles(s.Root()).empty());
  }

  void yesBringsANewDossierBackUnsavedUntilTheUserSaves() {
    const auto crashed = CrashedNewDossier("Recovered title");
    const fs::path root = RootOf(*crashed);
    const auto before = DossierTableFiles(root);
    ProgramOnFolder again(root);
    again.messages.Answer(kYes);
    again.Start();
    // On restart, the recovery question is the only message shown.
    QCOMPARE(again.messages.Shown().size(), std::size_t{1});
    QCOMPARE(again.messages.Shown().front().text.substr(0, kRecoveryQuestionStart.size()), kRecoveryQuestionStart);
    // The title appears in the question, followed by the ideographic comma.
    QVERIFY(again.messages.Shown().front().text.find("Recovered title、") != std::string::npos);
    QVERIFY(again.messages.Shown().front().text.ends_with("分）\r\n復元しますか？"));

    // The recovered edit returns as a new dossier on the second page, with Save enabled and the
    // tables unchanged.
    QCOMPARE(again.form->RecordTypeIndex(), static_cast<int>(tessaline::TFrmMain::kNewDossier));
    QVERIFY(again.form->PostButtonEnabled());
    QCOMPARE(again.form->PageControl()->currentIndex(), 1);
    QCOMPARE(Title(*again.form).text(), QStringLiteral("Recovered title"));
    QVERIFY(DossierTableFiles(root) == before);  // nothing written until the user saves
    QCOMPARE(RecoveryFiles(root).size(), std::size_t{1});  // still kept, should it crash again

    // This Yes answers the save's confirmation; only the save writes the tables and removes the
    // file.
    again.messages.Answer(kYes);
    Button(*again.form, "BitBtnPost")->click();
    QVERIFY(!again.form->PostButtonEnabled());
    QVERIFY(RecoveryFiles(root).empty());
    QCOMPARE(FieldInFile(root / "FLATT_FILES", "NT_TBL_MAIN", "REG_NO", store::testing::RegNoOf(kDossiers + 1),
                         "TECH_TITLE"),
             std::string("Recovered title"));
  }

  void theQuestionComesBeforeTheListEvenWhileTablesAreStillRead() {
    const auto crashed = CrashedNewDossier("Background");
    const tessaline::ProgramFolder folder(RootOf(*crashed));
    tessaline::test::ScriptedMessages messages;
    tessaline::TFrmMain form(folder, messages);
    store::TDM1 data(folder, messages);
    // The other tables are read only once something waits for them.
    data.StartReadingWhenWaitedFor();
    // kMainFirst reads the main table first. TablesRead() being false proves the other tables are
    // still unread when the form attaches.
    QCOMPARE(data.DataModuleCreate(store::TableReading::kMainFirst), store::StartResult::kOpened);
    QVERIFY(!data.TablesRead());
    messages.Answer(kYes);
    // Attaching the data module is what asks the recovery question.
    form.AttachDataModule(data);
    QCOMPARE(messages.Shown().size(), std::size_t{1});
    QVERIFY(!form.OnListPage());
    QCOMPARE(Title(form).text(), QStringLiteral("Background"));
    // The form is detached before the tables are closed, so it no longer uses them.
    form.DetachDataModule();
    data.CloseTables();
  }

  void aRecoveredNewDossierGetsANumberNotTakenMeanwhile() {
    const auto crashed = CrashedNewDossier("Mine");
    const fs::path root = RootOf(*crashed);
    // Meanwhile another program stored a dossier under the number the
    // crashed edit had been given.
    store::testing::WriteStore(root / "FLATT_FILES", kDossiers + 1, 7);
    const std::string taken = store::testing::RegNoOf(kDossiers + 1);
    const std::string takenTitle = FieldInFile(root / "FLATT_FILES", "NT_TBL_MAIN", "REG_NO", taken, "TECH_TITLE");
    {
      ProgramOnFolder again(root);
      again.messages.Answer(kYes);
      again.Start();
      // Yes to the save's confirmation.
      again.messages.Answer(kYes);
      Button(*again.form, "BitBtnPost")->click();
      QVERIFY(!again.form->PostButtonEnabled());
    }
    const fs::path storeFolder = root / "FLATT_FILES";
    // The other program's dossier 13 keeps its title and stays the only row with that number; the
    // recovered edit is saved as 14.
    QCOMPARE(FieldInFile(storeFolder, "NT_TBL_MAIN", "REG_NO", taken, "TECH_TITLE"), takenTitle);
    QCOMPARE(FieldInFile(storeFolder, "NT_TBL_MAIN", "REG_NO", store::testing::RegNoOf(kDossiers + 2), "TECH_TITLE"),
             std::string("Mine"));
    QCOMPARE(RowsInFile(storeFolder, "NT_TBL_MAIN", "REG_NO", taken), 1);
  }

  // A stored dossier edited, kept, crashed; then changed or not meanwhile.
  void aStoredDossierComesBackAsItselfOnlyWhenUnchanged_data() {
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<bool>("asItself");
    QTest::newRow("unchanged") << "" << true;
    QTest::newRow("deleted meanwhile") << "delete" << false;
    QTest::newRow("changed meanwhile") << "change" << false;
  }
  void aStoredDossierComesBackAsItselfOnlyWhenUnchanged() {
    QFETCH(QString, meanwhile);
    QFETCH(bool, asItself);
    std::unique_ptr<QTemporaryDir> crashed;
    std::string regNo;
    {
      LifecycleSession s(kDossiers);
      Action(s.Form(), "ActNew")->trigger();
      TypeInto(Title(s.Form()), QStringLiteral("Stored"));
      s.Messages().Answer(kYes);
      Button(s.Form(), "BitBtnPost")->click();
      QVERIFY(!s.Form().PostButtonEnabled());
      regNo = s.Data().main().fieldText("REG_NO");
      // Back to the list (no comparison basis: yes, end), then opened again.
      s.Messages().Answer(kYes);
      Button(s.Form(), "BitBtn2")->click();
      // The saved dossier is made current again, so ActEdit opens it and not another one.
      QVERIFY(s.Data().main().locate({"REG_NO"}, {store::Value(regNo)}));
      Action(s.Form(), "ActEdit")->trigger();
      TypeInto(Title(s.Form()), QStringLiteral("Edited"));
      KeepNow(s.Form());
      crashed = CrashCopy(s.Root());
    }
    const fs::path root = RootOf(*crashed);
    const fs::path storeFolder = root / "FLATT_FILES";
    // An empty value leaves the store as the crash left it.
    if (!meanwhile.isEmpty()) ChangeMeanwhile(storeFolder, regNo, meanwhile == "delete");
    {
      ProgramOnFolder again(root);
      again.messages.Answer(kYes);
      again.Start();
      QCOMPARE(Title(*again.form).text(), QStringLiteral("Edited"));
      // The edit keeps its number only if its dossier is still stored unchanged; otherwise it
      // becomes a new dossier.
      QCOMPARE(again.data->main().fieldText("REG_NO") == regNo, asItself);
      QCOMPARE(again.form->RecordTypeIndex(), static_cast<int>(asItself ? tessaline::TFrmMain::kEditDossier
                                                                        : tessaline::TFrmMain::kNewDossier));
      again.messages.Answer(kYes);
      Button(*again.form, "BitBtnPost")->click();
      QVERIFY(!again.form->PostButtonEnabled());
    }
    const std::string other = store::testing::RegNoOf(kDossiers + 2);
    if (asItself) {
      // Taken as itself, the edit replaces the stored title, and no dossier 14 is made.
      QCOMPARE(FieldInFile(storeFolder, "NT_TBL_MAIN", "REG_NO", regNo, "TECH_TITLE"), std::string("Edited"));
      QCOMPARE(RowsInFile(storeFolder, "NT_TBL_MAIN", "REG_NO", other), 0);
    } else {
      // What another program stored (or its deletion) stays; the edit is a new dossier.
      const std::string left = meanwhile == "delete" ? "<no row>" : "Imported";
      QCOMPARE(FieldInFile(storeFolder, "NT_TBL_MAIN", "REG_NO", regNo, "TECH_TITLE"), left);
      QCOMPARE(FieldInFile(storeFolder, "NT_TBL_MAIN", "REG_NO", other, "TECH_TITLE"), std::string("Edited"));
    }
  }

  void aDossierChangedMeanwhileKeepsItsPictureAndTheEditTakesACopy() {
    std::unique_ptr<QTemporaryDir> crashed;
    std::string regNo;
    const std::string stored = "the stored picture";
    // The chosen file's bytes, different from the stored picture, so the copy can be told apart
    // below.
    const std::string chosenBytes = std::string("\xFF\xD8\xFF\xC0\x00\x11\x08\x00\x0A\x00\x0A", 11) + "chosen";
    {
      LifecycleSession s(kDossiers);
      tessaline::test::ScriptedFileDialogs dialogs;
      s.Form().SetFileDialogs(dialogs);
      s.Form().AttachDataModule(s.Data());  // the slots ask through the scripted dialogs
      s.Data().main().moveTo(4);
      regNo = s.Data().main().fieldText("REG_NO");
      std::ofstream(s.Images() / (regNo + "A.jpg"), std::ios::binary) << stored;
      // Adds slot A's picture row for the dossier directly through the cursor, then writes it to
      // the store.
      auto& slotA = s.Data().cursor("NT_TBL_INFO_IMAGES1");
      slotA.edit();
      slotA.setValue("REG_NO", regNo);
      slotA.setValue("IMAGES_TYPE", "A");
      slotA.setValue("IMAGES_FILE", regNo + "A.jpg");
      slotA.setValue("IMAGES_ORIGINAL", "site.jpg");
      slotA.post();
      QVERIFY(s.Data().WriteChangedTables());  // the store holds the picture row
      // The rows written here are not the user's edit, so the form starts with nothing to save.
      s.Form().DisablePost();

      Action(s.Form(), "ActEdit")->trigger();
      // Answers queued ahead for the notices that come while opening the edit and setting the
      // picture aside.
      s.Messages().Answer(kOk);
      s.Messages().Answer(kOk);
      Button(s.Form(), "BtnCancelPICTURE_A")->click();  // set aside
      const fs::path chosen = s.Root() / "new.jpg";
      std::ofstream(chosen, std::ios::binary) << chosenBytes;
      dialogs.Choose(chosen);
      s.Messages().Answer(kOk);
      // The scripted dialog returns new.jpg, and OK answers the notice that follows.
      Button(s.Form(), "BtnPICTURE_A")->click();
      QVERIFY(s.Form().PostButtonEnabled());
      KeepNow(s.Form());
      crashed = CrashCopy(s.Root());
    }
    const fs::path root = RootOf(*crashed);
    // The stored dossier is renamed meanwhile, so the recovered edit must become a new dossier.
    ChangeMeanwhile(root / "FLATT_FILES", regNo, false);

    ProgramOnFolder again(root);
    again.messages.Answer(kYes);
    again.Start();
    const std::string newNumber = again.data->main().fieldText("REG_NO");
    QVERIFY(newNumber != regNo);
    const fs::path images = root / "Images";
    // The stored dossier's picture keeps its bytes, and no renamed version of it is left beside
    // it.
    QCOMPARE(tessaline::test::ReadBytes(images / (regNo + "A.jpg")), stored);
    QVERIFY(!fs::exists(images / ("_" + regNo + "A.jpg")));
    // The new dossier's slot points to a file under its own number, which holds the chosen bytes.
    QCOMPARE(again.data->cursor("NT_TBL_INFO_IMAGES1").fieldText("IMAGES_FILE"), newNumber + "A.jpg");
    QCOMPARE(tessaline::test::ReadBytes(images / (newNumber + "A.jpg")), chosenBytes);
  }

  void discardingARecoveredEditLeavesTheDossierAsStored() {
    std::unique_ptr<QTemporaryDir> crashed;
    std::string regNo;
    {
      LifecycleSession s(kDossiers);
      s.Data().main().moveTo(2);
      regNo = s.Data().main().fieldText("REG_NO");
      Action(s.Form(), "ActEdit")->trigger();
      TypeInto(Title(s.Form()), QStringLiteral("Not wanted"));
      KeepNow(s.Form());
      crashed = CrashCopy(s.Root());
    }
    const fs::path root = RootOf(*crashed);
    // Rows as the crash left them, taken before the recovering run starts.
    const auto before = DossierRowsInFiles(root / "FLATT_FILES", regNo);
    {
      ProgramOnFolder again(root);
      again.messages.Answer(kYes);
      again.Start();
      QCOMPARE(Title(*again.form).text(), QStringLiteral("Not wanted"));
      again.messages.Answer(kOk);
      // OK confirms the cancel. The file goes and no dossier is added, so 12 remain.
      Action(*again.form, "ActCancel")->trigger();
      QVERIFY(RecoveryFiles(root).empty());
      QCOMPARE(again.data->main().rowCount(), kDossiers);
      QVERIFY(again.form->close());
    }
    // The run's end writes the tables it changed: the dossier is as stored.
    QVERIFY(DossierRowsInFiles(root / "FLATT_FILES", regNo) == before);
  }

  void noAskedTwiceRemovesTheFile_data() {
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<bool>("opened");
    // After No, the delete question follows. Yes there removes the file and shows the list, while
    // a second No takes the No back and asks again, where Yes opens the edit.
    QTest::newRow("no, yes") << QList<int>{kNo, kYes} << false;
    QTest::newRow("no, no, yes") << QList<int>{kNo, kNo, kYes} << true;  // taken back: asked again
  }
  void noAskedTwiceRemovesTheFile() {
    QFETCH(QList<int>, answers);
    QFETCH(bool, opened);
    const auto crashed = CrashedNewDossier("Twice");
    const fs::path root = RootOf(*crashed);
    ProgramOnFolder again(root);
    // The answers are queued in order and used one per question.
    for (const int answer : answers) again.messages.Answer(static_cast<tessaline::MessageButton>(answer));
    again.Start();
    QVERIFY(again.messages.AllAnswersUsed());
    // In both rows the second message is the delete question.
    QCOMPARE(again.messages.Shown().at(1).text, kDeleteQuestion);
    QCOMPARE(again.form->OnListPage(), !opened);
    QCOMPARE(RecoveryFiles(root).empty(), !opened);
  }

  // Answers that reach their fields only at the save: the ticks and options
  // of the construction conditions, and a grid cell whose editor is open.
  void answersNotYetInTheirFieldsComeBack() {
    std::unique_ptr<QTemporaryDir> crashed;
    {
      // The store is made with classifications that carry construction conditions, so choosing a
      // code builds the check boxes and options.
      LifecycleSession s(kDossiers, 7, store::TableReading::kAll, tessaline::test::WriteClassificationsWithConditions);
      tessaline::TFrmMain& form = s.Form();
      Action(form, "ActNew")->trigger();
      TypeInto(Title(form), QStringLiteral("Conditions"));
      tessaline::test::ChooseCodeWithConditions(form);
      auto& box = *tessaline::test::Find<QCheckBox>(form, "CheckBox2");
      ShowPageOf(form, box);
      QVERIFY(box.isVisible());
      // Clicked as the user does, so the tick lives in the control and not yet in a field.
      QTest::mouseClick(&box, Qt::LeftButton);
      QVERIFY(box.isChecked());
      auto& option = *tessaline::test::Find<QRadioButton>(form, "RadioButton4");
      QVERIFY(option.isVisible());
      tessaline::test::ClickMark(option);
      QVERIFY(option.isChecked());

      auto& grid = *tessaline::test::Find<tessaline::pages::TableGrid>(form, "FEATURE_TABLE");
      ShowPageOf(form, grid);
      grid.setFocus(Qt::TabFocusReason);
      grid.setCurrentCell(1, 1);  // cell B2
      grid.editItem(grid.item(1, 1));
      auto* editor = qobject_cast<QLineEdit*>(grid.indexWidget(grid.currentIndex()));
      QVERIFY(editor != nullptr);
      QTest::keyClicks(editor, QStringLiteral("Typed cell"));
      // The snapshot is taken while the cell's editor is still open.
      KeepNow(form);
      QCOMPARE(grid.indexWidget(grid.currentIndex()), editor);  // still open, not committed
      // cellText counts from 1, so (2,2) is the same cell B2 as the index (1,1): still empty
      // because the typed text is uncommitted.
      QVERIFY(grid.cellText(2, 2).isEmpty());
      crashed = CrashCopy(s.Root());
    }
    const fs::path root = RootOf(*crashed);
    const std::string regNo = store::testing::RegNoOf(kDossiers + 1);
    {
      ProgramOnFolder again(root);
      again.messages.Answer(kYes);
      again.Start();
      tessaline::TFrmMain& form = *again.form;
      auto& box = *tessaline::test::Find<QCheckBox>(form, "CheckBox2");
      ShowPageOf(form, box);
      QVERIFY(box.isVisible());
      QVERIFY(box.isChecked());
      QVERIFY(!tessaline::test::Find<QCheckBox>(form, "CheckBox1")->isChecked());
      QVERIFY(tessaline::test::Find<QRadioButton>(form, "RadioButton4")->isChecked());
      QVERIFY(!tessaline::test::Find<QRadioButton>(form, "RadioButton3")->isChecked());
      QCOMPARE(tessaline::test::Find<tessaline::pages::TableGrid>(form, "FEATURE_TABLE")->cellText(2, 2),
               QStringLiteral("Typed cell"));
      again.messages.Answer(kYes);
      Button(form, "BitBtnPost")->click();
      QVERIFY(!form.PostButtonEnabled());
    }
    // Saved, they are the dossier's stored answers.
    auto conditions = store::Table::Open("NT_TBL_CONST_CONDITION", root / "FLATT_FILES" / "NT_TBL_CONST_CONDITION.cds");
    std::map<std::string, std::string> answers;  // ORD → TXT
    for (const store::RowId id : conditions->rowIds()) {
      const store::Row& row = conditions->row(id);
      // Only the rows of the recovered dossier, number 13, are collected, keyed by their ORD.
      if (store::FieldText(row[static_cast<std::size_t>(conditions->requireField("REG_NO"))]) != regNo) continue;
      answers[store::FieldText(row[static_cast<std::size_t>(conditions->requireField("ORD"))])] =
          store::FieldText(row[static_cast<std::size_t>(conditions->requireField("TXT"))]);
    }
    // Condition 1 stores one digit per choice, and only CheckBox2, the second, is ticked:
    // "0100000". Condition 2 stores "1" for RadioButton4, the second option.
    QCOMPARE(answers, (std::map<std::string, std::string>{{"1", "0100000"}, {"2", "1"}}));
  }

  void aDamagedFileIsKeptAsideWithAMessage() {
    const auto crashed = CrashedNewDossier("Damaged");
    const fs::path root = RootOf(*crashed);
    const fs::path file = RecoveryFiles(root).front();
    std::string bytes = tessaline::test::ReadBytes(file);
    // One byte in the middle is flipped, so the file can no longer be read.
    bytes[bytes.size() / 2] ^= 0x5A;
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    // And a write the crash cut short.
    const fs::path leftover = file.parent_path() / (file.filename().string() + ".tmp-" +
                                                    std::string(tessaline::platform::kUniqueNameLength, 'x'));
    std::ofstream(leftover, std::ios::binary) << "half";

    ProgramOnFolder again(root);
    // No answer is queued: the only message is a notice whose one button is OK.
    again.Start();
    QCOMPARE(again.messages.Shown().size(), std::size_t{1});
    const tessaline::Message& shown = again.messages.Shown().front();
    QVERIFY2(shown.text.find("読み込めませんでした") != std::string::npos, shown.text.c_str());
    QCOMPARE(shown.buttons, static_cast<unsigned>(kOk));
    QVERIFY(again.form->OnListPage());
    // The damaged file is moved aside, so it is no longer offered at a start.
    QVERIFY(RecoveryFiles(root).empty());  // not offered again
    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(store::RecoveryFolder(root / "FLATT_FILES")))
      kept.push_back(entry.path());
    // The recovery folder holds only the damaged file, byte for byte, and the message names its
    // path.
    QCOMPARE(kept.size(), std::size_t{1});  // the leftover is gone
    QCOMPARE(tessaline::test::ReadBytes(kept.front()), bytes);  // never deleted
    QVERIFY(shown.text.find(kept.front().string()) != std::string::npos);
  }
};

// Creates the application and runs every private slot of RecoveryTest, each with its data rows.
QTEST_MAIN(RecoveryTest)
#include "recovery_test.moc"
