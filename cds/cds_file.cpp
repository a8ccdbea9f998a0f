/*
 * Reads a table file as its current rows (change log applied), or encodes a packet and replaces
 * the file through WriteFileAtomically. Decoding and encoding errors are rethrown with the path in
 * front.
 */
#include "cds/cds_file.h"

#include "common/atomic_file.h"

namespace tessaline::store {

CdsPacket ReadCdsFile(const std::filesystem::path& path) {
  const std::string bytes = ReadWholeFile(path);
  try {
    CdsPacket packet = DecodeCdsPacket(bytes);
    MergeChangeLog(packet);
    return packet;
  } catch (const CdsError& e) {
    // Only CdsError gets the path prefix here; errors from ReadWholeFile propagate unchanged.
    throw CdsError(path.string() + ": " + e.what());
  }
}

void WriteCdsFile(const std::filesystem::path& path, const CdsPacket& packet) {
  std::string bytes;
  try {
    // Encoding finishes before anything is written, so a packet that cannot be encoded leaves the
    // file untouched.
    bytes = EncodeCdsPacket(packet);
  } catch (const CdsError& e) {
    throw CdsError(path.string() + ": " + e.what());
  }
  WriteFileAtomically(path, bytes);
}

}  // namespace tessaline::store
