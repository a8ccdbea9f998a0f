#include "mainwindow/picture_files.h"

#include <cctype>
#include <string>
#include <vector>

#include "common/platform.h"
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

// The dossier's picture files, pending deletions included, in the order
// the folder lists them.
std::vector<fs::path> DossierPictureFiles(const fs::path& images, std::string_view regNo) {
  std::vector<fs::path> files;
  for (const fs::path& entry : store::ListFolder(images, {.includeFolders = false}))
    if (IsDossierPicture(entry.filename().string(), regNo)) files.push_back(entry);
  return files;
}

}  // namespace

void DeletePendingPictures(const fs::path& images) { DeleteMatching(images, "_*.*"); }

bool IsDossierPicture(std::string_view fileName, std::string_view regNo) {
  if (fileName.starts_with('_')) fileName.remove_prefix(1);
  const std::string_view number = TrimBlanks(regNo);
  // registration number, slot letter, "." and an extension
  if (number.empty() || fileName.size() < number.size() + 3) return false;
  if (!EqualsIgnoringCase(fileName.substr(0, number.size()), number)) return false;
  const char slot = static_cast<char>(std::toupper(static_cast<unsigned char>(fileName[number.size()])));
  return std::string_view("ABSTGHI").find(slot) != std::string_view::npos && fileName[number.size() + 1] == '.';
}

void RestorePendingPictures(const fs::path& images, std::string_view regNo) {
  const std::vector<fs::path> files = DossierPictureFiles(images, regNo);
  // The slot letter follows the registration number.
  const std::size_t letterAt = TrimBlanks(regNo).size();
  const auto slotOf = [letterAt](const fs::path& file) {
    const std::string name = file.filename().string();
    return name[letterAt + (name.starts_with('_') ? 1 : 0)];
  };
  std::string givenUp;  // slots whose picture was set aside during the edit
  for (const fs::path& file : files)
    if (file.filename().string().starts_with('_')) givenUp += slotOf(file);
  std::error_code ec;
  // A picture chosen into such a slot since is given up with the edit, so
  // the one set aside can take its name back.
  for (const fs::path& file : files) {
    if (file.filename().string().starts_with('_') || givenUp.find(slotOf(file)) == std::string::npos) continue;
    store::MakeWritable(file);
    fs::remove(file, ec);
  }
  for (const fs::path& file : files) {
    const std::string name = file.filename().string();
    if (!name.starts_with('_')) continue;
    const fs::path restored = file.parent_path() / name.substr(1);
    if (fs::exists(restored, ec) || ec) continue;
    platform::RenameOver(file, restored, ec);
  }
  platform::FlushFolder(images, ec);
}

void DeleteDossierPictures(const fs::path& images, std::string_view regNo) {
  for (const fs::path& file : DossierPictureFiles(images, regNo)) {
    store::MakeWritable(file);
    std::error_code ec;
    if (!fs::remove(file, ec) || ec) return;
  }
}

}  // namespace tessaline
