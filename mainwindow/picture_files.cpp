#include "mainwindow/picture_files.h"

#include <string>

#include "common/string_helpers.h"
#include "store/store_files.h"

namespace tessaline {
namespace fs = std::filesystem;
namespace {

// Deletes the first file matching `pattern` until none is left or a delete fails.
void DeleteMatching(const fs::path& images, const std::string& pattern) {
  for (;;) {
    const fs::path file = store::FndFile(images, pattern);
    if (file.empty()) return;
    std::error_code ec;
    if (!fs::remove(file, ec) || ec) return;
  }
}

}  // namespace

void DeletePendingPictures(const fs::path& images) { DeleteMatching(images, "_*.*"); }

void RestorePendingPictures(const fs::path& images, std::string_view regNo) {
  const std::string pattern = "_" + std::string(TrimBlanks(regNo)) + "*.*";
  for (;;) {
    const fs::path file = store::FndFile(images, pattern);
    if (file.empty()) return;
    const fs::path restored = file.parent_path() / file.filename().string().substr(1);
    std::error_code ec;
    if (fs::exists(restored, ec) || ec) return;
    fs::rename(file, restored, ec);
    if (ec) return;
  }
}

void DeleteDossierPictures(const fs::path& images, std::string_view regNo) {
  const std::string trimmed = std::string(TrimBlanks(regNo));
  if (trimmed.empty()) return;  // "**.*" would take every picture of the store
  DeleteMatching(images, "*" + trimmed + "*.*");
}

}  // namespace tessaline
