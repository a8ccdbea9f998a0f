/*
 * Turns a dossier's unsaved state into a self-checking byte stream and manages the recovery files
 * that hold it. EncodeRecoveryState writes the magic, then a header section built from
 * RecoveryState's scalar fields, then one section per dossier table, then an end mark and a 64-bit
 * fingerprint of all the bytes before it. DecodeRecoveryState checks the trailer first and parses
 * the sections only after that. Each section is a one-byte name length, the name, a 4-byte
 * little-endian packet size and the packet. The file helpers flush the folder after creating,
 * removing or renaming, so these changes survive a crash.
 */
#include "dossier/recovery_file.h"

#include <algorithm>
#include <cstdint>
#include <cctype>

#include "cds/cds_packet.h"
#include "common/atomic_file.h"
#include "common/platform.h"
#include "store/store_files.h"

namespace tessaline::store {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kMagic = "TSLRCV01";
constexpr std::string_view kHeaderSection = "RECOVERY";
constexpr std::string_view kEndMark = "END!";
constexpr std::string_view kExtension = ".rcv";

// Little-endian: 0x01020304 is written as the bytes 04 03 02 01.
void PutU32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void PutU64(std::string& out, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Reads `size` little-endian bytes from `at`; the decoder checks first that they lie before the
// trailer.
std::uint64_t GetLittleEndian(std::string_view bytes, std::size_t at, int size) {
  std::uint64_t v = 0;
  for (int i = 0; i < size; ++i) v |= std::uint64_t{static_cast<unsigned char>(bytes[at + i])} << (8 * i);
  return v;
}

// The order must match the header row EncodeRecoveryState builds value by value.
const std::vector<FieldDef>& HeaderFields() {
  static const std::vector<FieldDef> fields = {
      FieldDef::String("REG_NO", 255), FieldDef::String("NEW_DOSSIER", 1), FieldDef::String("TECH_TITLE", 255),
      FieldDef::String("WRITTEN_AT", 14), FieldDef::String("PAGE", 255), FieldDef::String("SAVE_STATE", 1),
      FieldDef::String("STORED_DIGEST", 64)};
  return fields;
}

void PutSection(std::string& out, const DossierTableRows& rows) {
  const std::string packet = EncodedRows(rows);
  // One byte holds the name length, and the decoder reads the name back by exactly that length.
  out.push_back(static_cast<char>(rows.table.size()));
  out += rows.table;
  PutU32(out, static_cast<std::uint32_t>(packet.size()));
  out += packet;
}

// Empty text is stored as an empty Value rather than as a string Value.
Value Text(std::string_view text) { return text.empty() ? Value() : Value(text); }

// Reads the packet's first row; the decoder has already required exactly one header row. A missing
// field makes the whole file unreadable.
std::string TextOf(const CdsPacket& packet, std::string_view field) {
  for (std::size_t f = 0; f < packet.fields.size(); ++f)
    if (packet.fields[f].name == field) return std::string(packet.rows.front().values[f].bytes());
  throw RecoveryFileError("the header lacks " + std::string(field));
}

DossierTableRows RowsOf(std::string name, const CdsPacket& packet) {
  DossierTableRows rows{std::move(name), packet.fields, {}};
  // Copied out of the packet, the values own their bytes.
  for (const CdsRow& row : packet.rows) rows.rows.emplace_back(row.values.begin(), row.values.end());
  return rows;
}

}  // namespace

std::string EncodeRecoveryState(const RecoveryState& state) {
  std::string out(kMagic);
  const Row header = {Text(state.regNo),  Text(state.newDossier ? "1" : "0"), Text(state.title),
                      Text(state.writtenAt), Text(state.page), Text(state.saveState ? "1" : "0"),
                      Text(state.storedDigest)};
  PutSection(out, {std::string(kHeaderSection), HeaderFields(), {header}});
  for (const DossierTableRows& table : state.rows) PutSection(out, table);
  out += kEndMark;
  PutU64(out, Fingerprint(out));
  return out;
}

RecoveryState DecodeRecoveryState(std::string_view bytes) {
  // The 4-byte end mark plus the 8-byte fingerprint make 12 bytes, so a file needs at least 8 + 12
  // = 20 bytes.
  constexpr std::size_t kTrailer = kEndMark.size() + 8;
  if (bytes.size() < kMagic.size() + kTrailer || bytes.substr(0, kMagic.size()) != kMagic)
    throw RecoveryFileError("not a recovery file");
  const std::size_t end = bytes.size() - kTrailer;
  // The end mark is checked before the fingerprint, so a file cut short gets its own message.
  if (bytes.substr(end, kEndMark.size()) != kEndMark) throw RecoveryFileError("the file is cut short");
  // The fingerprint covers the magic, every section and the end mark: the same bytes
  // EncodeRecoveryState hashed.
  if (GetLittleEndian(bytes, end + kEndMark.size(), 8) != Fingerprint(bytes.substr(0, end + kEndMark.size())))
    throw RecoveryFileError("the checksum does not match");
  RecoveryState state;
  bool headerRead = false;
  std::size_t at = kMagic.size();
  while (at < end) {
    const std::size_t nameLength = static_cast<unsigned char>(bytes[at]);
    // Each bound is measured against `end`, so no section can reach into the trailer.
    if (at + 1 + nameLength + 4 > end) throw RecoveryFileError("a section is cut short");
    const std::string name(bytes.substr(at + 1, nameLength));
    const std::size_t size = GetLittleEndian(bytes, at + 1 + nameLength, 4);
    at += 1 + nameLength + 4;
    // Written as size > end - at, not at + size > end, so a huge stored size cannot overflow the
    // sum.
    if (size > end - at) throw RecoveryFileError("section " + name + " is cut short");
    CdsPacket packet;
    try {
      packet = DecodeCdsPacket(bytes.substr(at, size));
    } catch (const CdsError& error) {
      throw RecoveryFileError("section " + name + ": " + error.what());
    }
    at += size;
    // The first section must be the one-row header; every later section becomes one table's rows,
    // in file order.
    if (!headerRead) {
      if (name != kHeaderSection || packet.rows.size() != 1) throw RecoveryFileError("the header is missing");
      state.regNo = TextOf(packet, "REG_NO");
      state.newDossier = TextOf(packet, "NEW_DOSSIER") == "1";
      state.title = TextOf(packet, "TECH_TITLE");
      state.writtenAt = TextOf(packet, "WRITTEN_AT");
      state.page = TextOf(packet, "PAGE");
      state.saveState = TextOf(packet, "SAVE_STATE") == "1";
      state.storedDigest = TextOf(packet, "STORED_DIGEST");
      headerRead = true;
      continue;
    }
    state.rows.push_back(RowsOf(name, packet));
  }
  // A file that holds no section at all also ends here.
  if (!headerRead) throw RecoveryFileError("the header is missing");
  return state;
}

fs::path RecoveryFolder(const fs::path& store) { return store / "Recovery"; }

fs::path RecoveryFilePath(const fs::path& store, std::string_view regNo, bool newDossier) {
  std::string name = newDossier ? std::string("new") : std::string(regNo);
  // A number is letters, digits and "-"; anything else cannot reach the folder's name.
  for (char& c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-')) c = '_';
  // An empty registration number falls back to "new" and so shares the new dossier's file.
  if (name.empty()) name = "new";
  return RecoveryFolder(store) / (name + std::string(kExtension));
}

void WriteRecoveryFile(const fs::path& file, const RecoveryState& state) {
  const std::string bytes = EncodeRecoveryState(state);
  std::error_code ec;
  // Only a freshly made folder needs its parent flushed, so that its entry survives a crash.
  if (!fs::is_directory(file.parent_path(), ec)) {
    fs::create_directories(file.parent_path(), ec);
    if (ec) throw FileError(file.parent_path().string() + ": cannot create: " + ec.message());
    platform::FlushFolder(file.parent_path().parent_path(), ec);
  }
  WriteFileAtomically(file, bytes);
}

RecoveryState ReadRecoveryFile(const fs::path& file) { return DecodeRecoveryState(ReadWholeFile(file)); }

std::vector<fs::path> LeftRecoveryFiles(const fs::path& store) {
  std::vector<fs::path> files;
  std::error_code ec;
  // A missing folder sets ec and yields no entries, so the list comes back empty.
  for (const auto& entry : fs::directory_iterator(RecoveryFolder(store), ec)) {
    std::error_code ignored;
    if (entry.is_regular_file(ignored) && entry.path().extension() == kExtension) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

bool RemoveRecoveryFile(const fs::path& file) {
  std::error_code ec;
  // With an error code, remove reports no error for a missing file, so that counts as success.
  fs::remove(file, ec);
  if (ec) return false;
  // A failed flush leaves the result true, because the file is already gone.
  platform::FlushFolder(file.parent_path(), ec);
  return true;
}

fs::path SetRecoveryFileAside(const fs::path& file) {
  // The damaged file stays in the same folder, under its old name with ".damaged-" and the local
  // time stamp appended.
  const fs::path aside = file.parent_path() / (file.filename().string() + ".damaged-" + LocalTimeStamp());
  std::error_code ec;
  platform::RenameOver(file, aside, ec);
  if (ec) return {};
  platform::FlushFolder(file.parent_path(), ec);
  return aside;
}

}  // namespace tessaline::store
