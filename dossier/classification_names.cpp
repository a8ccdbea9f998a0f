/*
 * Builds a level's list, field and table names from the level and classification numbers;
 * classification 1 carries no suffix.
 */
#include "dossier/classification_names.h"

namespace tessaline {

std::string ClassificationListName(int level, int classification) {
  return "Level" + std::to_string(level) + (classification == 1 ? "" : "_" + std::to_string(classification));
}

std::string ClassificationCodeField(int level, int classification) {
  return "LEVEL" + std::to_string(level) + "_COMBO" + (classification == 1 ? "" : std::to_string(classification));
}

const char* ClassificationCodeTable(int level) {
  static constexpr const char* kTables[] = {"NT_STBL_INFO_GRP3", "NT_STBL_INFO_GRP4", "NT_STBL_INFO_GRP5",
                                            "NT_STBL_INFO_GRP2"};
  // Indexed by level − 1, so only levels 1 to 4 are valid.
  return kTables[level - 1];
}

}  // namespace tessaline
