#include "common/user_folder.h"

#include "common/platform.h"

namespace tessaline {
namespace {

namespace fs = std::filesystem;

// Copies file or folder; each copy writable by its owner, whatever the
// shipped permissions (fs::copy would make a read-only folder one can't fill),
// and on the disk before its folder is renamed into place.
void CopyWritable(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  if (fs::is_directory(from)) {
    fs::create_directory(to);
    for (const fs::directory_entry& entry : fs::directory_iterator(from))
      CopyWritable(entry.path(), to / entry.path().filename());
    platform::FlushFolder(to, ec);
  } else {
    fs::copy_file(from, to);
    platform::FlushFileContents(to, ec);
  }
  if (ec) throw fs::filesystem_error("cannot flush", to, ec);
  platform::MakeOwnerWritable(to, ec);
  if (ec) throw fs::filesystem_error("cannot make writable", to, ec);
}

}  // namespace

void FillUserFolder(const fs::path& shipped, const fs::path& user) {
  fs::create_directories(user);
  for (const fs::directory_entry& entry : fs::directory_iterator(shipped)) {
    if (platform::IsProgramFile(entry.path())) continue;
    const fs::path target = user / entry.path().filename();
    if (fs::exists(fs::symlink_status(target))) continue;
    fs::path partial = target;
    partial += ".partial";
    fs::remove_all(partial);  // left by an interrupted start
    CopyWritable(entry.path(), partial);
    std::error_code ec;
    platform::RenameOver(partial, target, ec);
    if (!ec) platform::FlushFolder(user, ec);
    if (ec) throw fs::filesystem_error("cannot rename", partial, target, ec);
  }
}

}  // namespace tessaline
