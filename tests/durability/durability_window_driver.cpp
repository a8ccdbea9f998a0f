// Runs the data-entry program's window (offscreen) on the program folder
// given, so the durability test can trace its recovery-file writes as a
// process of its own: a title is typed into a new dossier until the
// periodic write has put the recovery file on the disk, more is typed, and
// the process then sends itself SIGTERM, which ends it with the last write.
//
//   durability_window_driver PROGRAM_FOLDER
//
// Ends with status 0 through the signal; 1 when the store does not open,
// no recovery file is written or the signal does not end the program.
#include <csignal>
#include <cstdio>

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include "common/program_folder.h"
#include "dossier/recovery_file.h"
#include "mainwindow/end_signals.h"
#include "mainwindow/frm_main.h"
#include "store/data_module.h"
#include "tests/mainwindow/typing.h"
#include "tests/support/scripted_messages.h"
#include "widgets/db_edit.h"

namespace {

// Events processed until `done` or `ms` have passed; false on the timeout.
template <class Done>
bool ProcessUntil(const Done& done, int ms) {
  QElapsedTimer waited;
  waited.start();
  while (!done()) {
    if (waited.elapsed() > ms) return false;
    QTest::qWait(20);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: durability_window_driver PROGRAM_FOLDER\n");
    return 3;
  }
  using namespace tessaline;
  const ProgramFolder folder(argv[1]);
  test::ScriptedMessages messages;
  TFrmMain form(folder, messages);
  store::TDM1 data(folder, messages);
  if (data.DataModuleCreate() != store::StartResult::kOpened) return 1;
  form.AttachDataModule(data);
  new EndSignals(form);
  form.show();
  QApplication::setActiveWindow(&form);
  form.findChild<QAction*>(QStringLiteral("ActNew"))->trigger();
  auto* title = test::Find<DBEdit>(form, "TECH_TITLE");
  test::Type(title, QStringLiteral("Typed"));
  const auto written = [&folder] { return !store::LeftRecoveryFiles(folder.Store()).empty(); };
  if (!ProcessUntil(written, 10000)) {
    std::fprintf(stderr, "no recovery file was written\n");
    return 1;
  }
  QTest::keyClicks(title, QStringLiteral(" and more"));
  ::raise(SIGTERM);
  ProcessUntil([] { return false; }, 10000);
  std::fprintf(stderr, "SIGTERM did not end the program\n");
  return 1;
}
