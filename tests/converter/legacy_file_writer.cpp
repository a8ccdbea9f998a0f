/*
 * Builds in-memory byte images of three record files for tests: a header-plus-records file, a
 * comparison index file and a header-less comparison line file. Fixed offset tables say where each
 * named text column, array and number sits. Each Write function sizes a zero-filled ByteImage,
 * writes the header's version and count, then puts each described field at its record's start plus
 * the field's offset. Every put goes through PutBytes, which refuses to write past the image's
 * end, and text puts refuse texts longer than their field. Unknown column names throw from
 * std::map::at, so a misnamed field cannot be written silently.
 */
#include "tests/converter/legacy_file_writer.h"

#include <bit>
#include <stdexcept>

namespace tessaline::test {
namespace {

// Record r of the new-technology file starts at kNewTechHeader + r * kNewTechRecord, so a file of
// one record is 540 + 109347 bytes.
constexpr std::size_t kNewTechHeader = 540;
constexpr std::size_t kNewTechRecord = 109347;
// The same header and record pair for the comparison index file.
constexpr std::size_t kIndexHeader = 548;
constexpr std::size_t kIndexRecord = 1171;
// The line file has no header, so line i starts at i * kLineRecord.
constexpr std::size_t kLineRecord = 516;

// Appends fields of one size, each starting where the previous one ends. For example, the twelve
// sales fields from 1366 at 256 bytes each end at 1366 + 12 * 256 = 4438, the start of the next
// series.
void AddSeries(std::vector<TextFieldPlace>& places, const char* table, std::size_t first, std::size_t size,
               std::initializer_list<const char*> names) {
  std::size_t offset = first;
  for (const char* name : names) {
    places.push_back({table, name, offset, size});
    offset += size;
  }
}

// Layout of one repeated block in a record: a 4-byte count at countOffset, entries of entrySize
// bytes from offset, and each column's place inside an entry. Bytes of an entry that no field
// covers stay zero.
struct ArrayPlace {
  std::size_t countOffset;
  std::size_t offset;
  std::size_t entrySize;
  std::map<std::string, std::pair<std::size_t, std::size_t>> fields;  // name -> offset, size
};

// Twenty entries of 1048 bytes from 41081 end at 62041, where kPrivate's entries begin. The next
// blocks chain the same way: 62041 + 20 * 792 = 77881 and 77881 + 20 * 768 = 93241.
const ArrayPlace kMinistry{20,
                           41081,
                           1048,
                           {{"PJT_TYPE_CODE", {0, 2}},
                            {"CLIENT_MOC_CODE", {2, 256}},
                            {"CLIENT_MOC_OFFICE", {258, 256}},
                            {"PJT_START_DATE", {514, 11}},
                            {"PJT_END_DATE", {525, 11}},
                            {"PJT_NAME", {536, 256}},
                            {"CORINS_NO", {792, 256}}}};
const ArrayPlace kPrivate{24,
                          62041,
                          792,
                          {{"CLIENT_NAME", {0, 256}},
                           {"CLIENT_KIND_CD", {256, 2}},
                           {"PJT_START_DATE", {258, 11}},
                           {"PJT_END_DATE", {269, 11}},
                           {"PJT_NAME", {280, 256}},
                           {"CORINS_NO", {536, 256}}}};
const ArrayPlace kEvaluation{28, 77881, 768, {{"ITEM", {0, 256}}, {"CONTENTS", {256, 256}}, {"RESULT", {512, 256}}}};
const ArrayPlace kCondition{32,
                            93241,
                            196,
                            {{"ORD", {0, 2}},
                             {"NAME", {2, 64}},
                             {"TYPE", {66, 2}},
                             {"TXT", {100, 64}},
                             {"MIN_VAL", {164, 16}},
                             {"MAX_VAL", {180, 16}}}};
// The other four counts sit one after another at 20, 24, 28 and 32. This count instead lies just
// ahead of its own entries, 4 bytes before them.
const ArrayPlace kContact{96241,
                          96245,
                          306,
                          {{"SALES_COMPANY_OTHER", {0, 51}},
                           {"SALES_SECTION_OTHER", {51, 51}},
                           {"SALES_STUFF_OTHER", {102, 51}},
                           {"SALES_ADDRESS_OTHER", {153, 51}},
                           {"SALES_TEL_NO_OTHER", {204, 51}},
                           {"SALES_FAX_NO_OTHER", {255, 51}}}};

void PutArray(ByteImage& image, std::size_t recordStart, const ArrayPlace& place, const LegacyArrayDescription& array) {
  // The count written is storedCount when set, else the number of entries, so a test can store a
  // count that differs from the entries present.
  image.PutInt32(recordStart + place.countOffset,
                 array.storedCount.value_or(static_cast<std::int32_t>(array.entries.size())));
  for (std::size_t i = 0; i < array.entries.size(); ++i) {
    // Entry i starts at recordStart + offset + i * entrySize.
    const std::size_t entryStart = recordStart + place.offset + i * place.entrySize;
    for (const auto& [name, text] : array.entries[i]) {
      // A name that is not one of this block's columns throws std::out_of_range.
      const auto& [offset, size] = place.fields.at(name);
      image.PutText(entryStart + offset, size, text);
    }
  }
}

}  // namespace

// A text exactly as long as the field fills it with no NUL. A shorter text gets one NUL right
// after it: "TH-000001" in an 11-byte field puts the NUL at offset + 9. Bytes past that NUL keep
// whatever they held.
void ByteImage::PutText(std::size_t offset, std::size_t size, std::string_view text) {
  if (text.size() > size) throw std::invalid_argument("text longer than its field");
  PutBytes(offset, text);
  if (text.size() < size) bytes_[offset + text.size()] = '\0';
}

// Overwrites in place with a replace of equal length, so the image's size never changes. A write
// reaching past the end throws std::out_of_range before anything is written.
void ByteImage::PutBytes(std::size_t offset, std::string_view bytes) {
  if (offset + bytes.size() > bytes_.size()) throw std::out_of_range("field outside the image");
  bytes_.replace(offset, bytes.size(), bytes);
}

// Little-endian whatever the host: byte i holds bits 8*i to 8*i+7 of the unsigned value. So -1
// gives FF FF FF FF, and INT32_MIN gives 00 00 00 80.
void ByteImage::PutInt32(std::size_t offset, std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  std::string le;
  for (int i = 0; i < 4; ++i) le.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
  PutBytes(offset, le);
}

// The double's bit pattern via std::bit_cast, written low byte first like PutInt32.
void ByteImage::PutDouble(std::size_t offset, double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  std::string le;
  for (int i = 0; i < 8; ++i) le.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
  PutBytes(offset, le);
}

// Lists every single text field in rising offset order; chained series each start where the
// previous one ends. WriteNewTechFile looks places up in this list, and the tests iterate it to
// fill and check every field.
std::vector<TextFieldPlace> NewTechTextFields() {
  std::vector<TextFieldPlace> places = {
      {"NT_TBL_MAIN", "REG_NO", 36, 11},
      {"NT_TBL_MAIN", "TECH_TITLE", 47, 256},
      {"NT_TBL_MAIN", "TECH_SUBTITLE", 559, 256},
      {"NT_TBL_MAIN", "REG_DATE", 815, 11},
      {"NT_TBL_MAIN", "GATHER_MOC_CODE", 826, 4},
      {"NT_TBL_MAIN", "TECH_DVLP_YEAR", 830, 5},
      {"NT_TBL_MAIN", "DVLP_COMPANY_CODE", 850, 2},
      {"NT_TBL_MAIN", "TECH_DVLP_COMPANY", 852, 256},
      {"NT_TBL_MAIN", "DVLP_TYPE_CODE", 1108, 2},
      {"NT_TBL_MAIN", "DVLP_COOPERATIVE", 1110, 256},
  };
  AddSeries(places, "NT_TBL_DETAIL", 1366, 256,
            {"SALES_COMPANY", "SALES_SECTION", "SALES_STUFF", "SALES_ADDRESS", "SALES_TEL_NO", "SALES_FAX_NO",
             "SALES_COMPANY_BUSINESS", "SALES_SECTION_BUSINESS", "SALES_STUFF_BUSINESS", "SALES_ADDRESS_BUSINESS",
             "SALES_TEL_NO_BUSINESS", "SALES_FAX_NO_BUSINESS"});
  // Eleven 2001-byte fields: 4438 + 11 * 2001 = 26449, the offset of CST_TBL_YN.
  AddSeries(places, "NT_TBL_DESCRIPTION", 4438, 2001,
            {"SUMMARY_DESC", "SUMMARY_TABLE", "FEATURE_DESC", "FEATURE_TABLE", "CNST_METHOD_DESC", "CNST_METHOD_TABLE",
             "CONDITION_DESC", "CNST_ATTN_DESC", "SUBJECT_DESC", "CNST_COST_DESC", "CNST_COST_TABLE"});
  places.push_back({"NT_TBL_DETAIL", "CST_TBL_YN", 26449, 3});
  // Starts right after CST_TBL_YN's 3 bytes; its four fields end at 34456, where the RESULTS
  // series starts.
  AddSeries(places, "NT_TBL_DESCRIPTION", 26452, 2001, {"TEST_DESC", "TEST_TABLE", "APDX_DESC", "REF_DESC"});
  // Seven 5-byte fields end at 34491, where CERTIFY_PATENT_STAT begins.
  AddSeries(places, "NT_TBL_DETAIL", 34456, 5,
            {"RESULTS_MOC", "RESULTS_PUBLIC", "RESULTS_PRIVATE", "RESULTS_TECH_USE", "RESULTS_SPE_TECH", "RESULTS_TEST",
             "RESULTS_RECYCLE"});
  places.insert(
      places.end(),
      {
          {"NT_TBL_DETAIL", "CERTIFY_PATENT_STAT", 34491, 2},    {"NT_TBL_DETAIL", "CERTIFY_PATENT_NO", 34493, 256},
          {"NT_TBL_DETAIL", "CERTIFY_IDEA_STAT", 34749, 2},      {"NT_TBL_DETAIL", "CERTIFY_IDEA_NO", 34751, 256},
          {"NT_TBL_DETAIL", "EVALUATE_MOC_NO", 35007, 21},       {"NT_TBL_DETAIL", "EVALUATE_MOC_DATE", 35028, 11},
          {"NT_TBL_DETAIL", "EVALUATE_PRIVATE_NO", 35039, 21},   {"NT_TBL_DETAIL", "EVALUATE_PRIVATE_DATE", 35060, 11},
          {"NT_TBL_DETAIL", "EVALUATE_ORGAN_CODE", 35071, 3},    {"NT_TBL_DETAIL", "EVALUATE_NAME3", 35074, 256},
          {"NT_TBL_DETAIL", "EVALUATE_NO3", 35330, 256},         {"NT_TBL_DETAIL", "EVALUATE_DATE3", 35586, 11},
          {"NT_TBL_DETAIL", "EVALUATE_ORGAN_NAME3", 35597, 256}, {"NT_TBL_DETAIL", "EVALUATE_SCOPE3", 35853, 256},
          {"NT_TBL_DETAIL", "EVALUATE_NAME4", 36109, 256},       {"NT_TBL_DETAIL", "EVALUATE_NO4", 36365, 256},
          {"NT_TBL_DETAIL", "EVALUATE_DATE4", 36621, 11},        {"NT_TBL_DETAIL", "EVALUATE_ORGAN_NAME4", 36632, 256},
          {"NT_TBL_DETAIL", "EVALUATE_SCOPE4", 36888, 256},
      });
  // Eight 2-byte flags end at 37160, the start of the free keywords. Their three 65-byte fields
  // end at 37355, and thirteen 2-byte flags from there end at 37381, COMPARE_TECH_TITLE.
  AddSeries(places, "NT_TBL_DETAIL", 37144, 2,
            {"KEYWD_SAFETY_YN", "KEYWD_ENV_YN", "KEYWD_INFO_YN", "KEYWD_COST_YN", "KEYWD_QUALITY_YN",
             "KEYWD_LANDSCAPE_YN", "KEYWD_TRADITION_YN", "KEYWD_RECYCLE_YN"});
  AddSeries(places, "NT_TBL_DETAIL", 37160, 65, {"KEYWD_FREE1", "KEYWD_FREE2", "KEYWD_FREE3"});
  AddSeries(places, "NT_TBL_DETAIL", 37355, 2,
            {"TERGET_MAN_COUNT_YN", "TERGET_MAN_POWER_YN", "TERGET_EFFICIENCY_YN", "TERGET_ACCURACY_YN",
             "TERGET_ENDURANCE_YN", "TERGET_SAFTY_YN", "TERGET_WORK_ENV_YN", "TERGET_AREA_ENV_YN",
             "TERGET_EARTH_ENV_YN", "TERGET_RESOURCE_YN", "TERGET_RESULT_YN", "TERGET_RECYCLE_YN", "TERGET_OTHER_YN"});
  // COMPARE_PROCESS ends at 37641 and COMPARE_COST at 37783. The 4 bytes before each note hold the
  // rates that WriteNewTechFile puts as int32, not as text.
  places.insert(places.end(), {
                                  {"NT_TBL_DETAIL", "COMPARE_TECH_TITLE", 37381, 256},
                                  {"NT_TBL_DETAIL", "COMPARE_BASE_YN", 37637, 2},
                                  {"NT_TBL_DETAIL", "COMPARE_PROCESS", 37639, 2},
                                  {"NT_TBL_DETAIL", "COMPARE_PROCESS_NOTE", 37645, 65},
                                  {"NT_TBL_DETAIL", "COMPARE_COST", 37781, 2},
                                  {"NT_TBL_DETAIL", "COMPARE_COST_NOTE", 37787, 65},
                                  {"NT_TBL_DETAIL", "COMPARE_SAFTY", 37919, 2},
                                  {"NT_TBL_DETAIL", "COMPARE_SAFTY_NOTE", 37921, 65},
                                  {"NT_TBL_DETAIL", "COMPARE_CONSTRUCT", 37986, 2},
                                  {"NT_TBL_DETAIL", "COMPARE_CONSTRUCT_NOTE", 37988, 65},
                                  {"NT_TBL_DETAIL", "COMPARE_ENV", 38053, 2},
                                  {"NT_TBL_DETAIL", "COMPARE_ENV_NOTE", 38055, 65},
                                  {"NT_TBL_DETAIL", "COMPARE_QUALITY", 38187, 2},
                                  {"NT_TBL_DETAIL", "COMPARE_QUALITY_NOTE", 38189, 65},
                                  {"NT_TBL_DETAIL", "COMPARE_OTHER_NOTE", 38254, 256},
                                  {"NT_TBL_MAIN", "DB_REG_DATE", 38510, 11},
                              });
  return places;
}

std::string WriteNewTechFile(const NewTechFileDescription& file) {
  ByteImage image(kNewTechHeader + file.records.size() * kNewTechRecord);
  image.PutInt32(0, file.version);
  // The count defaults to the number of records but can be set to any value, including 0, a
  // negative or more than the records present.
  image.PutInt32(12, file.recordCount.value_or(static_cast<std::int32_t>(file.records.size())));
  std::map<std::string, TextFieldPlace> places;
  // Keyed by column name so each text finds its place; an unknown name throws from at().
  for (auto& place : NewTechTextFields()) places.emplace(place.name, place);
  for (std::size_t r = 0; r < file.records.size(); ++r) {
    const auto& record = file.records[r];
    const std::size_t start = kNewTechHeader + r * kNewTechRecord;
    for (const auto& [name, text] : record.texts) {
      const auto& place = places.at(name);
      image.PutText(start + place.offset, place.size, text);
    }
    // The rates fill the 4 bytes between COMPARE_PROCESS and its note, and between COMPARE_COST
    // and its note.
    image.PutInt32(start + 37641, record.processRate);
    image.PutInt32(start + 37783, record.costRate);
    PutArray(image, start, kMinistry, record.ministryRecords);
    PutArray(image, start, kPrivate, record.privateRecords);
    PutArray(image, start, kEvaluation, record.evaluations);
    PutArray(image, start, kCondition, record.conditions);
    PutArray(image, start, kContact, record.contacts);
    // Raw bytes come after every other put, so they overwrite texts, rates and arrays. Tests use
    // them for contents a description cannot express, such as a NUL followed by more bytes.
    for (const auto& [offset, bytes] : record.rawBytes) image.PutBytes(start + offset, bytes);
  }
  return image.bytes();
}

std::map<std::string, std::size_t> ComparisonIndexAmountOffsets() {
  // BASE_VALUE's 8 bytes end at 791, where the 16-byte base unit text sits, so N_PROCESS starts at
  // 807. The map is ordered by name, not by offset.
  return {{"BASE_VALUE", 783},     {"N_PROCESS", 807},   {"N_MAN_COUNT", 815}, {"O_PROCESS", 831},
          {"N_COST", 839},         {"O_COST", 847},      {"O_MAN_COUNT", 863}, {"RATE_COST", 871},
          {"RATE_MAN_COUNT", 879}, {"RATE_PROCESS", 895}};
}

std::string WriteComparisonIndexFile(const ComparisonIndexFileDescription& file) {
  ByteImage image(kIndexHeader + file.records.size() * kIndexRecord);
  image.PutInt32(0, file.version);
  // The header has the same shape as the new-technology file's: version at 0, count at 12.
  image.PutInt32(12, file.recordCount.value_or(static_cast<std::int32_t>(file.records.size())));
  const auto offsets = ComparisonIndexAmountOffsets();
  for (std::size_t r = 0; r < file.records.size(); ++r) {
    const auto& record = file.records[r];
    const std::size_t start = kIndexHeader + r * kIndexRecord;
    // Within a record, REG_NO is an 11-byte text at 0 and the id an int32 right after it at 11.
    image.PutText(start + 0, 11, record.regNo);
    image.PutInt32(start + 11, record.recId);
    image.PutText(start + 791, 16, record.baseUnit);
    // Amounts not named stay zero bytes, which the process test reads back as 0.
    for (const auto& [name, value] : record.amounts) image.PutDouble(start + offsets.at(name), value);
  }
  return image.bytes();
}

std::string WriteComparisonLineFile(const std::vector<ComparisonLineDescription>& lines) {
  // No header and no count; an empty vector gives an empty string. Each line's fields end by byte
  // 244 of its 516, and the rest stays zero.
  ByteImage image(lines.size() * kLineRecord);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto& line = lines[i];
    const std::size_t start = i * kLineRecord;
    image.PutInt32(start + 0, line.recId);
    image.PutInt32(start + 4, line.recordType);
    image.PutInt32(start + 8, line.ord);
    image.PutText(start + 12, 64, line.item);
    image.PutText(start + 76, 64, line.method);
    image.PutDouble(start + 140, line.fValue);
    image.PutText(start + 148, 16, line.fUnit);
    image.PutDouble(start + 164, line.unitPrice);
    image.PutDouble(start + 172, line.price);
    image.PutText(start + 180, 64, line.sammary);
  }
  return image.bytes();
}

}  // namespace tessaline::test
