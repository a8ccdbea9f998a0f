// The data-entry program: creates its forms in their fixed order and runs
// the event loop. The program folder is the executable's folder unless
// TESSALINE_HOME names another (for tests and support), or the per-user
// folder when the executable's cannot be written (common/program_home.h); the
// chosen folder is left in TESSALINE_HOME for the converter. TESSALINE_SCREENSHOTS
// names a folder to save a picture of every page into, then quits.
#include <cstdio>
#include <memory>
#include <string>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTableView>
#include <QTimer>

#include "common/process_memory.h"
#include "common/program_folder.h"
#include "common/program_home.h"
#include "common/program_lock.h"
#include "dialogs/child_record_forms.h"
#include "dialogs/dialog_screenshots.h"
#include "mainwindow/centre_window.h"
#include "mainwindow/dossier_list_model.h"
#include "mainwindow/frm_main.h"
#include "mainwindow/end_signals.h"
#include "mainwindow/help_form.h"
#include "mainwindow/japanese_ui.h"
#include "mainwindow/program_end.h"
#include "mainwindow/qt_message_service.h"
#include "mainwindow/screenshots.h"
#include "mainwindow/start_failure.h"
#include "mainwindow/version_info.h"
#include "mainwindow/remembered_layout.h"
#include "pages/entry_pages.h"
#include "store/data_module.h"

int main(int argc, char* argv[]) {
  QElapsedTimer sinceStart;
  sinceStart.start();
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tessaline"));
  // The user's settings: $XDG_CONFIG_HOME/Tessaline/Tessaline.conf.
  QApplication::setOrganizationName(QStringLiteral("Tessaline"));
  tessaline::SetUpJapaneseUi(app);

  tessaline::QtMessageService messages;
  const tessaline::PreparedProgramHome home = tessaline::PrepareProgramHome(
      tessaline::ProgramHomeSourcesOfProcess(QApplication::applicationDirPath().toStdString()));
  if (!home.error.empty()) {
    std::fprintf(stderr, "%s\n", home.error.c_str());
    messages.Show({.title = "Tessaline", .text = home.error, .icon = tessaline::MessageIcon::Error});
    return 1;
  }
  // The converter (Mirvane, beside this executable) finds the same folder here.
  qputenv("TESSALINE_HOME", QFile::encodeName(QString::fromStdString(home.root.string())));
  const tessaline::ProgramFolder folder(home.root);
  // While this program runs, the command line's writing commands refuse to
  // work on its folder; while one of them works, this program does not start.
  const tessaline::ProgramFolderLock lock(home.root);
  if (!lock.held()) {
    std::fprintf(stderr, "%s\n", lock.refusal().c_str());
    messages.Show({.title = "Tessaline", .text = lock.refusal(), .icon = tessaline::MessageIcon::Error});
    return 1;
  }
  // The form goes before the data module ends: its controls hold cursors.
  auto mainFormOwner = std::make_unique<tessaline::TFrmMain>(folder, messages);
  tessaline::TFrmMain& mainForm = *mainFormOwner;
  messages.SetParent(&mainForm);
  // SIGTERM, SIGHUP and SIGINT end the program with the open dossier's
  // state in its recovery file and no table written (the form owns it).
  new tessaline::EndSignals(mainForm);

  // The data module opens the store after the main form exists; when the
  // store cannot be opened it has told the user why, and the program ends.
  // The list is shown once NT_TBL_MAIN is read; the other tables follow on
  // a worker thread, and whatever needs them waits for them.
  tessaline::store::TDM1 dataModule(folder, messages);
  const auto started = dataModule.DataModuleCreate(tessaline::store::TableReading::kMainFirst);
  if (started != tessaline::store::StartResult::kOpened && started != tessaline::store::StartResult::kRestored) {
    if (const auto message = tessaline::StartFailureMessage(started, dataModule.failureDetail()))
      messages.Show(*message);
    return 1;
  }
  // The record dialogs, with the lists that open them; windows of the main
  // form, they bind with its pages and let go of the store when the form does.
  auto& entryPages = *mainForm.findChild<tessaline::pages::EntryPages*>(QStringLiteral("EntryPages"));
  auto* childForms = new tessaline::ChildRecordForms(mainForm, entryPages, messages);
  QObject::connect(&mainForm, &tessaline::TFrmMain::DataModuleAttached, childForms,
                   &tessaline::ChildRecordForms::Bind);
  QObject::connect(&mainForm, &tessaline::TFrmMain::DataModuleDetaching, childForms,
                   &tessaline::ChildRecordForms::Unbind);
  mainForm.AttachDataModule(dataModule);
  tessaline::THelpFrm helpForm(mainForm.Help());
  QObject::connect(&mainForm, &tessaline::TFrmMain::HelpRequested, &helpForm, &tessaline::THelpFrm::BtnHelpClick);
  const bool perUserFolder = home.root != std::filesystem::path(QApplication::applicationDirPath().toStdString());
  QObject::connect(&helpForm, &tessaline::THelpFrm::VersionRequested, &helpForm, [&messages, &folder, perUserFolder] {
    messages.Show(tessaline::VersionMessage(folder.Root(), perUserFolder));
  });
  tessaline::EndProgramWithMainWindow(mainForm, helpForm);

  const bool placed = tessaline::RestoreWindowPlace(mainForm);
  mainForm.show();
  if (!placed) tessaline::CentreOnScreen(mainForm);
  QObject::connect(&mainForm, &tessaline::TFrmMain::Closed, &mainForm, [&mainForm] {
    tessaline::RememberWindowPlace(mainForm);
    tessaline::RememberColumnWidths(*mainForm.findChild<QTableView*>(QStringLiteral("DBGrid1")));
  });
  tessaline::CentreOnScreen(helpForm);
  // Layout review: pictures of every page, then quit.
  if (const QString shots = qEnvironmentVariable("TESSALINE_SCREENSHOTS"); !shots.isEmpty()) {
    if (!mainForm.AwaitTables()) return 1;
    const bool pagesSaved = tessaline::SavePageScreenshots(mainForm, shots);
    const bool dialogsSaved = tessaline::SaveDialogScreenshots(*childForms, entryPages, dataModule, shots);
    const bool comparisonSaved = tessaline::SaveComparisonScreenshots(mainForm, dataModule, shots);
    const bool saved = pagesSaved && dialogsSaved && comparisonSaved;
    messages.SetParent(nullptr);
    mainFormOwner.reset();
    dataModule.CloseTables();
    return saved ? 0 : 1;
  }
  // Start-up timing and smoke tests: quit as soon as the list is shown,
  // telling how long the start took.
  if (qEnvironmentVariableIsSet("TESSALINE_QUIT_WHEN_SHOWN")) {
    QTimer::singleShot(0, &app, [&sinceStart] {
      std::fprintf(stderr, "list shown after %lld ms\n", static_cast<long long>(sinceStart.elapsed()));
      QApplication::quit();
    });
  }
  // Memory measurement: quit once the list is shown, every table read and
  // every dossier's problems counted, telling the resident set then.
  if (qEnvironmentVariableIsSet("TESSALINE_QUIT_WHEN_SETTLED")) {
    const auto* list = mainForm.findChild<tessaline::DossierListModel*>();
    if (list == nullptr) return 1;
    QObject::connect(list, &tessaline::DossierListModel::ProblemsCounted, &app, [] {
      std::fprintf(stderr, "settled, resident %ld kB\n", tessaline::ResidentKilobytes());
      QApplication::quit();
    });
  }
  const int status = QApplication::exec();
  messages.SetParent(nullptr);
  mainFormOwner.reset();
  // The window wrote every changed table as it closed; what is left here
  // the user chose to give up, or it could not be written then either. A
  // store that failed to open whole is not written.
  dataModule.CloseTables();
  for (const std::string& failure : dataModule.TakeWriteFailures())
    std::fprintf(stderr, "not written: %s\n", failure.c_str());
  const auto opened = dataModule.WaitForTables();
  if (opened != tessaline::store::StartResult::kOpened && opened != tessaline::store::StartResult::kRestored) return 1;
  return status;
}
