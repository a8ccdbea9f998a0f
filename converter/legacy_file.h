#pragma once
// The header and record access shared by the new-technology file and the
// comparison index file. Only record 1 is converted: a legacy export holds
// one dossier, and every row it gives is filed under one registration number.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "converter/rec_type.h"

namespace tessaline::converter {

struct LegacyHeader {
  std::int32_t version = 0;      // data version of the file
  std::int32_t recordCount = 0;  // as stored; may be anything
};

// The version and record count of a file whose header is whole; nothing for
// a file shorter than its header.
std::optional<LegacyHeader> ReadLegacyHeader(std::string_view file, std::size_t headerSize);

// The bytes of record i (from 1); nothing when i < 1 or the file does not
// hold record i whole.
std::optional<std::string_view> ReadLegacyRecord(std::string_view file, const LegacyFileLayout& layout, std::int64_t i);

bool IsAcceptedVersion(const LegacyFileLayout& layout, std::int32_t version);

// Whether the number can be a data version at all. The older system numbered
// its data versions with one to four digits; anything else in that place
// means the file is something else or damaged, not data of another version.
bool IsDataVersion(std::int32_t version);

enum class LegacyFileStatus {
  Converted,       // record 1 is there to convert
  NoRecords,       // a record count of 0 or less: nothing to convert
  VersionRefused,  // a data version outside the accepted ones
  NotLegacy,       // no data version at all: the file is not one of the older system's
  Broken,          // the header, or record 1 that the header announces, is cut short
};

struct FirstRecord {
  LegacyFileStatus status = LegacyFileStatus::Broken;
  LegacyHeader header;      // zero when the header is cut short
  std::string_view record;  // record 1 when status is Converted
};

// Checks the header of a record file and finds record 1.
FirstRecord ReadFirstRecord(std::string_view file, const LegacyFileLayout& layout);

}  // namespace tessaline::converter
