#pragma once
// The seven picture slots of the entry pages (A, B, S, T, G, H, I): the
// select and clear buttons, the title and file-name edits with their
// look, a small preview of the picture, choosing a picture (its limits and
// its copy into Images/), clearing one (the copy set aside until the
// dossier is saved or discarded) and the check of every titled slot
// before a save.

#include <array>
#include <optional>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QString>

#include "common/file_dialog_service.h"
#include "common/message_service.h"
#include "dossier/check_chain.h"
#include "pages/dossier_steps.h"
#include "pages/form_state.h"

class QLabel;
class QPushButton;

namespace tessaline {

class DBEdit;

namespace store {
class Cursor;
class TDM1;
}  // namespace store

namespace pages {

class EntryPages;
class PanelBuilder;

inline constexpr std::array<char, 7> kPictureSlotLetters = {'A', 'B', 'S', 'T', 'G', 'H', 'I'};

// Lays out the controls of the slot `letter` at the builder's place.
void LayOutPictureSlot(PanelBuilder& builder, char letter, const QString& caption);

class PictureSlots : public DossierSteps {
 public:
  PictureSlots(EntryPages& pages, store::TDM1& dm, FormState& form, MessageService& messages,
               FileDialogService& dialogs);
  ~PictureSlots() override;
  PictureSlots(const PictureSlots&) = delete;
  PictureSlots& operator=(const PictureSlots&) = delete;

  // Both set every slot's buttons and look from its file name.
  void NewDossier() override { ShowSlots(); }
  void EditDossier() override { ShowSlots(); }

  // The check of each slot, at its place of the chain.
  void PutChecks(CheckChain& chain);

  // Slots are numbered 1 … 7 in the order of kPictureSlotLetters.
  void GetPictureInfo(int slot);
  void DeletePictureInfo(int slot);
  void ResetSlot(int slot);
  void ChangeImageFile(int slot);
  std::optional<CheckFailure> PictureCheck(int slot) const;

 private:
  struct Slot {
    char letter;
    QPushButton* select;
    QPushButton* clear;
    DBEdit* title;
    DBEdit* fileName;
    QLabel* preview;
    store::Cursor* view;
    QPointer<DBEdit> boundFileName = nullptr;  // unbound unless the pages went first
  };
  Slot& At(int slot) { return slots_.at(static_cast<std::size_t>(slot - 1)); }
  const Slot& At(int slot) const { return slots_.at(static_cast<std::size_t>(slot - 1)); }
  void ShowSlots();
  void ShowFilled(Slot& slot, bool filled);
  void ShowPreview(const Slot& slot);
  void Error(const char* text);

  EntryPages& pages_;
  store::TDM1& dm_;
  FormState& form_;
  MessageService& messages_;
  FileDialogService& dialogs_;
  std::vector<Slot> slots_;
  std::vector<QMetaObject::Connection> connections_;
  QString lastFolder_;  // of the last picture chosen during this run
};

}  // namespace pages
}  // namespace tessaline
