#pragma once
// The program folder: every path the programs use lies below the folder of
// the running executable (or the folder given for tests and power users).

#include <filesystem>

namespace tessaline {

class ProgramFolder {
 public:
  explicit ProgramFolder(std::filesystem::path root) : root_(std::move(root)) {}

  const std::filesystem::path& Root() const { return root_; }
  std::filesystem::path Store() const { return root_ / "FLATT_FILES"; }
  std::filesystem::path Templates() const { return root_ / "Zero"; }
  std::filesystem::path Temp() const { return root_ / "Temp"; }
  std::filesystem::path Images() const { return images_.empty() ? root_ / "Images" : images_; }
  std::filesystem::path HelpFile() const { return root_ / "HELP.TXT"; }
  std::filesystem::path ConditionDefinitions() const { return root_ / "CNSTDEF.TXT"; }

  // The same folder with its pictures looked for in `images` (the pictures
  // of a dossier checked outside the store, such as an archive's).
  ProgramFolder WithImagesIn(std::filesystem::path images) const {
    ProgramFolder folder(root_);
    folder.images_ = std::move(images);
    return folder;
  }

 private:
  std::filesystem::path root_;
  std::filesystem::path images_;  // empty: root_ / "Images"
};

}  // namespace tessaline
