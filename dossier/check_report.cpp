/*
 * Checks one stored dossier without its pages. It fills a fresh CheckChain with the field format
 * checks, the text-table length checks and the seven picture-slot checks, all over a
 * StoredDossierModel. It then merges the chain's report with the required items found missing. A
 * registration number with no dossier gives an empty report.
 */
#include "dossier/check_report.h"

#include <algorithm>
#include <string>

#include "dossier/dossier_format_checks.h"
#include "dossier/picture_check.h"
#include "dossier/stored_dossier_model.h"
#include "dossier/text_table_names.h"
#include "store/data_module.h"
#include "store/value_ops.h"

namespace tessaline::store {

namespace {

// The copy's file name of each picture slot of the dossier.
std::string PictureFile(TDM1& dm, const std::string& regNo, char letter) {
  // Scans the image rows with this REG_NO and returns the file of the first row whose IMAGES_TYPE
  // is exactly the one-letter slot. It returns empty when there is none.
  Table& images = dm.table("NT_TBL_INFO_IMAGES");
  const int reg = images.requireField("REG_NO"), type = images.requireField("IMAGES_TYPE"),
            file = images.requireField("IMAGES_FILE");
  for (const RowId id : images.rowsWithKey({reg}, regNo)) {
    const Row& row = images.row(id);
    if (FieldText(row[static_cast<std::size_t>(type)]) == std::string(1, letter))
      return FieldText(row[static_cast<std::size_t>(file)]);
  }
  return {};
}

}  // namespace

// A missing item is added only when no failure from the chain names the same control. Only the
// original failures are searched, so two missing items for one control both appear.
std::vector<CheckFailure> MergedReport(std::vector<CheckFailure> failures, const std::vector<MissingItem>& missing) {
  const std::size_t failed = failures.size();
  for (const MissingItem& item : missing) {
    const auto end = failures.begin() + static_cast<std::ptrdiff_t>(failed);
    const bool named = std::any_of(failures.begin(), end,
                                   [&item](const CheckFailure& failure) { return failure.control == item.control; });
    // The added entry has no sub-page and scroll -1, which leaves the page position unchanged.
    if (!named) failures.push_back(CheckFailure{item.text, item.page, "", -1, item.control});
  }
  return failures;
}

std::vector<CheckFailure> CheckReport(TDM1& dm, std::string_view regNo) {
  const std::string key(regNo);
  const StoredDossierModel model(dm, key);
  if (!model.Found()) return {};
  CheckChain chain;
  for (const FormatCheck& check : FieldFormatChecks())
    chain.Put(check.place, NamedCheck{[&model, &check] { return check.check(model); }, {}});
  for (const TextTableNames& names : TextTableNamesList())
    chain.Put(names.checkPlace, NamedCheck{[&model, field = names.field] { return CheckTableLength(model, field); }, {}});
  // One check per picture letter, placed at "Picture" plus the letter. Each reads the slot title
  // from the PICTURE_ field with that letter and the file name from PictureFile.
  for (const char letter : std::string("ABSTGHI")) {
    chain.Put(std::string("Picture") + letter, NamedCheck{[&, letter] {
                                                   const std::string title = model.Text(std::string("PICTURE_") + letter);
                                                   return PictureSlotCheck(dm.folder().Images(), letter, title,
                                                                           PictureFile(dm, key, letter), -1);
                                                 },
                                                 {}});
  }
  return MergedReport(chain.Report(), CheckRequired(dm, model, nullptr).missing);
}

}  // namespace tessaline::store
