/*
 * Decodes the comparison files from raw bytes. Each Parse function reads fixed offsets from
 * index_record or line_record through the legacy byte readers, and each Read function chooses
 * which records to parse. The index file's record 1 is parsed only when ReadFirstRecord reports it
 * converted. Line records are cut at kComparisonLineSize from the start of a buffer or a stream.
 */
#include "converter/cmp_file.h"

#include <sstream>

#include "converter/legacy_bytes.h"
#include "converter/rec_type.h"

namespace tessaline::converter {
namespace {

// Adapters that read each field through its LegacyField description: text uses offset and size,
// numbers use only the offset.
std::string Text(std::string_view bytes, const LegacyField& field) { return ReadText(bytes, field.offset, field.size); }
std::int32_t Int32(std::string_view bytes, const LegacyField& field) { return ReadInt32(bytes, field.offset); }
double Double(std::string_view bytes, const LegacyField& field) { return ReadDouble(bytes, field.offset); }

}  // namespace

ComparisonIndexRecord ParseComparisonIndexRecord(std::string_view record) {
  namespace f = index_record;
  ComparisonIndexRecord parsed;
  parsed.regNo = Text(record, f::kRegNo);
  parsed.recId = Int32(record, f::kRecId);
  parsed.baseValue = Double(record, f::kBaseValue);
  parsed.baseUnit = Text(record, f::kBaseUnit);
  parsed.nProcess = Double(record, f::kNProcess);
  parsed.nManCount = Double(record, f::kNManCount);
  parsed.oProcess = Double(record, f::kOProcess);
  parsed.nCost = Double(record, f::kNCost);
  parsed.oCost = Double(record, f::kOCost);
  parsed.oManCount = Double(record, f::kOManCount);
  parsed.rateCost = Double(record, f::kRateCost);
  parsed.rateManCount = Double(record, f::kRateManCount);
  parsed.rateProcess = Double(record, f::kRateProcess);
  return parsed;
}

ComparisonIndexFile ReadComparisonIndexFile(std::string_view file) {
  ComparisonIndexFile result;
  result.first = ReadFirstRecord(file, kComparisonIndexFile);
  // On any other status the record stays default-built, with empty texts and zero numbers.
  if (result.first.status == LegacyFileStatus::Converted) {
    result.record = ParseComparisonIndexRecord(result.first.record);
  }
  return result;
}

ComparisonLine ParseComparisonLine(std::string_view record) {
  namespace f = line_record;
  ComparisonLine line;
  line.recId = Int32(record, f::kRecId);
  line.recordType = Int32(record, f::kRecordType);
  line.ord = Int32(record, f::kOrd);
  line.item = Text(record, f::kItem);
  line.method = Text(record, f::kMethod);
  line.fValue = Double(record, f::kFValue);
  line.fUnit = Text(record, f::kFUnit);
  line.unitPrice = Double(record, f::kUnitPrice);
  line.price = Double(record, f::kPrice);
  line.sammary = Text(record, f::kSammary);
  return line;
}

std::optional<ComparisonLine> ReadComparisonLine(std::string_view file, std::size_t i) {
  // Only whole records count. With a 1100-byte file and 516-byte records, i may be 1 or 2; i = 3
  // would need 1548 bytes, so it gives nothing.
  if (i < 1 || i > file.size() / kComparisonLineSize) return std::nullopt;
  return ParseComparisonLine(file.substr((i - 1) * kComparisonLineSize, kComparisonLineSize));
}

void ForEachComparisonLine(std::istream& in, const std::function<void(ComparisonLine)>& visit) {
  // One buffer is reused for every record. The loop stops at the first short read, so a trailing
  // partial record is never handed on.
  std::string record(kComparisonLineSize, '\0');
  while (in.read(record.data(), static_cast<std::streamsize>(record.size()))) visit(ParseComparisonLine(record));
}

std::vector<ComparisonLine> ReadComparisonLines(std::string_view file) {
  std::istringstream in{std::string(file)};
  std::vector<ComparisonLine> lines;
  // Each parsed line is moved into the vector in file order.
  ForEachComparisonLine(in, [&](ComparisonLine line) { lines.push_back(std::move(line)); });
  return lines;
}

}  // namespace tessaline::converter
