/*
 * Carries out the two conversions up to the staged rows. Working copies of the legacy files are
 * made, their header and first record are read, and the record (plus, for the comparison, its
 * lines) is mapped to rows using column kinds from kindOf. First-record statuses and mapping
 * errors become messages. A source that cannot be copied leaves legacyFileRead false and the
 * outcome empty. Only the bytes up to the end of record 1 are read from each copy.
 */
#include "converter/legacy_conversion.h"

#include <algorithm>
#include <fstream>
#include <system_error>

#include "common/platform.h"
#include "converter/cmp_file.h"
#include "converter/converter_messages.h"
#include "converter/nt_file.h"

namespace tessaline::converter {
namespace {

namespace fs = std::filesystem;

// Read-only copies are made writable first, as a plain delete would fail on them.
void RemoveWorkingCopy(const fs::path& path) {
  // Errors go to ec and are ignored, so a copy that does not exist is not a failure.
  std::error_code ec;
  platform::MakeOwnerWritable(path, ec);
  fs::remove(path, ec);
}

bool CopyOver(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  // is_regular_file keeps a missing file or a folder from being copied, and both calls report
  // failure through ec instead of throwing.
  return fs::is_regular_file(from, ec) && fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
}

// At most `limit` bytes from the start of the file.
std::string ReadFileStart(const fs::path& path, std::size_t limit) {
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(path, ec);
  if (ec) return {};
  // The buffer takes the smaller of the file size and the limit; a 100-byte file under a 300-byte
  // limit gets 100 bytes.
  std::string bytes(static_cast<std::size_t>(std::min<std::uintmax_t>(size, limit)), '\0');
  std::ifstream in(path, std::ios::binary);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A short read shrinks the result to the bytes actually read.
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

std::size_t FirstRecordEnd(const LegacyFileLayout& layout) { return layout.headerSize + layout.recordSize; }

// A message for a file that converts nothing; none when it converts.
void NoteStatus(const FirstRecord& first, const fs::path& source, std::vector<std::string>& messages) {
  // Statuses other than these three, Converted and NoRecords among them, add no message.
  if (first.status == LegacyFileStatus::VersionRefused) messages.push_back(VersionMessage(first.header.version));
  if (first.status == LegacyFileStatus::Broken) messages.push_back(BrokenFileMessage(source.filename().string()));
  if (first.status == LegacyFileStatus::NotLegacy) messages.push_back(NotLegacyFileMessage(source.filename().string()));
}

void NoteRowsError(const StagedRows& rows, std::vector<std::string>& messages) {
  if (rows.error) messages.push_back(rows.error->Message());
}

}  // namespace

ConversionOutcome ConvertNewTechFile(const NewTechFiles& files, const ColumnKindOf& kindOf) {
  ConversionOutcome outcome;
  RemoveWorkingCopy(files.workingCopy);
  RemoveWorkingCopy(files.oldCopy);
  // A failed copy returns with legacyFileRead still false and no message.
  if (!CopyOver(files.source, files.workingCopy)) return outcome;
  outcome.legacyFileRead = true;

  const NewTechFile file = ReadNewTechFile(ReadFileStart(files.workingCopy, FirstRecordEnd(kNewTechFile)));
  NoteStatus(file.first, files.source, outcome.messages);
  if (file.first.status == LegacyFileStatus::Converted) {
    outcome.rows = NewTechRows(file.record, kindOf);
    NoteRowsError(outcome.rows, outcome.messages);
  }
  return outcome;
}

ConversionOutcome ConvertComparisonFiles(const ComparisonFiles& files, const ColumnKindOf& kindOf) {
  ConversionOutcome outcome;
  if (!CopyOver(files.index, files.indexCopy)) return outcome;
  outcome.legacyFileRead = true;
  // A missing line file is not an error; the index record is then converted without lines.
  const bool hasLines = CopyOver(files.lines, files.linesCopy);

  const ComparisonIndexFile index =
      ReadComparisonIndexFile(ReadFileStart(files.indexCopy, FirstRecordEnd(kComparisonIndexFile)));
  NoteStatus(index.first, files.index, outcome.messages);
  // All or none: a refused or broken index converts no lines either.
  if (index.first.status == LegacyFileStatus::Broken || index.first.status == LegacyFileStatus::VersionRefused ||
      index.first.status == LegacyFileStatus::NotLegacy)
    return outcome;

  std::optional<ComparisonIndexRecord> record;
  // Any other status that gets this far leaves record empty, and the lines are then matched to
  // comparison id 0.
  if (index.first.status == LegacyFileStatus::Converted) record = index.record;
  std::vector<ComparisonLine> lines;
  if (hasLines) {
    // Only the lines that become rows are kept, so a line file of any size is read.
    const std::int32_t indexRecId = record ? record->recId : 0;
    std::ifstream in(files.linesCopy, std::ios::binary);
    ForEachComparisonLine(in, [&](ComparisonLine line) {
      if (IsConvertedLine(line, indexRecId)) lines.push_back(std::move(line));
    });
  }
  // Rows are built here even when there is no record and no line was kept.
  outcome.rows = ComparisonRows(record, lines, kindOf);
  NoteRowsError(outcome.rows, outcome.messages);
  return outcome;
}

}  // namespace tessaline::converter
