// The data-entry program does not start on a program folder that another
// writing program (a command of the command line) holds: it says why before
// it reads anything, and leaves the store's files as they were. (It then
// waits for the user to close its message, so the test ends it.)
#include <map>
#include <string>

#include <QProcess>

#include "common/program_lock.h"
#include "tests/mainwindow/lifecycle_fixture.h"

using tessaline::test::LifecycleSession;
using tessaline::test::ReadBytes;

namespace {

namespace fs = std::filesystem;

std::map<std::string, std::string> StoreFiles(const fs::path& store) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(store))
    if (entry.is_regular_file()) files[entry.path().filename().string()] = ReadBytes(entry.path());
  return files;
}

}  // namespace

class FolderInUseTest : public QObject {
  Q_OBJECT

 private slots:
  void programRefusesAFolderAnotherProgramWritesIn() {
    LifecycleSession s(3);
    s.CloseStore();
    const auto before = StoreFiles(s.Store());
    const tessaline::ProgramFolderLock held(s.Root());
    QVERIFY(held.held());

    QProcess program;
    program.setProcessEnvironment(tessaline::test::ProgramEnvironment(s.Root()));
    program.setReadChannel(QProcess::StandardError);
    program.start(QStringLiteral(VELTROSA_PATH), {});
    const QString refusal = QString::fromUtf8(tessaline::kProgramFolderInUse);
    QByteArray said;
    while (!QString::fromUtf8(said).contains(refusal) && program.waitForReadyRead(30000)) said += program.readAll();
    program.kill();
    program.waitForFinished();
    said += program.readAll();
    QVERIFY2(QString::fromUtf8(said).contains(refusal), said.constData());
    QVERIFY(!said.contains("list shown"));
    QVERIFY(StoreFiles(s.Store()) == before);
  }
};

QTEST_MAIN(FolderInUseTest)
#include "folder_in_use_test.moc"
