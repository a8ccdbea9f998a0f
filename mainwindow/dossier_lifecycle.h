#pragma once
// The life of the open dossier: new, edit, delete, save, cancel, the menu
// button and closing the window, the save state kept by the table events,
// and the questions on the way. The current dossier is the current row of
// NT_TBL_MAIN; its detail tables follow it.
//
// Work that belongs to controls of the entry pages (selectors, conditions,
// text tables, pictures, patents, comparison …) runs through the registered
// DossierSteps: NewDossier and EditDossier before the detail rows are
// posted, SaveDossier before the tables are stored, CheckDossier as the
// check chain before every save.

#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "common/message_service.h"
#include "mainwindow/dossier_step_list.h"
#include "pages/form_state.h"
#include "store/data_module.h"

namespace tessaline {

// What the lifecycle needs of the main form besides its save state.
class LifecycleForm : public FormState {
 public:
  virtual void SetRecordTypeIndex(int index) = 0;
  virtual bool OnListPage() const = 0;
  virtual void ShowListPage() = 0;
  // The first dossier page, with the preview back on its first tab.
  virtual void ShowDossierPages() = 0;
  // A new dossier starts with its name.
  virtual void FocusDossierTitle() = 0;
};

// Moments others follow (the recovery file): a dossier is about to open,
// its rows are stored on disk, its edits were given up.
struct LifecycleHooks {
  std::function<void()> opening;
  std::function<void()> stored;
  std::function<void()> discarded;
};

class DossierLifecycle {
 public:
  DossierLifecycle(store::TDM1& data, LifecycleForm& form, DossierStepList& steps, MessageService& messages);
  ~DossierLifecycle();
  DossierLifecycle(const DossierLifecycle&) = delete;
  DossierLifecycle& operator=(const DossierLifecycle&) = delete;

  void SetHooks(LifecycleHooks hooks) { hooks_ = std::move(hooks); }

  // The user's operations.
  void ActNewExecute();
  void ActEditExecute();
  void ActDellExecute();
  void ActPostExecute();
  void ActCancelExecute();
  void BitBtn2Click();
  // Closing the main window: true when it may close.
  bool FormCloseQuery();
  // Writes every table holding changes (or lacking its file), as closing
  // the tables does, while their cursors stay open. When a file cannot be
  // written the user is told which and why and decides whether to end
  // anyway: true when the window may close.
  bool WriteTables();
  // A page tab is about to change.
  void PageControl1Changing();

  // Stores the open dossier's detail rows (not the NT_TBL_MAIN row).
  void SaveDossier();
  // Removes the open dossier's rows from every detail table.
  void DeleteDossierRows();
  // Drops the pending edits of the detail tables.
  void CancelDossier();
  // Posts every pending detail row; the save state goes off.
  void PostDetails();
  // The question before leaving a dossier without a comparison basis;
  // true to go on.
  bool ChkCmpSheet();

 private:
  enum class Outcome { kDone, kStay };
  store::Cursor& Cursor(std::string_view name) { return data_.cursor(name); }
  void WireTableEvents();
  void On(std::string_view cursor, store::CursorEvent event, std::function<void()> effect);
  void DescriptionEdited(store::Cursor& description);
  void DeleteRows(bool writeOneRowTables);
  void DropNewDossierRows();
  // Check chain, SaveDossier, pending picture deletions, main row posted.
  bool Store();
  // Drops the open dossier's edits (a new one entirely), giving cleared
  // pictures their files back. True when a new dossier was dropped.
  bool Discard();
  // The question of the menu button and of closing; kStay when the user
  // cancels or the checks fail. `droppedNew` tells whether a new dossier
  // was dropped (nothing is left to ask about).
  Outcome SaveOrDiscard(bool& droppedNew);
  void ReturnToList();
  // Tells the user which table files could not be written and why; false
  // when every write succeeded.
  bool ReportWriteFailures();
  std::string RegNo();

  store::TDM1& data_;
  LifecycleForm& form_;
  DossierStepList& steps_;
  MessageService& messages_;
  void Notify(const std::function<void()>& hook) {
    if (hook) hook();
  }

  bool descriptionOneShot_ = false;
  LifecycleHooks hooks_;
  std::vector<std::pair<store::Cursor*, int>> subscriptions_;
};

}  // namespace tessaline
