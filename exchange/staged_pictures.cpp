/*
 * Finds a staged picture row's file by trying each known extension in turn. The first one found
 * wins, and the extension returned is the listed lower-case one, not the file's own spelling.
 */
#include "exchange/staged_pictures.h"

#include <array>

#include "common/string_helpers.h"
#include "store/store_files.h"
#include "store/value_ops.h"

namespace tessaline::exchange {

StagedPicture StagedPictureOf(const std::filesystem::path& folder, const store::Table& pictures,
                              const store::Row& row) {
  constexpr std::array<const char*, 3> kPictureExtensions = {".jpg", ".gif", ".jpeg"};
  const auto field = [&](const char* name) {
    return store::FieldText(row[static_cast<std::size_t>(pictures.requireField(name))]);
  };
  // REG_NO is trimmed and IMAGES_TYPE is not: "R1 " and "A" give "R1A", which is tried as
  // "R1A.jpg", then ".gif", then ".jpeg".
  const std::string name = std::string(TrimBlanks(field("REG_NO"))) + field("IMAGES_TYPE");
  for (const char* extension : kPictureExtensions) {
    const std::filesystem::path file = store::FindExistingFile(folder, name + extension);
    if (!file.empty()) return {file, extension};
  }
  return {};
}

}  // namespace tessaline::exchange
