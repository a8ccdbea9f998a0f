#pragma once
// Builds byte images of the older system's record files from a description,
// for tests only. The offsets here are written out from the file format
// independently of the converter's own layout tables, so a wrong offset on
// either side shows up as a wrong value.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaline::test {

// Bytes under construction; every put checks that it stays inside the image.
class ByteImage {
 public:
  explicit ByteImage(std::size_t size) : bytes_(size, '\0') {}

  // The text's bytes, then a NUL when the field has room left.
  void PutText(std::size_t offset, std::size_t size, std::string_view text);
  // Bytes as they are, without a NUL.
  void PutBytes(std::size_t offset, std::string_view bytes);
  void PutInt32(std::size_t offset, std::int32_t value);
  void PutDouble(std::size_t offset, double value);

  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_{};
};

// Column name -> text, for the fields of one record or array entry.
using TextFields = std::map<std::string, std::string>;

struct LegacyArrayDescription {
  std::vector<TextFields> entries{};          // written from entry 1 on
  std::optional<std::int32_t> storedCount{};  // the count the record stores; default: entries.size()
};

struct NewTechRecordDescription {
  TextFields texts{};            // REG_NO and every single text field, by column name
  std::int32_t processRate = 0;  // COMPARE_PROCESS_RATE
  std::int32_t costRate = 0;     // COMPARE_COST_RATE
  LegacyArrayDescription ministryRecords{};
  LegacyArrayDescription privateRecords{};
  LegacyArrayDescription evaluations{};
  LegacyArrayDescription conditions{};
  LegacyArrayDescription contacts{};
  // Raw bytes put last, over everything else: offset within the record -> bytes.
  std::map<std::size_t, std::string> rawBytes{};
};

struct NewTechFileDescription {
  std::int32_t version = 6200;
  std::optional<std::int32_t> recordCount{};  // default: records.size()
  std::vector<NewTechRecordDescription> records{};
};

// "NewTech.nt6"
std::string WriteNewTechFile(const NewTechFileDescription& file);

// Every single text field of the new-technology record: its table and
// column, offset and size.
struct TextFieldPlace {
  std::string table{};
  std::string name{};
  std::size_t offset{};
  std::size_t size{};
};
std::vector<TextFieldPlace> NewTechTextFields();

struct ComparisonIndexRecordDescription {
  std::string regNo{};
  std::int32_t recId = 0;
  std::string baseUnit{};
  std::map<std::string, double> amounts{};  // BASE_VALUE, N_PROCESS, … by column name
};

struct ComparisonIndexFileDescription {
  std::int32_t version = 6200;
  std::optional<std::int32_t> recordCount{};  // default: records.size()
  std::vector<ComparisonIndexRecordDescription> records{};
};

// "CmpTech.id6"
std::string WriteComparisonIndexFile(const ComparisonIndexFileDescription& file);

// The double columns of the index record with their offsets.
std::map<std::string, std::size_t> ComparisonIndexAmountOffsets();

struct ComparisonLineDescription {
  std::int32_t recId = 0;
  std::int32_t recordType = 0;
  std::int32_t ord = 0;
  std::string item{};
  std::string method{};
  double fValue = 0;
  std::string fUnit{};
  double unitPrice = 0;
  double price = 0;
  std::string sammary{};
};

// "CmpTech.ct6"
std::string WriteComparisonLineFile(const std::vector<ComparisonLineDescription>& lines);

}  // namespace tessaline::test
