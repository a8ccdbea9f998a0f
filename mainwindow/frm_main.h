#pragma once
// The main form: the dossier list and the four entry pages with the preview,
// the top bar, the actions and the two pieces of shared form state (edit
// mode and save state).

#include <QWidget>
#include <array>

#include "common/message_service.h"
#include "common/program_folder.h"
#include "preview/help_text.h"

class QAction;
class QButtonGroup;
class QLabel;
class QPushButton;
class QTabWidget;

namespace tessaline {

class ListPage;
class ScrollPage;

class TFrmMain : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kClientWidth = 939;
  static constexpr int kClientHeight = 694;

  // Edit mode of the open dossier (`rgRECORD_TYPE`).
  enum RecordType { kNoDossier = -1, kNewDossier = 0, kEditDossier = 1 };

  TFrmMain(ProgramFolder folder, MessageService& messages, QWidget* parent = nullptr);

  // The help text read at start (also shown by the help window).
  const HelpText& Help() const { return help_; }

  void EnablePost();
  void DisablePost();
  int RecordTypeIndex() const;
  void SetRecordTypeIndex(int index);

  QTabWidget* PageControl() const { return pageControl_; }
  ListPage* List() const { return listPage_; }
  ScrollPage* EntryPage(int index) const { return entryPages_.at(static_cast<std::size_t>(index)); }

 signals:
  void HelpRequested();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateActions();
  void CreateTopBar();
  void LoadHelp();
  void PageControl1Change(int index);

  ProgramFolder folder_;
  MessageService& messages_;
  HelpText help_;
  QTabWidget* pageControl_ = nullptr;
  ListPage* listPage_ = nullptr;
  std::array<ScrollPage*, 4> entryPages_{};
  QWidget* previewPage_ = nullptr;
  QAction* actNew_ = nullptr;
  QAction* actEdit_ = nullptr;
  QAction* actDell_ = nullptr;
  QAction* actExport_ = nullptr;
  QAction* actImport_ = nullptr;
  QAction* actPost_ = nullptr;
  QAction* actCancel_ = nullptr;
  QAction* actOpenPicture_ = nullptr;
  QAction* actCheckField_ = nullptr;
  QPushButton* menuButton_ = nullptr;
  QPushButton* helpButton_ = nullptr;
  QPushButton* postButton_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
  QLabel* methodCaption_ = nullptr;
  QButtonGroup* recordType_ = nullptr;
};

}  // namespace tessaline
