#include "common/user_folder.h"

namespace tessaline {
namespace {

namespace fs = std::filesystem;

bool IsProgram(const fs::directory_entry& entry) {
  return entry.is_regular_file() && (entry.status().permissions() & fs::perms::owner_exec) != fs::perms::none;
}

// Copies file or folder; each copy writable by its owner, whatever the
// shipped permissions (fs::copy would make a read-only folder one can't fill).
void CopyWritable(const fs::path& from, const fs::path& to) {
  if (fs::is_directory(from)) {
    fs::create_directory(to);
    for (const fs::directory_entry& entry : fs::directory_iterator(from))
      CopyWritable(entry.path(), to / entry.path().filename());
  } else {
    fs::copy_file(from, to);
  }
  fs::permissions(to, fs::perms::owner_write, fs::perm_options::add);
}

}  // namespace

void FillUserFolder(const fs::path& shipped, const fs::path& user) {
  fs::create_directories(user);
  for (const fs::directory_entry& entry : fs::directory_iterator(shipped)) {
    if (IsProgram(entry)) continue;
    const fs::path target = user / entry.path().filename();
    if (fs::exists(fs::symlink_status(target))) continue;
    fs::path partial = target;
    partial += ".partial";
    fs::remove_all(partial);  // left by an interrupted start
    CopyWritable(entry.path(), partial);
    fs::rename(partial, target);
  }
}

}  // namespace tessaline
