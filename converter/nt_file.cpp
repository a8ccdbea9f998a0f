/*
 * Reads record 1 of the new-technology file into a NewTechRecord by walking the field tables of
 * rec_type.h: single rows at their record offsets, arrays entry by entry. ReadNewTechFile parses
 * only when ReadFirstRecord reports Converted; otherwise the record stays default-built.
 */
#include "converter/nt_file.h"

#include <algorithm>
#include <span>

namespace tessaline::converter {
namespace {

LegacyRow ReadRow(std::string_view bytes, std::span<const LegacyField> fields) {
  LegacyRow row;
  row.fields.reserve(fields.size());
  // Each value keeps its column name, in the order the field table lists them.
  for (const auto& field : fields) row.fields.emplace_back(field.target, ReadField(bytes, field));
  return row;
}

}  // namespace

std::vector<LegacyRow> ReadLegacyArray(std::string_view record, const LegacyArray& array) {
  const std::int32_t stored = ReadInt32(record, array.countOffset);
  // Example: a stored count of 25 in kMocArray (room 20) reads 20 entries; a stored -3 reads none.
  const std::size_t count = stored <= 0 ? 0 : std::min(static_cast<std::size_t>(stored), array.room);
  std::vector<LegacyRow> rows;
  rows.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t start = array.offset + i * array.entrySize;
    // An entry starting at or past the end of the record gets an empty view; one that starts
    // inside but runs past the end is cut short by substr.
    const std::string_view entry = start < record.size() ? record.substr(start, array.entrySize) : std::string_view{};
    rows.push_back(ReadRow(entry, array.fields));
  }
  return rows;
}

NewTechRecord ParseNewTechRecord(std::string_view record) {
  NewTechRecord parsed;
  parsed.regNo = ReadText(record, kNewTechRegNo.offset, kNewTechRegNo.size);
  parsed.main = ReadRow(record, kNewTechMainFields);
  parsed.contacts = ReadLegacyArray(record, kContactArray);
  parsed.detail = ReadRow(record, kNewTechDetailFields);
  parsed.description = ReadRow(record, kNewTechDescriptionFields);
  parsed.conditions = ReadLegacyArray(record, kConditionArray);
  parsed.evaluations = ReadLegacyArray(record, kEvaluationArray);
  parsed.ministryRecords = ReadLegacyArray(record, kMocArray);
  parsed.privateRecords = ReadLegacyArray(record, kPrivateArray);
  return parsed;
}

NewTechFile ReadNewTechFile(std::string_view file) {
  NewTechFile result;
  result.first = ReadFirstRecord(file, kNewTechFile);
  if (result.first.status == LegacyFileStatus::Converted) result.record = ParseNewTechRecord(result.first.record);
  return result;
}

}  // namespace tessaline::converter
