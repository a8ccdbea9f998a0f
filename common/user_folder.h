#pragma once
// The per-user copy of an installed program folder.

#include <filesystem>

namespace tessaline {

// Copies into `user` each top-level entry of `shipped` that `user` lacks
// (code tables and empty dossier tables in FLATT_FILES/, Zero/, the text
// files …); the programs themselves (executable files) stay where they are.
// What is there already — the user's store, pictures, backups, any file —
// is never replaced. Each entry is copied under a temporary name and renamed
// into place, so an interrupted first start never leaves half a store.
// Copies are writable by their owner. Throws std::filesystem::filesystem_error.
void FillUserFolder(const std::filesystem::path& shipped, const std::filesystem::path& user);

}  // namespace tessaline
