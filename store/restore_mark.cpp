/*
 * Manages a marker file in the store folder, written before a restore and removed after it; while
 * the marker exists, the store is refused.
 */
#include "store/restore_mark.h"

#include <system_error>

#include "common/atomic_file.h"
#include "common/platform.h"

namespace tessaline::store {

namespace fs = std::filesystem;

namespace {

fs::path MarkIn(const fs::path& store) { return store / "CdsBK.restoring"; }

}  // namespace

// An empty file, written atomically; only whether it exists counts.
void MarkRestoreStarted(const fs::path& store) { WriteFileAtomically(MarkIn(store), {}); }

void MarkRestoreFinished(const fs::path& store) {
  std::error_code ignored;
  fs::remove(MarkIn(store), ignored);
  // Flushing the folder makes the removal itself durable.
  platform::FlushFolder(store, ignored);
}

void RefuseHalfRestoredStore(const fs::path& store) {
  std::error_code ec;
  if (fs::exists(MarkIn(store), ec))
    throw FileError(MarkIn(store).string() + ": a restore from the backup was cut short");
}

}  // namespace tessaline::store
