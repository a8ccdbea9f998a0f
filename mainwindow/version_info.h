#pragma once
// "バージョン情報": what a user tells support about the program they run —
// its version, the data version it writes, the libraries under it, and
// where its store lies.

#include <filesystem>
#include <string>

#include "common/message_service.h"

namespace tessaline {

// The text of the version information, one item a line (UTF-8).
// `perUserFolder`: the store is in the per-user folder, not the program's.
std::string VersionReport(const std::filesystem::path& programFolder, bool perUserFolder);

Message VersionMessage(const std::filesystem::path& programFolder, bool perUserFolder);

}  // namespace tessaline
