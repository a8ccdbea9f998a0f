#pragma once
// Table files: a data packet read from or written to a `.cds` file.

#include <filesystem>

#include "cds/cds_packet.h"

namespace tessaline::store {

// The current rows of a table file (a pending change log applied). Throws
// CdsError or FileError whose message starts with the file's path.
CdsPacket ReadCdsFile(const std::filesystem::path& path);

// Writes a merged packet crash-safely (see WriteFileAtomically).
void WriteCdsFile(const std::filesystem::path& path, const CdsPacket& packet);

}  // namespace tessaline::store
