#pragma once
// What the live controls show, found by objectName under the given root
// widgets (the main window, and the comparison dialog when it exists): the
// text of edits, memos, lists and labels as CP932, the cells of the
// text-table grids. Memo lines are read with CR LF, as they are stored.

#include <vector>

#include <QPointer>
#include <QWidget>

#include "dossier/shown_dossier.h"

namespace tessaline::pages {

class ShownControls : public ShownDossier {
 public:
  explicit ShownControls(std::vector<QWidget*> roots);
  // Another window whose controls are read (searched after the others).
  void AddRoot(QWidget* root) { roots_.emplace_back(root); }

  std::string Text(std::string_view control) const override;
  TextGrid Grid(std::string_view control) const override;

  // The first control of that name under the roots; null when none.
  QWidget* Find(std::string_view control) const;

 private:
  std::vector<QPointer<QWidget>> roots_;
};

}  // namespace tessaline::pages
