#pragma once
// What the controls of the entry pages (and of the comparison dialog) show
// for one dossier. The save checks, the completeness check, the check report
// and the preview read a dossier through this, never through widgets: the
// main window implements it over its controls, the stored-dossier model over
// a stored dossier's rows, and tests fill it by hand.

#include <string>
#include <string_view>

#include "dossier/text_grid.h"

namespace tessaline {

class ShownDossier {
 public:
  virtual ~ShownDossier() = default;

  // The text the control named `control` (its objectName) shows, as CP932
  // bytes: an edit's or memo's text, a list's or lookup selector's shown
  // title, a label's caption. Empty for a control that shows nothing.
  virtual std::string Text(std::string_view control) const = 0;

  // The cells of the text-table grid named `control` (SUMMARY_TABLE …).
  virtual TextGrid Grid(std::string_view control) const = 0;
};

}  // namespace tessaline
