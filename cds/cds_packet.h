#pragma once
// The binary data packet of the table files (`.cds`), decoded into fields,
// properties and rows, and encoded back.
//
// Layout, all integers little-endian, no padding:
//
//   header (24 bytes)   magic 96 19 E0 BD, u16 major, u16 minor, u32 header
//                       size (24), u16 field count, u32 row count, u32 flags
//                       (bit 0 metadata present, bit 1 the u16 that follows
//                       holds the offset of the first row), u16 row offset
//   field descriptors   u8 name length, name, u32 type word, u16 attributes,
//                       u16 property count, properties
//   packet properties   u16 count, properties (u8 name length, name,
//                       u32 type word, value by the type word)
//   rows                u8 status, 2 bits per column (null, not changed),
//                       then the values of the columns whose bits are 0
//
// A packet may carry a change log (property CHANGE_LOG): every physical row
// version is then in the file and a status byte tells which are current.
// The store itself always writes merged packets: current rows only, status
// 0, no change log.

#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "cds/field.h"
#include "cds/value.h"

namespace tessaline::store {

// A packet that cannot be decoded, or a table that cannot be encoded.
class CdsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace row_status {
inline constexpr std::uint8_t kOriginal = 0x01;
inline constexpr std::uint8_t kDeleted = 0x02;
inline constexpr std::uint8_t kInserted = 0x04;
inline constexpr std::uint8_t kModified = 0x08;
inline constexpr std::uint8_t kUnused = 0x20;
inline constexpr std::uint8_t kHidden = kOriginal | kDeleted | kUnused;
}  // namespace row_status

struct CdsRow {
  std::uint8_t status = 0;
  // The row's two bits per column as stored; empty means "derive them from
  // the values" (01 for null, 00 otherwise), which is how merged rows are
  // written.
  std::string marks;
  std::vector<Value> values;
};

class ValueArena;

struct CdsPacket {
  std::uint16_t majorVersion = 1;
  std::uint16_t minorVersion = 0;
  std::vector<FieldDef> fields;
  std::vector<Property> properties;
  // Where the decoded rows' long strings lie: declared before the rows, so
  // it goes after them. Keep it with the rows' values wherever they go.
  std::shared_ptr<const ValueArena> arena;
  std::vector<CdsRow> rows;
};

// The part of a packet before its rows.
struct CdsPacketHead {
  std::uint16_t majorVersion = 1;
  std::uint16_t minorVersion = 0;
  std::vector<FieldDef> fields;
  std::vector<Property> properties;
  std::uint32_t rowCount = 0;
  std::size_t rowsAt = 0;  // where the first row starts
};

// Throws CdsError saying what is wrong.
CdsPacketHead DecodeCdsPacketHead(std::string_view bytes);

// Every physical row in file order, with status bytes and marks as stored.
// Throws CdsError saying what is wrong.
CdsPacket DecodeCdsPacket(std::string_view bytes);

// The packet's bytes. Rows with marks are written with them.
std::string EncodeCdsPacket(const CdsPacket& packet);

// The bytes of a merged packet (every row current, status 0, null bits
// derived) whose rows are held elsewhere: nothing is copied first.
// `sizeHint`, the expected size (the file's last size), saves regrowing.
std::string EncodeMergedRows(std::uint16_t majorVersion, const std::vector<FieldDef>& fields,
                             const std::vector<Property>& properties, std::span<const std::vector<Value>* const> rows,
                             std::size_t sizeHint = 0);

// The bytes of a merged packet whose rows are already encoded (RowCodec).
std::string EncodeRowBytes(std::uint16_t majorVersion, const std::vector<FieldDef>& fields,
                           const std::vector<Property>& properties, std::span<const std::string_view> rows,
                           std::size_t sizeHint = 0);

// Applies a packet's change log: afterwards the rows are the current rows
// (each changed record at the place of its first version), with status 0 and
// no marks, and the CHANGE_LOG property is gone. Throws CdsError for a log
// that does not fit the rows.
void MergeChangeLog(CdsPacket& packet);

// The packet major version a writer uses for these fields: 2 when any type
// code is above 11, else 1.
std::uint16_t PacketVersionFor(const std::vector<FieldDef>& fields);

}  // namespace tessaline::store
