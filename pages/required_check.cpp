/*
 * Runs the dossier's required-item check against what the pages show and lists any missing items
 * in one error box. While the comparison dialog is not shown, its base quantity and unit are read
 * from their row.
 */
#include "pages/required_check.h"

#include "pages/classification_selectors.h"
#include "pages/entry_pages.h"
#include "pages/shown_controls.h"
#include "store/data_module.h"

namespace tessaline::pages {

namespace {

// The comparison dialog's base quantity and unit are bound edits: while the
// dialog is not among the shown windows, they show the comparison row's fields.
class WithComparisonRow : public ShownDossier {
 public:
  WithComparisonRow(const ShownControls& controls, store::Cursor& compare) : controls_(controls), compare_(compare) {}
  std::string Text(std::string_view control) const override {
    const bool basis = control == "BASE_VALUE" || control == "BASE_UNIT";
    // Only these two names fall back to the comparison row, and only when no shown window holds
    // them.
    if (basis && controls_.Find(control) == nullptr) return compare_.fieldText(control);
    return controls_.Text(control);
  }
  TextGrid Grid(std::string_view control) const override { return controls_.Grid(control); }

 private:
  const ShownControls& controls_;
  store::Cursor& compare_;
};

}  // namespace

std::vector<store::MissingItem> MissingItems(EntryPages& pages, store::TDM1& dm, FormState& form, bool report) {
  // Refreshes the titles first, so the check reads the current ones.
  pages.Selectors().SetGrpTitle();
  const WithComparisonRow shown(pages.Shown(), dm.cursor("NT_TBL_COMPARE_MAIN"));
  // Passing the main cursor lets the check complete the dossier; a report passes null so nothing
  // is changed.
  const store::RequiredResult result = store::CheckRequired(dm, shown, report ? nullptr : &dm.main());
  if (result.completed) form.DisablePost();
  return result.missing;
}

bool CheckRequired(EntryPages& pages, store::TDM1& dm, FormState& form, MessageService& messages) {
  const std::vector<store::MissingItem> missing = MissingItems(pages, dm, form, false);
  // False means nothing is missing and no message was shown.
  if (missing.empty()) return false;
  messages.Show(Message{"Tessaline", store::MissingItemsMessage(missing), MessageIcon::Error, kOk});
  return true;
}

}  // namespace tessaline::pages
