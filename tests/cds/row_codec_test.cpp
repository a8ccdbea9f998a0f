// Rows read in place: the row codec against the packet codec, over our own
// layouts and the real files.
#include <gtest/gtest.h>

#include "cds/row_codec.h"
#include "common/atomic_file.h"
#include "tests/cds/cds_test_support.h"

namespace tessaline::store {
namespace {

std::vector<FieldDef> OwnFields() {
  return {FieldDef::Fixed("REG_NO", 10), FieldDef::String("TECH_TITLE", 255), FieldDef::String("WIDE", 300),
          FieldDef::Float("REG_VERSION"), FieldDef::Date("REG_DATE"), FieldDef::Memo("SUMMARY_DESC"),
          FieldDef::Integer("COUNT"), FieldDef::Boolean("FLAG"), FieldDef::DateTime("STAMP"),
          FieldDef{"AMOUNT", type_word::Make(TypeCode::kFmtBcd, 10), 0, {}}};
}

// The rows of a packet as the packet codec writes them, one span each.
std::vector<std::string_view> RowsOf(std::string_view file, const RowCodec& codec, std::vector<bool>& merged) {
  const CdsPacketHead head = DecodeCdsPacketHead(file);
  std::vector<std::string_view> rows;
  std::size_t at = head.rowsAt;
  for (std::uint32_t r = 0; r < head.rowCount; ++r) {
    bool isMerged = false;
    const std::size_t size = codec.check(file, at, isMerged);
    rows.push_back(file.substr(at, size));
    merged.push_back(isMerged);
    at += size;
  }
  EXPECT_EQ(at, file.size());
  return rows;
}

// Each row the codec reads gives the values the packet codec reads, whole
// one field at a time or as text in place, and encodes to the bytes it was read from.
void ExpectRowsAgree(const std::string& file) {
  const CdsPacket packet = DecodeCdsPacket(file);
  const RowCodec codec(packet.fields);
  std::vector<bool> merged;
  const std::vector<std::string_view> rows = RowsOf(file, codec, merged);
  ASSERT_EQ(rows.size(), packet.rows.size());
  for (std::size_t r = 0; r < rows.size(); ++r) {
    SCOPED_TRACE("row " + std::to_string(r + 1));
    EXPECT_EQ(merged[r], packet.rows[r].status == 0 && packet.rows[r].marks.empty());
    if (!merged[r]) continue;
    EXPECT_EQ(codec.values(rows[r]), packet.rows[r].values);
    for (std::size_t f = 0; f < packet.fields.size(); ++f) {
      const Value& expected = packet.rows[r].values[f];
      EXPECT_EQ(codec.value(rows[r], f), expected) << packet.fields[f].name;
      const auto text = codec.textInPlace(rows[r], f);
      EXPECT_EQ(text.has_value(), expected.holds<std::string>()) << packet.fields[f].name;
      if (text) {
        EXPECT_EQ(*text, expected.bytes()) << packet.fields[f].name;
      }
    }
    EXPECT_EQ(codec.encode(packet.rows[r].values), rows[r]);
  }
}

TEST(RowCodec, ReadsOwnLayoutsInPlace) {
  CdsPacket packet;
  packet.fields = OwnFields();
  packet.majorVersion = PacketVersionFor(packet.fields);
  const std::string memo(70000, '\x82');
  packet.rows.push_back({0, {}, {"XXK-000001", "\x8B\x5A\x8F\x70", std::string(300, 'w'), 7800.0,
                                 DateFromYmd(2024, 2, 29), memo, 42, true,
                                 DateTime{DateFromYmd(2005, 4, 1).day * kMsPerDay + 49530250}, Decimal{"-12.34"}}});
  packet.rows.push_back({0, {}, {"", Value(), "", 0.0, Value(), "", Value(), false, Value(), Value()}});
  packet.rows.push_back({0, {}, std::vector<Value>(packet.fields.size())});
  packet.rows.push_back(
      {0, {}, {Value(), "1234567", Value(), -0.5, Value(), "12345678", -1, Value(), Value(), Decimal{"0"}}});
  ExpectRowsAgree(EncodeCdsPacket(packet));
}

TEST(RowCodec, RealFilesReadInPlaceAsThePacketReadsThem) {
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(testing::RealCdsDir())) {
    if (entry.path().extension() != ".cds") continue;
    SCOPED_TRACE(entry.path().filename().string());
    ExpectRowsAgree(ReadWholeFile(entry.path()));
    ++files;
  }
  EXPECT_GE(files, 24);
}

// Rows a merged table would write otherwise are told, so that they are
// read through the packet instead of kept as they are.
TEST(RowCodec, TellsRowsNotAsAMergedTableWritesThem) {
  const RowCodec codec({FieldDef::Integer("A"), FieldDef{"AMOUNT", type_word::Make(TypeCode::kFmtBcd, 10), 0, {}}});
  const std::string decimal = std::string("\x01\x00\x10", 3) + std::string(15, '\0');
  const std::string value = std::string("\x07\x00\x00\x00", 4) + decimal;
  struct Case {
    const char* name;
    std::string row;
    bool merged;
  };
  const Case cases[] = {
      {"as written", std::string("\x00\x00", 2) + value, true},
      {"a status", std::string("\x04\x00", 2) + value, false},
      {"a field marked not changed", std::string("\x00\x02", 2) + decimal, false},
      {"a bit pair past the last field", std::string("\x00\x10", 2) + value, false},
      {"a special decimal", std::string("\x00\x00", 2) + value.substr(0, 4) + std::string("\0\x40", 2) +
                                std::string(16, '\0'), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool merged = !c.merged;
    EXPECT_EQ(codec.check(c.row, 0, merged), c.row.size());
    EXPECT_EQ(merged, c.merged);
  }
}

TEST(RowCodec, BadRowsAndValuesAreClearErrors) {
  const RowCodec codec({FieldDef::String("TITLE", 10), FieldDef::DateTime("STAMP")});
  bool merged = false;
  // A length running past the end, an impossible moment.
  EXPECT_THROW(codec.check(std::string("\x00\x00\x09" "abc", 6), 0, merged), CdsError);
  const std::string huge = std::string("\x00\x01", 2) + std::string("\x00\x00\x00\x00\x00\x00\xF0\x7F", 8);
  try {
    codec.check(huge, 0, merged);
    ADD_FAILURE() << "an infinite moment was accepted";
  } catch (const CdsError& e) {
    EXPECT_NE(std::string(e.what()).find("field \"STAMP\""), std::string::npos) << e.what();
  }
  // A value its field cannot hold.
  try {
    codec.encode({std::string(256, 'x'), Value()});
    ADD_FAILURE() << "256 bytes were taken by a one-byte length";
  } catch (const CdsError& e) {
    EXPECT_NE(std::string(e.what()).find("field \"TITLE\""), std::string::npos) << e.what();
  }
  EXPECT_THROW(codec.encode({Value()}), CdsError);
}

}  // namespace
}  // namespace tessaline::store
