#pragma once
// Layouts of the older system's record files: the new-technology file
// "NewTech.nt6", the comparison index file "CmpTech.id6" and the comparison
// line file "CmpTech.ct6". Records are packed (no alignment gaps); offsets are
// bytes from the start of the header, record or array entry. int32 and double
// are little-endian. A text[n] field holds Shift-JIS bytes up to its first NUL,
// or all n bytes when it holds none. Areas the conversion does not use are
// simply not listed.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace tessaline::converter {

enum class LegacyType { Text, Int32, Double };

// One field of a record or array entry and the column it fills.
struct LegacyField {
  std::string_view target;  // column name in the current tables
  std::size_t offset;       // bytes from the start of the record or entry
  std::size_t size;         // bytes; a text's size includes room for its NUL
  LegacyType type;
};

// A record file: a header holding the version (int32 at 0) and the number of
// records (int32 at 12), then whole records.
struct LegacyFileLayout {
  std::size_t headerSize;                  // bytes
  std::size_t recordSize;                  // bytes
  std::span<const std::int32_t> versions;  // data versions the conversion accepts
};

inline constexpr std::size_t kVersionOffset = 0;
inline constexpr std::size_t kRecordCountOffset = 12;

// ---- New-technology file -------------------------------------------------

inline constexpr std::array<std::int32_t, 3> kNewTechVersions = {6, 6100, 6200};
inline constexpr LegacyFileLayout kNewTechFile = {540, 109347, kNewTechVersions};

// REG_NO of the record; it goes into every row made from the record.
inline constexpr LegacyField kNewTechRegNo = {"REG_NO", 36, 11, LegacyType::Text};

// NT_TBL_MAIN, in the order the row is written (after REG_NO).
inline constexpr LegacyField kNewTechMainFields[] = {
    {"TECH_TITLE", 47, 256, LegacyType::Text},         {"TECH_SUBTITLE", 559, 256, LegacyType::Text},
    {"REG_DATE", 815, 11, LegacyType::Text},           {"GATHER_MOC_CODE", 826, 4, LegacyType::Text},
    {"TECH_DVLP_YEAR", 830, 5, LegacyType::Text},      {"DVLP_TYPE_CODE", 1108, 2, LegacyType::Text},
    {"DVLP_COOPERATIVE", 1110, 256, LegacyType::Text}, {"DVLP_COMPANY_CODE", 850, 2, LegacyType::Text},
    {"TECH_DVLP_COMPANY", 852, 256, LegacyType::Text}, {"DB_REG_DATE", 38510, 11, LegacyType::Text},
};

// NT_TBL_DETAIL, in record order.
inline constexpr LegacyField kNewTechDetailFields[] = {
    {"SALES_COMPANY", 1366, 256, LegacyType::Text},
    {"SALES_SECTION", 1622, 256, LegacyType::Text},
    {"SALES_STUFF", 1878, 256, LegacyType::Text},
    {"SALES_ADDRESS", 2134, 256, LegacyType::Text},
    {"SALES_TEL_NO", 2390, 256, LegacyType::Text},
    {"SALES_FAX_NO", 2646, 256, LegacyType::Text},
    {"SALES_COMPANY_BUSINESS", 2902, 256, LegacyType::Text},
    {"SALES_SECTION_BUSINESS", 3158, 256, LegacyType::Text},
    {"SALES_STUFF_BUSINESS", 3414, 256, LegacyType::Text},
    {"SALES_ADDRESS_BUSINESS", 3670, 256, LegacyType::Text},
    {"SALES_TEL_NO_BUSINESS", 3926, 256, LegacyType::Text},
    {"SALES_FAX_NO_BUSINESS", 4182, 256, LegacyType::Text},
    {"CST_TBL_YN", 26449, 3, LegacyType::Text},
    {"RESULTS_MOC", 34456, 5, LegacyType::Text},
    {"RESULTS_PUBLIC", 34461, 5, LegacyType::Text},
    {"RESULTS_PRIVATE", 34466, 5, LegacyType::Text},
    {"RESULTS_TECH_USE", 34471, 5, LegacyType::Text},
    {"RESULTS_SPE_TECH", 34476, 5, LegacyType::Text},
    {"RESULTS_TEST", 34481, 5, LegacyType::Text},
    {"RESULTS_RECYCLE", 34486, 5, LegacyType::Text},
    {"CERTIFY_PATENT_STAT", 34491, 2, LegacyType::Text},
    {"CERTIFY_PATENT_NO", 34493, 256, LegacyType::Text},
    {"CERTIFY_IDEA_STAT", 34749, 2, LegacyType::Text},
    {"CERTIFY_IDEA_NO", 34751, 256, LegacyType::Text},
    {"EVALUATE_MOC_NO", 35007, 21, LegacyType::Text},
    {"EVALUATE_MOC_DATE", 35028, 11, LegacyType::Text},
    {"EVALUATE_PRIVATE_NO", 35039, 21, LegacyType::Text},
    {"EVALUATE_PRIVATE_DATE", 35060, 11, LegacyType::Text},
    {"EVALUATE_ORGAN_CODE", 35071, 3, LegacyType::Text},
    {"EVALUATE_NAME3", 35074, 256, LegacyType::Text},
    {"EVALUATE_NO3", 35330, 256, LegacyType::Text},
    {"EVALUATE_DATE3", 35586, 11, LegacyType::Text},
    {"EVALUATE_ORGAN_NAME3", 35597, 256, LegacyType::Text},
    {"EVALUATE_SCOPE3", 35853, 256, LegacyType::Text},
    {"EVALUATE_NAME4", 36109, 256, LegacyType::Text},
    {"EVALUATE_NO4", 36365, 256, LegacyType::Text},
    {"EVALUATE_DATE4", 36621, 11, LegacyType::Text},
    {"EVALUATE_ORGAN_NAME4", 36632, 256, LegacyType::Text},
    {"EVALUATE_SCOPE4", 36888, 256, LegacyType::Text},
    {"KEYWD_SAFETY_YN", 37144, 2, LegacyType::Text},
    {"KEYWD_ENV_YN", 37146, 2, LegacyType::Text},
    {"KEYWD_INFO_YN", 37148, 2, LegacyType::Text},
    {"KEYWD_COST_YN", 37150, 2, LegacyType::Text},
    {"KEYWD_QUALITY_YN", 37152, 2, LegacyType::Text},
    {"KEYWD_LANDSCAPE_YN", 37154, 2, LegacyType::Text},
    {"KEYWD_TRADITION_YN", 37156, 2, LegacyType::Text},
    {"KEYWD_RECYCLE_YN", 37158, 2, LegacyType::Text},
    {"KEYWD_FREE1", 37160, 65, LegacyType::Text},
    {"KEYWD_FREE2", 37225, 65, LegacyType::Text},
    {"KEYWD_FREE3", 37290, 65, LegacyType::Text},
    {"TERGET_MAN_COUNT_YN", 37355, 2, LegacyType::Text},
    {"TERGET_MAN_POWER_YN", 37357, 2, LegacyType::Text},
    {"TERGET_EFFICIENCY_YN", 37359, 2, LegacyType::Text},
    {"TERGET_ACCURACY_YN", 37361, 2, LegacyType::Text},
    {"TERGET_ENDURANCE_YN", 37363, 2, LegacyType::Text},
    {"TERGET_SAFTY_YN", 37365, 2, LegacyType::Text},
    {"TERGET_WORK_ENV_YN", 37367, 2, LegacyType::Text},
    {"TERGET_AREA_ENV_YN", 37369, 2, LegacyType::Text},
    {"TERGET_EARTH_ENV_YN", 37371, 2, LegacyType::Text},
    {"TERGET_RESOURCE_YN", 37373, 2, LegacyType::Text},
    {"TERGET_RESULT_YN", 37375, 2, LegacyType::Text},
    {"TERGET_RECYCLE_YN", 37377, 2, LegacyType::Text},
    {"TERGET_OTHER_YN", 37379, 2, LegacyType::Text},
    {"COMPARE_TECH_TITLE", 37381, 256, LegacyType::Text},
    {"COMPARE_BASE_YN", 37637, 2, LegacyType::Text},
    {"COMPARE_PROCESS", 37639, 2, LegacyType::Text},
    {"COMPARE_PROCESS_RATE", 37641, 4, LegacyType::Int32},
    {"COMPARE_PROCESS_NOTE", 37645, 65, LegacyType::Text},
    {"COMPARE_COST", 37781, 2, LegacyType::Text},
    {"COMPARE_COST_RATE", 37783, 4, LegacyType::Int32},
    {"COMPARE_COST_NOTE", 37787, 65, LegacyType::Text},
    {"COMPARE_SAFTY", 37919, 2, LegacyType::Text},
    {"COMPARE_SAFTY_NOTE", 37921, 65, LegacyType::Text},
    {"COMPARE_CONSTRUCT", 37986, 2, LegacyType::Text},
    {"COMPARE_CONSTRUCT_NOTE", 37988, 65, LegacyType::Text},
    {"COMPARE_ENV", 38053, 2, LegacyType::Text},
    {"COMPARE_ENV_NOTE", 38055, 65, LegacyType::Text},
    {"COMPARE_QUALITY", 38187, 2, LegacyType::Text},
    {"COMPARE_QUALITY_NOTE", 38189, 65, LegacyType::Text},
    {"COMPARE_OTHER_NOTE", 38254, 256, LegacyType::Text},
};

// NT_TBL_DESCRIPTION, in record order.
inline constexpr LegacyField kNewTechDescriptionFields[] = {
    {"SUMMARY_DESC", 4438, 2001, LegacyType::Text},      {"SUMMARY_TABLE", 6439, 2001, LegacyType::Text},
    {"FEATURE_DESC", 8440, 2001, LegacyType::Text},      {"FEATURE_TABLE", 10441, 2001, LegacyType::Text},
    {"CNST_METHOD_DESC", 12442, 2001, LegacyType::Text}, {"CNST_METHOD_TABLE", 14443, 2001, LegacyType::Text},
    {"CONDITION_DESC", 16444, 2001, LegacyType::Text},   {"CNST_ATTN_DESC", 18445, 2001, LegacyType::Text},
    {"SUBJECT_DESC", 20446, 2001, LegacyType::Text},     {"CNST_COST_DESC", 22447, 2001, LegacyType::Text},
    {"CNST_COST_TABLE", 24448, 2001, LegacyType::Text},  {"TEST_DESC", 26452, 2001, LegacyType::Text},
    {"TEST_TABLE", 28453, 2001, LegacyType::Text},       {"APDX_DESC", 30454, 2001, LegacyType::Text},
    {"REF_DESC", 32455, 2001, LegacyType::Text},
};

// An array of entries inside the new-technology record, with the int32
// count the record stores for it. The count is never trusted: it is capped
// at the room, and a negative one reads nothing.
struct LegacyArray {
  std::string_view table;               // table that receives one row per entry
  std::size_t countOffset;              // int32 number of entries
  std::size_t offset;                   // first entry
  std::size_t entrySize;                // bytes
  std::size_t room;                     // entries that fit in the area
  std::span<const LegacyField> fields;  // in the order the row is written (after REG_NO)
};

inline constexpr LegacyField kMocEntryFields[] = {
    {"PJT_TYPE_CODE", 0, 2, LegacyType::Text},         {"CLIENT_MOC_CODE", 2, 256, LegacyType::Text},
    {"CLIENT_MOC_OFFICE", 258, 256, LegacyType::Text}, {"PJT_START_DATE", 514, 11, LegacyType::Text},
    {"PJT_END_DATE", 525, 11, LegacyType::Text},       {"PJT_NAME", 536, 256, LegacyType::Text},
    {"CORINS_NO", 792, 256, LegacyType::Text},
};

inline constexpr LegacyField kPrivateEntryFields[] = {
    {"CLIENT_NAME", 0, 256, LegacyType::Text},     {"CLIENT_KIND_CD", 256, 2, LegacyType::Text},
    {"PJT_START_DATE", 258, 11, LegacyType::Text}, {"PJT_END_DATE", 269, 11, LegacyType::Text},
    {"PJT_NAME", 280, 256, LegacyType::Text},      {"CORINS_NO", 536, 256, LegacyType::Text},
};

inline constexpr LegacyField kEvaluationEntryFields[] = {
    {"ITEM", 0, 256, LegacyType::Text},
    {"CONTENTS", 256, 256, LegacyType::Text},
    {"RESULT", 512, 256, LegacyType::Text},
};

inline constexpr LegacyField kConditionEntryFields[] = {
    {"ORD", 0, 2, LegacyType::Text},    {"TYPE", 66, 2, LegacyType::Text},      {"NAME", 2, 64, LegacyType::Text},
    {"TXT", 100, 64, LegacyType::Text}, {"MIN_VAL", 164, 16, LegacyType::Text}, {"MAX_VAL", 180, 16, LegacyType::Text},
};

inline constexpr LegacyField kContactEntryFields[] = {
    {"SALES_COMPANY_OTHER", 0, 51, LegacyType::Text},  {"SALES_SECTION_OTHER", 51, 51, LegacyType::Text},
    {"SALES_STUFF_OTHER", 102, 51, LegacyType::Text},  {"SALES_ADDRESS_OTHER", 153, 51, LegacyType::Text},
    {"SALES_TEL_NO_OTHER", 204, 51, LegacyType::Text}, {"SALES_FAX_NO_OTHER", 255, 51, LegacyType::Text},
};

inline constexpr LegacyArray kMocArray = {"PL_TBL_PROJECT_MOC", 20, 41081, 1048, 20, kMocEntryFields};
inline constexpr LegacyArray kPrivateArray = {"PL_TBL_PROJECT_PRIVATE", 24, 62041, 792, 20, kPrivateEntryFields};
inline constexpr LegacyArray kEvaluationArray = {"NT_TBL_EVALUATE_RESULT", 28, 77881, 768, 20, kEvaluationEntryFields};
inline constexpr LegacyArray kConditionArray = {"NT_TBL_CONST_CONDITION", 32, 93241, 196, 15, kConditionEntryFields};
// The contacts run up to the end of the record: 42 whole entries fit.
inline constexpr LegacyArray kContactArray = {
    "NT_TBL_COMPANY", 96241, 96245, 306, (kNewTechFile.recordSize - 96245) / 306, kContactEntryFields};

// ---- Comparison index file -------------------------------------------------

inline constexpr std::array<std::int32_t, 3> kComparisonIndexVersions = {5, 6, 6200};
inline constexpr LegacyFileLayout kComparisonIndexFile = {548, 1171, kComparisonIndexVersions};

namespace index_record {
inline constexpr LegacyField kRegNo = {"REG_NO", 0, 11, LegacyType::Text};
inline constexpr LegacyField kRecId = {"REC_ID", 11, 4, LegacyType::Int32};
inline constexpr LegacyField kBaseValue = {"BASE_VALUE", 783, 8, LegacyType::Double};
inline constexpr LegacyField kBaseUnit = {"BASE_UNIT", 791, 16, LegacyType::Text};
inline constexpr LegacyField kNProcess = {"N_PROCESS", 807, 8, LegacyType::Double};
inline constexpr LegacyField kNManCount = {"N_MAN_COUNT", 815, 8, LegacyType::Double};
inline constexpr LegacyField kOProcess = {"O_PROCESS", 831, 8, LegacyType::Double};
inline constexpr LegacyField kNCost = {"N_COST", 839, 8, LegacyType::Double};
inline constexpr LegacyField kOCost = {"O_COST", 847, 8, LegacyType::Double};
inline constexpr LegacyField kOManCount = {"O_MAN_COUNT", 863, 8, LegacyType::Double};
inline constexpr LegacyField kRateCost = {"RATE_COST", 871, 8, LegacyType::Double};
inline constexpr LegacyField kRateManCount = {"RATE_MAN_COUNT", 879, 8, LegacyType::Double};
inline constexpr LegacyField kRateProcess = {"RATE_PROCESS", 895, 8, LegacyType::Double};
}  // namespace index_record

// ---- Comparison line file --------------------------------------------------

// No header: whole 516-byte records from offset 0 to the end of the file.
inline constexpr std::size_t kComparisonLineSize = 516;

namespace line_record {
inline constexpr LegacyField kRecId = {"REC_ID", 0, 4, LegacyType::Int32};
inline constexpr LegacyField kRecordType = {"RECORD_TYPE", 4, 4, LegacyType::Int32};
inline constexpr LegacyField kOrd = {"ORD", 8, 4, LegacyType::Int32};
inline constexpr LegacyField kItem = {"ITEM", 12, 64, LegacyType::Text};
inline constexpr LegacyField kMethod = {"METHOD", 76, 64, LegacyType::Text};
inline constexpr LegacyField kFValue = {"F_VALUE", 140, 8, LegacyType::Double};
inline constexpr LegacyField kFUnit = {"F_UNIT", 148, 16, LegacyType::Text};
inline constexpr LegacyField kUnitPrice = {"UNIT_PRICE", 164, 8, LegacyType::Double};
inline constexpr LegacyField kPrice = {"PRICE", 172, 8, LegacyType::Double};
inline constexpr LegacyField kSammary = {"SAMMARY", 180, 64, LegacyType::Text};
}  // namespace line_record

}  // namespace tessaline::converter
