// The legacy record readers over any bytes, read as each of the three file
// kinds and as a bare record: no crash, no read outside the input.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "converter/cmp_file.h"
#include "converter/legacy_rows.h"
#include "converter/nt_file.h"
#include "fuzz/fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tessaline::converter;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  const NewTechFile newTech = ReadNewTechFile(bytes);
  (void)NewTechRows(newTech.record);
  (void)NewTechRows(ParseNewTechRecord(bytes));

  const ComparisonIndexFile index = ReadComparisonIndexFile(bytes);
  std::optional<ComparisonIndexRecord> indexRecord;
  if (index.first.status == LegacyFileStatus::Converted) indexRecord = index.record;
  (void)ComparisonRows(indexRecord, ReadComparisonLines(bytes));
  (void)ComparisonRows(ParseComparisonIndexRecord(bytes), {});
  return 0;
}
