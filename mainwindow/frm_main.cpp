#include "mainwindow/frm_main.h"

#include <utility>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QWheelEvent>

#include "dialogs/frm_compare.h"
#include "dialogs/frm_cost_type.h"
#include "dossier/check_report.h"
#include "mainwindow/action_button.h"
#include "mainwindow/check_report_dialog.h"
#include "mainwindow/grid_helpers.h"
#include "mainwindow/help_form.h"
#include "mainwindow/list_page.h"
#include "mainwindow/preview_page.h"
#include "mainwindow/qt_file_dialog_service.h"
#include "mainwindow/qt_progress_service.h"
#include "mainwindow/recovery_keeper.h"
#include "mainwindow/recovery_offer.h"
#include "mainwindow/remembered_layout.h"
#include "mainwindow/scroll_page.h"
#include "mainwindow/start_failure.h"
#include "pages/comparison_controls.h"
#include "pages/entry_pages.h"
#include "pages/required_check.h"
#include "pages/save_checks.h"
#include "pages/shown_controls.h"
#include "store/data_module.h"
#include "store/store_files.h"
#include "widgets/db_grid_model.h"
#include "widgets/sjis_qt.h"

namespace tessaline {
namespace {

struct EntryPageSpec {
  const char* pageName;
  const char* caption;
  const char* panelName;
  int panelHeight;
  const char* scrollBarName;
};

constexpr EntryPageSpec kEntryPages[] = {
    {"TbsPattern1", "　　　　　名称・分類等　　　", "Panel1", 1227, "ScrollBar1"},
    {"PageControl2", "　　　概　　　　要　　　", "Panel2", 3976, "ScrollBar2"},
    {"TabSheet3", "　　従来技術との比較　　", "Panel3", 2977, "ScrollBar3"},
    {"TabSheet4", "　　　 施工実績等 　　　", "Panel4", 5049, "ScrollBar4"},
};

QAction* MakeAction(QObject* parent, const char* name, const char* caption, bool enabled = true) {
  auto* action = new QAction(QString::fromUtf8(caption), parent);
  action->setObjectName(QString::fromLatin1(name));
  action->setEnabled(enabled);
  return action;
}

QPushButton* MakeTopBarButton(QWidget* parent, const char* name, int x, int width = 85) {
  auto* button = new QPushButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setGeometry(x, 26, width, 22);
  return button;
}

}  // namespace

TFrmMain::TFrmMain(ProgramFolder folder, MessageService& messages, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      folder_(std::move(folder)),
      messages_(messages),
      qtDialogs_(std::make_unique<QtFileDialogService>(this)),
      dialogs_(qtDialogs_.get()),
      qtProgress_(std::make_unique<QtProgressService>(this)),
      progressShown_(qtProgress_.get()) {
  setObjectName(QStringLiteral("TFrmMain"));
  setWindowTitle(QStringLiteral("Tessaline(Brisel) Ver7.800"));
  setFixedSize(kClientWidth, kClientHeight);
  // Scratch files of an earlier run (export, import) go first.
  store::DeleteFilesIn(folder_.Temp());

  CreateActions();

  pageControl_ = new QTabWidget(this);
  pageControl_->setObjectName(QStringLiteral("PageControl1"));
  pageControl_->setGeometry(0, 0, kClientWidth, kClientHeight);
  listPage_ = new ListPage({actNew_, actEdit_, actDell_, actExport_, actImport_, actCheckReport_}, pageControl_);
  pageControl_->addTab(listPage_, QStringLiteral("新技術一覧"));
  for (std::size_t i = 0; i < entryPages_.size(); ++i) {
    const EntryPageSpec& spec = kEntryPages[i];
    entryPages_[i] = new ScrollPage(QString::fromLatin1(spec.panelName), spec.panelHeight,
                                    QString::fromLatin1(spec.scrollBarName), pageControl_);
    entryPages_[i]->setObjectName(QString::fromLatin1(spec.pageName));
    pageControl_->addTab(entryPages_[i], QString::fromUtf8(spec.caption));
  }
  connect(listPage_, &ListPage::CloseRequested, this, &QWidget::close);
  auto* fields = new pages::EntryPages(
      {EntryPage(0)->Panel(), EntryPage(1)->Panel(), EntryPage(2)->Panel(), EntryPage(3)->Panel()}, messages_, this);
  for (ScrollPage* entry : entryPages_) entry->FitPanelToContent();
  previewPage_ = new PreviewPage(folder_, messages_, fields->Shown(), pageControl_);
  pageControl_->addTab(previewPage_, QStringLiteral("　　 印刷プレビュー 　　"));
  connect(this, &TFrmMain::DataModuleAttached, previewPage_,
          [this](store::TDM1& dataModule) { previewPage_->Attach(&dataModule, dialogs_); });
  connect(this, &TFrmMain::DataModuleDetaching, previewPage_, [this] { previewPage_->Attach(nullptr, nullptr); });
  // The fields bind to their tables once the store is open, and take part in
  // the dossier's new/edit/save/check steps from then on.
  connect(this, &TFrmMain::DataModuleAttached, fields, [this, fields](store::TDM1& dataModule) {
    fields->Bind(dataModule, *this, *dialogs_);
    for (DossierSteps* steps : fields->AllSteps()) AddDossierSteps(*steps);
    // A submission file is made only of a complete dossier.
    exchange_.SetRequiredItemsCheck(
        [this, fields, &dataModule] { return pages::CheckRequired(*fields, dataModule, *this, messages_); });
  });
  connect(this, &TFrmMain::DataModuleDetaching, fields, [this, fields] {
    exchange_.SetRequiredItemsCheck({});
    for (DossierSteps* steps : fields->AllSteps()) dossierSteps_.Remove(*steps);
    fields->Unbind();
  });
  entryFields_ = fields;
  ConnectComparison();

  CreateTopBar();
  LoadHelp();

  connect(pageControl_, &QTabWidget::currentChanged, this, &TFrmMain::PageControl1Change);
  ShowPageItself(listPage_);
  PageControl1Change(0);
  SetRecordTypeIndex(kNoDossier);
  DisablePost();
  qApp->installEventFilter(this);
  ConnectLifecycle();
}

TFrmMain::~TFrmMain() {
  qApp->removeEventFilter(this);
  DetachDataModule();
}

void TFrmMain::ConnectLifecycle() {
  // The operations reach the lifecycle once the store is attached and its
  // tables are read.
  const auto route = [this](auto* sender, auto signal, void (DossierLifecycle::*operation)()) {
    connect(sender, signal, this, [this, operation] {
      if (AwaitTables() && lifecycle_) (lifecycle_.get()->*operation)();
    });
  };
  route(actNew_, &QAction::triggered, &DossierLifecycle::ActNewExecute);
  route(actEdit_, &QAction::triggered, &DossierLifecycle::ActEditExecute);
  route(actDell_, &QAction::triggered, &DossierLifecycle::ActDellExecute);
  route(actPost_, &QAction::triggered, &DossierLifecycle::ActPostExecute);
  route(actCancel_, &QAction::triggered, &DossierLifecycle::ActCancelExecute);
  route(menuButton_, &QPushButton::clicked, &DossierLifecycle::BitBtn2Click);
  connect(actExport_, &QAction::triggered, this, [this] {
    if (!AwaitTables()) return;
    exchange_.ActExportExecute(*data_);
    DisablePost();
  });
  connect(actImport_, &QAction::triggered, this, [this] {
    if (!AwaitTables()) return;
    exchange_.ActImportExecute(*data_);
    listPage_->RefreshSaveDates();
  });
}

QString TFrmMain::ControlText(const char* name) const {
  auto* edit = qobject_cast<QLineEdit*>(entryFields_->Control(QString::fromLatin1(name)));
  return edit != nullptr ? edit->text() : QString();
}

void TFrmMain::ConnectComparison() {
  compare_ = new TFrmCompare(messages_, this);
  costType_ = new TFrmCostType(messages_, this);
  // The checks and the preview read the comparison's boxes as shown.
  entryFields_->AddShownRoot(compare_);
  // Bound after the fields, so the page's controls are there to follow them.
  connect(this, &TFrmMain::DataModuleAttached, compare_, [this](store::TDM1& dataModule) {
    compare_->Bind(dataModule);
    costType_->Bind(dataModule);
    AddDossierSteps(*compare_);
  });
  connect(this, &TFrmMain::DataModuleDetaching, compare_, [this] {
    dossierSteps_.Remove(*compare_);
    compare_->Unbind();
    costType_->Unbind();
  });
  connect(static_cast<QPushButton*>(entryFields_->Control(QStringLiteral("btnCmp"))), &QPushButton::clicked, this,
          [this] {
            compare_->btnCmpClick(ControlText("TECH_TITLE"), ControlText("COMPARE_TECH_TITLE"),
                                  ControlText("SALES_COMPANY"));
          });
  connect(static_cast<QPushButton*>(entryFields_->Control(QStringLiteral("btnCostType"))), &QPushButton::clicked,
          this, [this] { costType_->btnCostTypeClick(ControlText("TECH_TITLE")); });
  connect(compare_, &TFrmCompare::costRateChanged, this, [this](const QString& rate) {
    if (auto* controls = entryFields_->Comparison()) controls->ShowCostRate(rate);
  });
  connect(compare_, &TFrmCompare::processRateChanged, this, [this](const QString& rate) {
    if (auto* controls = entryFields_->Comparison()) controls->ShowProcessRate(rate);
  });
  connect(compare_, &TFrmCompare::figuresChanged, this,
          [this](double newCost, double oldCost, double newDays, double oldDays) {
            if (auto* controls = entryFields_->Comparison()) controls->ShowFigures(newCost, oldCost, newDays, oldDays);
          });
  connect(costType_, &TFrmCostType::costTypeApplied, this, [this](const QString& code) {
    if (auto* controls = entryFields_->Comparison()) controls->ShowCostType(code);
  });
}

void TFrmMain::AttachDataModule(store::TDM1& dataModule) {
  DetachDataModule();
  data_ = &dataModule;
  storeFailed_ = false;
  // The list needs only NT_TBL_MAIN, read before the others.
  listPage_->ShowDossiers(dataModule);
  RestoreColumnWidths(*listPage_->Grid());
  // An edit left by a run that ended without saving is offered back before
  // the list can be used.
  if (dataModule.TablesRead() || !store::LeftRecoveryFiles(folder_.Store()).empty()) {
    AwaitTables();
    return;
  }
  if (tablesReadPoll_ == nullptr) {
    tablesReadPoll_ = new QTimer(this);
    tablesReadPoll_->setInterval(20);
    connect(tablesReadPoll_, &QTimer::timeout, this, [this] {
      if (data_ == nullptr || data_->TablesRead()) AwaitTables();
    });
  }
  tablesReadPoll_->start();
}

bool TFrmMain::AwaitTables() {
  if (data_ == nullptr || storeFailed_ || awaitingTables_) return false;
  if (lifecycle_) return true;
  if (tablesReadPoll_ != nullptr) tablesReadPoll_->stop();
  awaitingTables_ = true;
  const store::StartResult result = data_->WaitForTables(progressShown_);
  awaitingTables_ = false;
  if (result != store::StartResult::kOpened && result != store::StartResult::kRestored) {
    storeFailed_ = true;
    if (const auto message = StartFailureMessage(result, data_->failureDetail())) messages_.Show(*message);
    QTimer::singleShot(0, this, [this] {
      if (isVisible()) close();
    });
    return false;
  }
  StartLifecycle();
  return true;
}

void TFrmMain::StartLifecycle() {
  listPage_->CompleteColumns();
  lifecycle_ = std::make_unique<DossierLifecycle>(*data_, *this, dossierSteps_, messages_);
  emit DataModuleAttached(*data_);
  recovery_ = std::make_unique<RecoveryKeeper>(*this, *data_, *lifecycle_);
  OfferRecovery(*this, *data_, *lifecycle_, *recovery_, messages_);
}

void TFrmMain::DetachDataModule() {
  if (data_ == nullptr) return;
  if (tablesReadPoll_ != nullptr) tablesReadPoll_->stop();
  // The pages were bound only once the store was open whole.
  recovery_.reset();
  if (lifecycle_) emit DataModuleDetaching();
  lifecycle_.reset();
  listPage_->Clear();
  data_ = nullptr;
}

void TFrmMain::closeEvent(QCloseEvent* event) {
  // Tables holding changes are written as the window closes; the cursors
  // stay for the controls bound to them until the program ends. A table
  // that cannot be written keeps the window open unless the user says so.
  // A store that could not be opened whole ends without a question; the
  // window stays while the tables are being handed over.
  if (awaitingTables_) {
    event->ignore();
    return;
  }
  if (AwaitTables() && lifecycle_ && (!lifecycle_->FormCloseQuery() || !lifecycle_->WriteTables())) {
    event->ignore();
    return;
  }
  event->accept();
  emit Closed();
}

void TFrmMain::CreateActions() {
  actNew_ = MakeAction(this, "ActNew", "新規作成");
  actEdit_ = MakeAction(this, "ActEdit", "編集");
  actDell_ = MakeAction(this, "ActDell", "削除");
  actExport_ = MakeAction(this, "ActExport", "エクスポート");
  actImport_ = MakeAction(this, "ActImport", "インポート");
  actPost_ = MakeAction(this, "ActPost", "保   存", false);
  actCancel_ = MakeAction(this, "ActCancel", "取消", false);
  actOpenPicture_ = MakeAction(this, "ActOpenPicture", "画像ファイルの指定");
  actCheckField_ = MakeAction(this, "ActCheckField", "フィールドのチェック");
  actCheckReport_ = MakeAction(this, "ActCheckReport", "入力チェック");
  connect(actCheckReport_, &QAction::triggered, this, &TFrmMain::RunCheckReport);
}

void TFrmMain::CreateTopBar() {
  menuButton_ = MakeTopBarButton(this, "BitBtn2", 660);
  menuButton_->setText(QStringLiteral("メニュー"));
  helpButton_ = MakeTopBarButton(this, "BtnHelp", 750);
  helpButton_->setText(QStringLiteral("ヘルプ"));
  checkReportButton_ = MakeTopBarButton(this, "BtnCheckReportTop", 570);
  BindButtonToAction(checkReportButton_, actCheckReport_);
  connect(helpButton_, &QPushButton::clicked, this, &TFrmMain::HelpRequested);
  postButton_ = MakeTopBarButton(this, "BitBtnPost", 840);
  BindButtonToAction(postButton_, actPost_);
  // Cancelling is reached through the menu button; these two lie beyond the
  // right edge of the window.
  cancelButton_ = MakeTopBarButton(this, "BitBtnCancel", kClientWidth + 120);
  BindButtonToAction(cancelButton_, actCancel_);
  methodCaption_ = new QLabel(QStringLiteral("データ処理方法："), this);
  methodCaption_->setGeometry(kClientWidth + 10, 28, 110, 20);

  auto* group = new QGroupBox(QStringLiteral("データ種別"), this);
  group->setObjectName(QStringLiteral("rgRECORD_TYPE"));
  group->setVisible(false);
  recordType_ = new QButtonGroup(group);
  recordType_->addButton(new QRadioButton(QStringLiteral("新規"), group), kNewDossier);
  recordType_->addButton(new QRadioButton(QStringLiteral("編集"), group), kEditDossier);
}

void TFrmMain::LoadHelp() {
  help_ = LoadHelpText(folder_.HelpFile());
  listPage_->HelpMemo()->setPlainText(HelpPlainText(help_));
  if (!help_.complete) {
    messages_.Show({"注意", "ヘルプファイルがありません。", MessageIcon::Warning, kOk});
    helpButton_->setEnabled(false);
  }
}

// The save state lives in the save action; the save button follows it
// (BindButtonToAction) and so does the cancel action.
void TFrmMain::EnablePost() {
  actPost_->setEnabled(true);
  actCancel_->setEnabled(true);
}

void TFrmMain::DisablePost() {
  actPost_->setEnabled(false);
  actCancel_->setEnabled(false);
}

bool TFrmMain::PostButtonEnabled() const { return actPost_->isEnabled(); }

bool TFrmMain::OnListPage() const { return pageControl_->currentIndex() == 0; }

void TFrmMain::ShowListPage() {
  listPage_->RefreshSaveDates();  // the dossier left may have been saved
  ShowPageItself(listPage_);
}

void TFrmMain::ShowDossierPages() {
  previewPage_->ResetSection();
  ShowPageItself(EntryPage(0));
}

void TFrmMain::FocusDossierTitle() {
  if (auto* title = findChild<QWidget*>(QStringLiteral("TECH_TITLE"))) title->setFocus(Qt::OtherFocusReason);
}

void TFrmMain::ShowPageItself(QWidget* page) {
  const bool before = std::exchange(changingPageItself_, true);
  pageControl_->setCurrentWidget(page);
  changingPageItself_ = before;
}

void TFrmMain::ShowField(QWidget* page, int scrollPosition, QWidget* field) {
  const bool before = std::exchange(changingPageItself_, true);
  // Every tab widget between the form and the field's page shows its page,
  // the outermost first: showing an entry page puts its sub-pages back to
  // their first.
  std::vector<std::pair<QTabWidget*, QWidget*>> tabsToShow;
  for (QWidget* child = page; child != nullptr && child != this; child = child->parentWidget()) {
    QWidget* holder = child->parentWidget();
    if (holder == nullptr) break;
    if (auto* tabs = qobject_cast<QTabWidget*>(holder->parentWidget()); tabs && tabs->indexOf(child) >= 0)
      tabsToShow.emplace_back(tabs, child);
  }
  for (auto shown = tabsToShow.rbegin(); shown != tabsToShow.rend(); ++shown)
    shown->first->setCurrentWidget(shown->second);
  for (ScrollPage* entry : entryPages_) {
    // A negative position leaves the page where it is.
    if (scrollPosition >= 0 && (entry->isAncestorOf(page) || entry == page))
      entry->ScrollBar()->setValue(scrollPosition);
    // The field shows whole wherever the position left it.
    if (field != nullptr && entry->isAncestorOf(field)) entry->ScrollToShow(*field);
  }
  changingPageItself_ = before;
  if (field != nullptr) field->setFocus(Qt::OtherFocusReason);
}

void TFrmMain::RunCheckReport() {
  if (!AwaitTables() || lifecycle_ == nullptr) return;
  const bool fromList = OnListPage();
  if (fromList && data_->main().isEmpty()) return;
  const std::string regNo = data_->main().fieldText("REG_NO");
  std::vector<CheckFailure> entries;
  QString title;
  if (fromList) {
    entries = store::CheckReport(*data_, regNo);
    title = FromSjis(data_->main().fieldText("TECH_TITLE"));
  } else {
    entries = store::MergedReport(entryFields_->Checks().Chain().Report(),
                                  pages::MissingItems(*entryFields_, *data_, *this, true));
    title = ControlText("TECH_TITLE");
  }
  if (entries.empty()) {
    messages_.Show({"入力チェック", "入力内容に問題は見つかりませんでした。", MessageIcon::Information, kOk});
    return;
  }
  auto* dialog = new CheckReportDialog(std::move(entries), QString::fromStdString(regNo), title, this);
  connect(dialog, &CheckReportDialog::EntryChosen, this, [this, dialog, fromList, regNo](int row) {
    const CheckFailure failure = dialog->Entries()[static_cast<std::size_t>(row)];
    if (fromList) {
      // From the list: the dossier is opened first, as Edit opens it.
      if (!OnListPage() || !data_->main().locate({"REG_NO"}, {store::Value(regNo)})) return;
      actEdit_->trigger();
      if (OnListPage()) return;
    }
    GoToField(failure);
  });
  dialog->show();
}

void TFrmMain::GoToField(const CheckFailure& failure) {
  const auto name = [](const std::string& text) { return QString::fromStdString(text); };
  QWidget* page = failure.subPage.empty() ? entryFields_->Page(name(failure.page))
                                          : entryFields_->Control(name(failure.subPage));
  QWidget* field = entryFields_->Control(name(failure.control));
  int scroll = failure.scroll;
  // A check that leaves the page where it is still brings its field into view here.
  constexpr int kMargin = 100;
  for (ScrollPage* entry : entryPages_) {
    if (scroll < 0 && field != nullptr && entry->Panel()->isAncestorOf(field))
      scroll = std::max(0, field->mapTo(entry->Panel(), QPoint(0, 0)).y() - kMargin);
  }
  if (page != nullptr) ShowField(page, scroll, field);
}

int TFrmMain::RecordTypeIndex() const { return recordType_->checkedId(); }

void TFrmMain::SetRecordTypeIndex(int index) {
  if (index == kNoDossier) {
    recordType_->setExclusive(false);
    for (QAbstractButton* button : recordType_->buttons()) button->setChecked(false);
    recordType_->setExclusive(true);
    return;
  }
  recordType_->button(index)->setChecked(true);
}

void TFrmMain::PageControl1Change(int index) {
  // A page the user chose (a tab, a key) first readies the description.
  if (lifecycle_ && !changingPageItself_) lifecycle_->PageControl1Changing();
  wheelRemainder_ = 0;
  // On the list page the tab row and the top bar are out of reach: dossier
  // pages open only through New and Edit.
  const bool onList = index == 0;
  pageControl_->tabBar()->setVisible(!onList);
  for (QWidget* w :
       {static_cast<QWidget*>(menuButton_), static_cast<QWidget*>(helpButton_), static_cast<QWidget*>(postButton_),
        static_cast<QWidget*>(cancelButton_), static_cast<QWidget*>(checkReportButton_),
        static_cast<QWidget*>(methodCaption_)}) {
    w->setVisible(!onList);
    w->raise();
  }
  for (ScrollPage* page : entryPages_) {
    if (pageControl_->currentWidget() == page) page->ResetScroll();
  }
  // The construction conditions follow the classification chosen meanwhile.
  if (std::exchange(onSummaryPage_, pageControl_->currentWidget() == EntryPage(1))) entryFields_->SummaryPageLeft();
  if (onSummaryPage_ && lifecycle_) entryFields_->SummaryPageEntered();
  // Each page opens on its first sub-page (the records page on the private
  // evaluations, as the forms always had it).
  static const std::pair<const char*, const char*> kSubPageOnShow[] = {
      {"TbsPattern1", "TabSheet19"}, {"TabSheet3", "PageEVALUATE2"}, {"TabSheet4", "TabSheet2"}};
  for (const auto& [pageName, subPageName] : kSubPageOnShow) {
    if (pageControl_->currentWidget()->objectName() != QLatin1String(pageName)) continue;
    auto* subPage = findChild<QWidget*>(QString::fromLatin1(subPageName));
    if (subPage == nullptr) continue;
    if (auto* tabs = qobject_cast<QTabWidget*>(subPage->parentWidget()->parentWidget()))
      tabs->setCurrentWidget(subPage);
  }
  // The preview opens on the whole dossier, built afresh once the page left
  // has done its part.
  previewPage_->ResetSection();
  if (pageControl_->currentWidget() == previewPage_) previewPage_->PrintPreview();
}

bool TFrmMain::eventFilter(QObject* watched, QEvent* event) {
  if (BlocksPageKeys(watched, event) || ScrollsByWheel(watched, event)) return true;
  return QWidget::eventFilter(watched, event);
}

bool TFrmMain::BlocksPageKeys(QObject* watched, QEvent* event) const {
  // From the list, dossier pages open only through New and Edit: the keys
  // that switch tabs (Ctrl+Tab, Ctrl+PageDown …) do nothing there.
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  if (widget == nullptr || widget->window() != this || !OnListPage()) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  if (!(key->modifiers() & Qt::ControlModifier)) return false;
  switch (key->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
      return true;
    default:
      return false;
  }
}

bool TFrmMain::ScrollsByWheel(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::Wheel) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  if (widget == nullptr || widget->window() != this) return false;
  for (ScrollPage* page : entryPages_) {
    if (pageControl_->currentWidget() != page) continue;
    // Touchpads and fine wheels send parts of a notch: they add up until a
    // whole notch is reached (120 eighths of a degree).
    wheelRemainder_ += static_cast<QWheelEvent*>(event)->angleDelta().y();
    const int notches = wheelRemainder_ / 120;
    wheelRemainder_ -= notches * 120;
    page->ScrollByNotches(-notches);
    return true;
  }
  return false;
}

}  // namespace tessaline
