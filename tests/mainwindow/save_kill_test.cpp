// A saved dossier survives the program being killed right after the save:
// the test starts itself as a second process that saves a new dossier and
// then dies by SIGKILL, and reads the store it left behind.
#include <csignal>
#include <fstream>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "dossier/testing/store_generator.h"
#include "mainwindow/frm_main.h"
#include "store/data_module.h"
#include "tests/mainwindow/lifecycle_fixture.h"
#include "tests/support/scripted_messages.h"
#include "widgets/db_edit.h"

namespace fs = std::filesystem;

namespace {

constexpr int kDossiers = 20;
constexpr const char* kChildFlag = "--save-then-die";

// The second process: New, a title, Save, then killed before anything closes.
int SaveThenDie(const fs::path& root) {
  tessaline::test::ScriptedMessages messages;
  tessaline::TFrmMain form(tessaline::ProgramFolder(root), messages);
  tessaline::store::TDM1 data(tessaline::ProgramFolder(root), messages);
  if (data.DataModuleCreate() != tessaline::store::StartResult::kOpened) return 2;
  form.AttachDataModule(data);
  form.show();
  form.findChild<QAction*>(QStringLiteral("ActNew"))->trigger();
  auto* title = form.findChild<tessaline::DBEdit*>(QStringLiteral("TECH_TITLE"));
  title->setFocus();
  QTest::keyClicks(title, QStringLiteral("Survivor"));
  title->flush();
  messages.Answer(tessaline::kYes);
  form.findChild<QPushButton*>(QStringLiteral("BitBtnPost"))->click();
  if (form.PostButtonEnabled()) return 3;  // the save did not go through
  ::kill(::getpid(), SIGKILL);
  return 4;
}

}  // namespace

class SaveKillTest : public QObject {
  Q_OBJECT

 private slots:
  void savedDossierSurvivesAKill() {
    QTemporaryDir dir;
    const fs::path root(dir.path().toStdString());
    tessaline::store::testing::WriteStore(root / "FLATT_FILES", kDossiers, 11);
    fs::create_directories(root / "Images");
    std::ofstream(root / "HELP.TXT", std::ios::binary) << "help";

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QString::fromLatin1(kChildFlag), QString::fromStdString(root.string())});
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);

    const std::string regNo = tessaline::store::testing::RegNoOf(kDossiers + 1);
    const fs::path store = root / "FLATT_FILES";
    QCOMPARE(tessaline::test::FieldInFile(store, "NT_TBL_MAIN", "REG_NO", regNo, "TECH_TITLE"),
             std::string("Survivor"));
    for (const char* table : {"NT_TBL_DETAIL", "NT_TBL_DESCRIPTION"})
      QVERIFY2(tessaline::test::RowsInFile(store, table, "REG_NO", regNo) == 1, table);

    // The next start opens the store as it was left, with the dossier.
    tessaline::test::ScriptedMessages messages;
    tessaline::store::TDM1 again(tessaline::ProgramFolder(root), messages);
    QCOMPARE(again.DataModuleCreate(), tessaline::store::StartResult::kOpened);
    QCOMPARE(again.main().rowCount(), kDossiers + 1);
  }
};

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  if (argc == 3 && std::string_view(argv[1]) == kChildFlag) return SaveThenDie(argv[2]);
  SaveKillTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "save_kill_test.moc"
