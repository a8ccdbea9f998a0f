#pragma once
// Reading the comparison files: the index file "CmpTech.id6" (header and
// record 1, one NT_TBL_COMPARE_MAIN row) and the line file "CmpTech.ct6"
// (headerless 516-byte records, one NT_TBL_COMPARE_DETAIL row each).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "converter/legacy_file.h"

namespace tessaline::converter {

struct ComparisonIndexRecord {
  std::string regNo;
  std::int32_t recId = 0;  // the comparison id the lines carry
  double baseValue = 0;
  std::string baseUnit;
  double nProcess = 0;
  double nManCount = 0;
  double oProcess = 0;
  double nCost = 0;
  double oCost = 0;
  double oManCount = 0;
  double rateCost = 0;
  double rateManCount = 0;
  double rateProcess = 0;
};

ComparisonIndexRecord ParseComparisonIndexRecord(std::string_view record);

struct ComparisonIndexFile {
  FirstRecord first;             // status and header
  ComparisonIndexRecord record;  // record 1 when first.status is Converted
};

ComparisonIndexFile ReadComparisonIndexFile(std::string_view file);

struct ComparisonLine {
  std::int32_t recId = 0;
  std::int32_t recordType = 0;  // 0 new technology, 1 conventional technology
  std::int32_t ord = 0;
  std::string item;
  std::string method;
  double fValue = 0;
  std::string fUnit;
  double unitPrice = 0;
  double price = 0;
  std::string sammary;
};

ComparisonLine ParseComparisonLine(std::string_view record);

// Line record i (from 1); nothing at the end of the file. A partial record at
// the end counts as the end: it is never converted.
std::optional<ComparisonLine> ReadComparisonLine(std::string_view file, std::size_t i);

// Hands every whole line record of the stream to `visit`, in file order,
// reading one record at a time: a line file may be of any size.
void ForEachComparisonLine(std::istream& in, const std::function<void(ComparisonLine)>& visit);

// Every whole line record of the file, in file order.
std::vector<ComparisonLine> ReadComparisonLines(std::string_view file);

}  // namespace tessaline::converter
