#pragma once
// The recovery file of an open dossier: its unsaved state as it stands in
// memory, kept in the store's Recovery/ folder so that a crash or a cut
// power loses no more than the last moments of typing.
//
// The file is a magic line, then named sections, each a `.cds` data packet
// (the store's own table-file format, so every value keeps its type and
// bytes exactly as the tables hold it): first a one-row header, then the
// thirteen dossier tables; last a checksum of everything before it, so that
// a damaged file is told from a sound one rather than half read.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "dossier/dossier_rows.h"

namespace tessaline::store {

class RecoveryFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct RecoveryState {
  std::string regNo;        // as stored (CP932)
  bool newDossier = false;  // never saved: its number is only provisional
  std::string title;        // TECH_TITLE as typed (CP932)
  std::string writtenAt;    // local time "yyyymmddhhnnss"
  std::string page;         // the page the user was on (its object name)
  bool saveState = true;
  // RowsDigest of the dossier's stored rows the edit started from: when the
  // store's rows differ at the next start, another program changed them.
  std::string storedDigest;
  DossierRows rows;
};

std::string EncodeRecoveryState(const RecoveryState& state);
// Throws RecoveryFileError saying what is wrong.
RecoveryState DecodeRecoveryState(std::string_view bytes);

// The folder of the recovery files in the store folder.
std::filesystem::path RecoveryFolder(const std::filesystem::path& store);
// The file of a dossier: its number, or "new" for a dossier never saved.
std::filesystem::path RecoveryFilePath(const std::filesystem::path& store, std::string_view regNo, bool newDossier);

// Writes crash-safely (temporary file, flush, rename, folder flush), making
// the folder when needed. Throws FileError or CdsError.
void WriteRecoveryFile(const std::filesystem::path& file, const RecoveryState& state);
// Throws FileError when it cannot be read, RecoveryFileError when damaged.
RecoveryState ReadRecoveryFile(const std::filesystem::path& file);
// The recovery files left in the store, oldest name first.
std::vector<std::filesystem::path> LeftRecoveryFiles(const std::filesystem::path& store);
// Deletes the file (a missing one is fine); the folder is flushed, so the
// deletion survives a crash. False when it could not be deleted.
bool RemoveRecoveryFile(const std::filesystem::path& file);
// Renames a file that cannot be read so that it is no longer offered but
// kept for the user; returns its new name (empty when even that failed).
std::filesystem::path SetRecoveryFileAside(const std::filesystem::path& file);

}  // namespace tessaline::store
