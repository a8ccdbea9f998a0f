/*
 * Reads the header and numbered records of a legacy file image made of a fixed-size header
 * followed by fixed-size records, and classifies the file by its first record. ReadFirstRecord
 * checks, in this order, the header, the data version range, the layout's accepted versions, the
 * record count and whether record 1 is present.
 */
#include "converter/legacy_file.h"

#include <algorithm>

#include "converter/legacy_bytes.h"

namespace tessaline::converter {

std::optional<LegacyHeader> ReadLegacyHeader(std::string_view file, std::size_t headerSize) {
  // The header must reach past the record count field, so a layout with a shorter header gives no
  // header rather than a read beyond it.
  if (file.size() < headerSize || headerSize < kRecordCountOffset + 4) return std::nullopt;
  return LegacyHeader{ReadInt32(file, kVersionOffset), ReadInt32(file, kRecordCountOffset)};
}

std::optional<std::string_view> ReadLegacyRecord(std::string_view file, const LegacyFileLayout& layout,
                                                 std::int64_t i) {
  if (i < 1 || file.size() < layout.headerSize) return std::nullopt;
  // Compare counts of records rather than byte offsets, so a huge i cannot overflow.
  const auto whole = static_cast<std::uint64_t>((file.size() - layout.headerSize) / layout.recordSize);
  if (static_cast<std::uint64_t>(i) > whole) return std::nullopt;
  // Record i starts at headerSize + (i-1)*recordSize; with a 16-byte header and 100-byte records,
  // record 2 starts at byte 116.
  return file.substr(layout.headerSize + static_cast<std::size_t>(i - 1) * layout.recordSize, layout.recordSize);
}

bool IsAcceptedVersion(const LegacyFileLayout& layout, std::int32_t version) {
  return std::ranges::find(layout.versions, version) != layout.versions.end();
}

bool IsDataVersion(std::int32_t version) { return version >= 1 && version <= 9999; }

FirstRecord ReadFirstRecord(std::string_view file, const LegacyFileLayout& layout) {
  FirstRecord first;
  const auto header = ReadLegacyHeader(file, layout.headerSize);
  // A file shorter than its header keeps FirstRecord's default status.
  if (!header) return first;
  first.header = *header;
  if (!IsDataVersion(header->version)) {
    first.status = LegacyFileStatus::NotLegacy;
  } else if (!IsAcceptedVersion(layout, header->version)) {
    first.status = LegacyFileStatus::VersionRefused;
  } else if (header->recordCount <= 0) {
    first.status = LegacyFileStatus::NoRecords;
  } else if (const auto record = ReadLegacyRecord(file, layout, 1)) {
    first.status = LegacyFileStatus::Converted;
    first.record = *record;
  }
  return first;
}

}  // namespace tessaline::converter
