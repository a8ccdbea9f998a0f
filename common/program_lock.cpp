/*
 * Tries the lock on construction and keeps a user message when it is refused.
 */
#include "common/program_lock.h"

namespace tessaline {

ProgramFolderLock::ProgramFolderLock(const std::filesystem::path& programFolder)
    : lock_(programFolder / "tessaline.lock") {
  if (!lock_.held()) refusal_ = lock_.heldElsewhere() ? kProgramFolderInUse : lock_.error();
}

}  // namespace tessaline
