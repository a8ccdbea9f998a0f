/*
 * Decides where a recovered dossier goes and gives a renumbered one its own picture copies.
 * TargetOf compares a digest of the dossier's current stored rows with the digest kept when
 * editing began. CopyPicturesToNumber copies each slot's file under the new number and then
 * rewrites IMAGES_FILE in the recovered rows.
 */
#include "dossier/recovered_dossier.h"

#include "dossier/picture_copies.h"
#include "store/registration_numbers.h"

namespace tessaline::store {

RecoveryTarget TargetOf(TDM1& data, const RecoveryState& state) {
  if (state.newDossier) return RecoveryTarget::kNewDossier;
  const DossierRows stored = StoredDossierRows(data, state.regNo);
  const bool exists = !stored.front().rows.empty();  // NT_TBL_MAIN comes first
  return exists && RowsDigest(stored) == state.storedDigest ? RecoveryTarget::kSameDossier
                                                            : RecoveryTarget::kNewDossier;
}

void CopyPicturesToNumber(const std::filesystem::path& images, DossierRows& rows, std::string_view regNo) {
  for (DossierTableRows& table : rows) {
    if (table.table != "NT_TBL_INFO_IMAGES") continue;
    int fileField = -1;
    for (std::size_t f = 0; f < table.fields.size(); ++f)
      if (table.fields[f].name == "IMAGES_FILE") fileField = static_cast<int>(f);
    // Without the field no row can be rewritten, so the whole walk stops.
    if (fileField < 0) return;
    for (Row& row : table.rows) {
      Value& file = row[static_cast<std::size_t>(fileField)];
      const std::string name(file.bytes());
      const std::string letter = PictureTypeOfFile(name);
      // A name PictureTypeOfFile gives no slot letter for stays as it is.
      if (letter.empty()) continue;
      const std::filesystem::path chosen = images / name;
      const std::string copy = PictureCopyName(regNo, letter.front(), chosen);
      // A name already equal to the new copy's name needs no copy; when copying fails, the row
      // keeps its old name.
      if (copy != name && CopyPicture(chosen, images / copy)) file = Value(copy);
    }
  }
}

}  // namespace tessaline::store
