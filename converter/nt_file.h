#pragma once
// Reading the new-technology file "NewTech.nt6": its header and record 1,
// field by field as rec_type.h lays them out.

#include <string>
#include <string_view>
#include <vector>

#include "converter/legacy_bytes.h"
#include "converter/legacy_file.h"

namespace tessaline::converter {

// The values of one new-technology record, grouped by the table they fill.
// Each array holds at most its room of entries, whatever count is stored.
struct NewTechRecord {
  std::string regNo;                       // goes into every row of the record
  LegacyRow main;                          // NT_TBL_MAIN
  std::vector<LegacyRow> contacts;         // NT_TBL_COMPANY
  LegacyRow detail;                        // NT_TBL_DETAIL
  LegacyRow description;                   // NT_TBL_DESCRIPTION
  std::vector<LegacyRow> conditions;       // NT_TBL_CONST_CONDITION
  std::vector<LegacyRow> evaluations;      // NT_TBL_EVALUATE_RESULT
  std::vector<LegacyRow> ministryRecords;  // PL_TBL_PROJECT_MOC
  std::vector<LegacyRow> privateRecords;   // PL_TBL_PROJECT_PRIVATE
};

// The values of the record whose bytes are given (any length; a shorter
// image reads as if padded with zero bytes).
NewTechRecord ParseNewTechRecord(std::string_view record);

// The entries of one array of the record: the stored count capped at the
// array's room; none for a count of 0 or less.
std::vector<LegacyRow> ReadLegacyArray(std::string_view record, const LegacyArray& array);

struct NewTechFile {
  FirstRecord first;     // status and header
  NewTechRecord record;  // record 1 when first.status is Converted
};

NewTechFile ReadNewTechFile(std::string_view file);

}  // namespace tessaline::converter
