#pragma once
// What the entry pages need of the main form: its save state, its edit mode
// and the way to send the user to a field. The main form implements it.

class QWidget;

namespace tessaline {

class FormState {
 public:
  virtual ~FormState() = default;

  // The save state: the save action, the save button and the cancel action together.
  virtual void EnablePost() = 0;
  virtual void DisablePost() = 0;
  // The save button alone (leaving some fields restores it as it was).
  virtual bool PostButtonEnabled() const = 0;
  virtual void SetPostButtonEnabled(bool enabled) = 0;

  // Edit mode of the open dossier: 0 new, 1 existing, -1 none.
  virtual int RecordTypeIndex() const = 0;

  // Shows the entry page that holds `page` (a page or sub-page), scrolls its
  // panel to `scrollPosition` (a negative one leaves it where it is) and
  // gives `field` the focus, visible.
  virtual void ShowField(QWidget* page, int scrollPosition, QWidget* field) = 0;
};

}  // namespace tessaline
