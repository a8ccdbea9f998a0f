#pragma once
// The main form: the dossier list and the four entry pages with the preview,
// the top bar, the actions and the two pieces of shared form state (edit
// mode and save state).

#include <array>
#include <memory>

#include <QWidget>

#include "common/file_dialog_service.h"
#include "common/message_service.h"
#include "common/program_folder.h"
#include "common/progress_service.h"
#include "dossier/check_chain.h"
#include "mainwindow/dossier_lifecycle.h"
#include "mainwindow/dossier_step_list.h"
#include "mainwindow/exchange_actions.h"
#include "preview/help_text.h"

class QAction;
class QButtonGroup;
class QTimer;
class QLabel;
class QPushButton;
class QTabWidget;

namespace tessaline {

class ListPage;
class PreviewPage;
class RecoveryKeeper;
class ScrollPage;
class TFrmCompare;
class TFrmCostType;

namespace pages {
class EntryPages;
}

namespace store {
class TDM1;
}

class TFrmMain : public QWidget, public LifecycleForm {
  Q_OBJECT
 public:
  static constexpr int kClientWidth = 939;
  static constexpr int kClientHeight = 694;

  // Edit mode of the open dossier (`rgRECORD_TYPE`).
  enum RecordType { kNoDossier = -1, kNewDossier = 0, kEditDossier = 1 };

  // Touches no table: the data module is attached once it has opened the store.
  TFrmMain(ProgramFolder folder, MessageService& messages, QWidget* parent = nullptr);
  ~TFrmMain() override;

  // Binds the dossier list to the opened store; once the store's other
  // tables are read, starts the lifecycle and binds the pages
  // (DataModuleAttached), at once when they are already read.
  void AttachDataModule(store::TDM1& dataModule);
  // Waits, with a progress indication, for the tables read in the
  // background and hands them over. False when the store could not be
  // opened whole: the user was told, and the window closes writing nothing.
  bool AwaitTables();
  // Lets go of the store's cursors (before the data module closes or ends).
  void DetachDataModule();
  DossierLifecycle* Lifecycle() const { return lifecycle_.get(); }
  // Keeps the open dossier's recovery file (while the lifecycle runs).
  RecoveryKeeper* Recovery() const { return recovery_.get(); }
  // The file dialogs the pages use (Qt's unless replaced before the store is attached).
  void SetFileDialogs(FileDialogService& dialogs) { dialogs_ = &dialogs; }
  // How waits are shown (Qt's progress dialog unless replaced).
  void SetProgress(ProgressService& progress) { progressShown_ = &progress; }
  // Export and import: the required-item check and the converter they use.
  ExchangeActions& Exchange() { return exchange_; }
  // Controls of the entry pages join the lifecycle here.
  void AddDossierSteps(DossierSteps& steps) { dossierSteps_.Add(steps); }
  const DossierStepList& StepList() const { return dossierSteps_; }

  // The help text read at start (also shown by the help window).
  const HelpText& Help() const { return help_; }

  // FormState and LifecycleForm.
  void EnablePost() override;
  void DisablePost() override;
  bool PostButtonEnabled() const override;
  int RecordTypeIndex() const override;
  void SetRecordTypeIndex(int index) override;
  void ShowField(QWidget* page, int scrollPosition, QWidget* field) override;
  bool OnListPage() const override;
  void ShowListPage() override;
  void ShowDossierPages() override;
  void FocusDossierTitle() override;

  QTabWidget* PageControl() const { return pageControl_; }
  // The comparison and cost-type dialogs, one each for the whole run.
  TFrmCompare& Compare() const { return *compare_; }
  TFrmCostType& CostType() const { return *costType_; }
  ListPage* List() const { return listPage_; }
  ScrollPage* EntryPage(int index) const { return entryPages_.at(static_cast<std::size_t>(index)); }
  PreviewPage* Preview() const { return previewPage_; }

 signals:
  void HelpRequested();
  // The store is open and the lifecycle runs: controls bind to its cursors.
  void DataModuleAttached(store::TDM1& dataModule);
  // The store's cursors are about to go: bound controls let go of them.
  void DataModuleDetaching();
  // The window closed: the program ends.
  void Closed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void CreateActions();
  void CreateTopBar();
  void LoadHelp();
  void PageControl1Change(int index);
  // Shows a page as the program's own step (New, Edit, the menu, a check
  // sending the user to a field): not a change the user made.
  void ShowPageItself(QWidget* page);
  bool BlocksPageKeys(QObject* watched, QEvent* event) const;
  bool ScrollsByWheel(QObject* watched, QEvent* event);
  void ConnectLifecycle();
  // The check report of the open dossier, or from the list of the chosen one.
  void RunCheckReport();
  // Takes the user to the field of a check's failure, scrolled into view.
  void GoToField(const CheckFailure& failure);
  void ConnectComparison();
  // The store is open whole: the lifecycle starts and the pages bind.
  void StartLifecycle();
  QString ControlText(const char* name) const;

  ProgramFolder folder_;
  MessageService& messages_;
  std::unique_ptr<FileDialogService> qtDialogs_;
  FileDialogService* dialogs_;
  ExchangeActions exchange_{messages_, dialogs_};
  HelpText help_;
  QTabWidget* pageControl_ = nullptr;
  ListPage* listPage_ = nullptr;
  std::array<ScrollPage*, 4> entryPages_{};
  PreviewPage* previewPage_ = nullptr;
  QAction* actNew_ = nullptr;
  QAction* actEdit_ = nullptr;
  QAction* actDell_ = nullptr;
  QAction* actExport_ = nullptr;
  QAction* actImport_ = nullptr;
  QAction* actPost_ = nullptr;
  QAction* actCancel_ = nullptr;
  QAction* actOpenPicture_ = nullptr;
  QAction* actCheckField_ = nullptr;
  QAction* actCheckReport_ = nullptr;
  QPushButton* menuButton_ = nullptr;
  QPushButton* helpButton_ = nullptr;
  QPushButton* checkReportButton_ = nullptr;
  QPushButton* postButton_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
  QLabel* methodCaption_ = nullptr;
  QButtonGroup* recordType_ = nullptr;
  store::TDM1* data_ = nullptr;
  std::unique_ptr<ProgressService> qtProgress_;
  ProgressService* progressShown_;
  QTimer* tablesReadPoll_ = nullptr;  // hands the tables over as soon as they are read
  bool awaitingTables_ = false;
  bool storeFailed_ = false;
  DossierStepList dossierSteps_;
  std::unique_ptr<DossierLifecycle> lifecycle_;
  std::unique_ptr<RecoveryKeeper> recovery_;
  bool changingPageItself_ = false;
  pages::EntryPages* entryFields_ = nullptr;
  TFrmCompare* compare_ = nullptr;
  TFrmCostType* costType_ = nullptr;
  bool onSummaryPage_ = false;
  int wheelRemainder_ = 0;  // eighths of a degree not yet scrolled
};

}  // namespace tessaline
