#pragma once
// Controls of the entry pages that show a field other than as stored, named
// once for the pages, the checks and the stored-dossier model.

namespace tessaline {

// A contact's post code: its field ("〒123-4567") and the edits of its parts.
struct PostCodeEdits {
  const char* field;
  const char* first;
  const char* second;
};
inline constexpr PostCodeEdits kTechnicalPostCode = {"SALES_POST_CODE", "SALES_POST_CODE1", "SALES_POST_CODE2"};
inline constexpr PostCodeEdits kSalesPostCode = {"SALES_POST_CODE_BUSINESS", "SALES_POST_CODE_BUSINESS1",
                                                 "SALES_POST_CODE_BUSINESS2"};
inline constexpr PostCodeEdits kPostCodeEdits[] = {kTechnicalPostCode, kSalesPostCode};

// Record counts: an opened dossier shows "0" for an empty one.
inline constexpr const char* kRecordCountFields[] = {"RESULTS_MOC",      "RESULTS_PUBLIC", "RESULTS_PRIVATE",
                                                     "RESULTS_TECH_USE", "RESULTS_SPE_TECH", "RESULTS_TEST",
                                                     "RESULTS_RECYCLE"};

}  // namespace tessaline
