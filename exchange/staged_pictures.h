#pragma once
// Which file of a staging folder is the picture of a staged picture row.

#include <filesystem>
#include <string>

#include "store/table.h"

namespace tessaline::exchange {

struct StagedPicture {
  std::filesystem::path file;  // empty: the archive brought no picture for the row
  std::string extension;       // ".jpg", ".gif" or ".jpeg", in lower case whatever the file's name
};

// The picture of `row` of the staged NT_TBL_INFO_IMAGES `pictures`: the
// file named by the row's number as stored (trimmed), its slot letter and
// the first of ".jpg", ".gif", ".jpeg" found, letter case ignored.
StagedPicture StagedPictureOf(const std::filesystem::path& folder, const store::Table& pictures,
                              const store::Row& row);

}  // namespace tessaline::exchange
