#pragma once
// What the entry pages need of the main form: its save state, its edit mode
// and the way to send the user to a field. The main form implements it.

class QWidget;

namespace tessaline {

class FormState {
 public:
  virtual ~FormState() = default;

  // The save state, one for the whole form: on means the open dossier has
  // unsaved edits. The save action, the save button and the cancel action
  // all follow it; nothing switches one of them alone.
  virtual void EnablePost() = 0;
  virtual void DisablePost() = 0;
  virtual bool PostButtonEnabled() const = 0;
  // Puts the save state back as it was remembered.
  void RestorePost(bool enabled) { enabled ? EnablePost() : DisablePost(); }

  // Edit mode of the open dossier: 0 new, 1 existing, -1 none.
  virtual int RecordTypeIndex() const = 0;

  // Shows the entry page that holds `page` (a page or sub-page), scrolls its
  // panel to `scrollPosition` (a negative one leaves it where it is) and
  // gives `field` the focus, visible.
  virtual void ShowField(QWidget* page, int scrollPosition, QWidget* field) = 0;
};

}  // namespace tessaline
