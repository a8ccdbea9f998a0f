#pragma once
// The mark of a restore from the backup under way. A restore replaces the
// store's files one rename after another; a crash between two renames would
// leave a store of some restored and some damaged tables that opens as if it
// were sound. The mark, on the disk before the first rename and gone only
// after the last, makes such a store be treated as the damaged one it is.

#include <filesystem>

namespace tessaline::store {

// Puts the mark into `store`, flushed. Throws FileError.
void MarkRestoreStarted(const std::filesystem::path& store);

// Takes the mark away again, flushed; errors are ignored (the next start
// then restores once more from the intact backup).
void MarkRestoreFinished(const std::filesystem::path& store);

// Throws FileError when `store` carries the mark of a restore cut short.
void RefuseHalfRestoredStore(const std::filesystem::path& store);

}  // namespace tessaline::store
