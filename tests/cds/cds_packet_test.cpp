// Our own table layouts through the writer and reader, and bad input.
#include <gtest/gtest.h>

#include "cds/cds_file.h"
#include "common/atomic_file.h"
#include "tests/cds/cds_test_support.h"

namespace tessaline::store {
namespace {

CdsPacket OwnLayout() {
  CdsPacket packet;
  packet.fields = {FieldDef::Fixed("REG_NO", 10),  FieldDef::String("TECH_TITLE", 255), FieldDef::String("WIDE", 300),
                   FieldDef::Float("REG_VERSION"), FieldDef::Date("REG_DATE"),          FieldDef::Memo("SUMMARY_DESC"),
                   FieldDef::Integer("COUNT"),     FieldDef::Boolean("FLAG"),           FieldDef::DateTime("STAMP")};
  return packet;
}

CdsRow Row(std::vector<Value> values) { return CdsRow{0, {}, std::move(values)}; }

void ExpectRoundTrip(const CdsPacket& packet) {
  const std::string bytes = EncodeCdsPacket(packet);
  const CdsPacket back = DecodeCdsPacket(bytes);
  EXPECT_EQ(back.fields, packet.fields);
  EXPECT_EQ(back.properties, packet.properties);
  ASSERT_EQ(back.rows.size(), packet.rows.size());
  for (std::size_t r = 0; r < back.rows.size(); ++r) EXPECT_EQ(back.rows[r].values, packet.rows[r].values) << r;
  EXPECT_EQ(EncodeCdsPacket(back), bytes);
}

// Every CP932 double-byte code: lead bytes 81-9F and E0-FC, trail bytes
// 40-7E and 80-FC (0x5C, the backslash, among them).
std::string EveryDoubleByteCode() {
  std::string text;
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    if (lead > 0x9F && lead < 0xE0) continue;
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      if (trail == 0x7F) continue;
      text.push_back(static_cast<char>(lead));
      text.push_back(static_cast<char>(trail));
    }
  }
  return text;
}

TEST(CdsPacket, OwnLayoutsRoundTrip) {
  const std::string all = EveryDoubleByteCode();
  CdsPacket packet = OwnLayout();
  packet.rows.push_back(Row({"XXK-000001", "\x8B\x5A\x8F\x70", std::string(300, 'w'), 7800.0, DateFromYmd(2024, 2, 29),
                             all, 42, true, DateTime{DateFromYmd(2005, 4, 1).day * kMsPerDay + 49530250}}));
  // Null against the empty string, and a row of nulls only.
  packet.rows.push_back(Row({"", Value(), "", 0.0, Value(), "", Value(), false, Value()}));
  packet.rows.push_back(Row(std::vector<Value>(packet.fields.size())));
  // Half-width katakana and every double-byte code in 254-byte pieces.
  packet.rows.push_back(
      Row({"\xB6\xC5", std::string(255, '\xB1'), Value(), -0.5, DateFromYmd(1, 1, 1), "\r\n", -1, Value(), Value()}));
  for (std::size_t at = 0; at < all.size(); at += 254)
    packet.rows.push_back(
        Row({Value(), all.substr(at, 254), Value(), Value(), Value(), Value(), Value(), Value(), Value()}));
  ExpectRoundTrip(packet);

  CdsPacket empty = OwnLayout();
  ExpectRoundTrip(empty);
  EXPECT_EQ(DecodeCdsPacket(EncodeCdsPacket(empty)).rows.size(), 0u);
}

TEST(CdsPacket, TenThousandRowsThroughAFile) {
  CdsPacket packet = OwnLayout();
  for (int i = 0; i < 10000; ++i)
    packet.rows.push_back(
        Row({"XXK-" + std::to_string(100000 + i), "\x8B\x5A\x8F\x70 " + std::to_string(i), Value(), i * 0.25,
             Date{730000 + i}, i % 3 == 0 ? Value() : Value(std::string(i % 700, 'm')), i, i % 2 == 0, Value()}));
  testing::TempDir dir;
  WriteCdsFile(dir.path() / "big.cds", packet);
  const CdsPacket back = ReadCdsFile(dir.path() / "big.cds");
  ASSERT_EQ(back.rows.size(), 10000u);
  for (std::size_t r = 0; r < back.rows.size(); ++r) ASSERT_EQ(back.rows[r].values, packet.rows[r].values) << r;
}

TEST(CdsPacket, WriterChoosesDelphisDescriptors) {
  // Byte for byte what a client data set writes for a string(20), a float
  // and a date with two rows (the annotated example of the format notes).
  CdsPacket packet;
  packet.fields = {FieldDef::String("NAME", 20), FieldDef::Float("PRICE"), FieldDef::Date("SOLD")};
  packet.rows.push_back(Row({"Apple", 1.25, DateFromYmd(2005, 4, 1)}));
  packet.rows.push_back(Row({"Pear", Value(), Value()}));
  const std::string expected(
      "\x96\x19\xE0\xBD\x01\x00\x00\x00\x18\x00\x00\x00\x03\x00\x02\x00\x00\x00\x03\x00\x00\x00\x4E\x00"
      "\x04NAME\x01\x00\x49\x00\x00\x00\x01\x00\x05WIDTH\x02\x00\x02\x00\x14\x00"
      "\x05PRICE\x08\x00\x04\x00\x00\x00\x00\x00"
      "\x04SOLD\x04\x00\x06\x00\x00\x00\x00\x00"
      "\x00\x00"
      "\x00\x00\x05"
      "Apple\x00\x00\x00\x00\x00\x00\xF4\x3F\x85\x2B\x0B\x00"
      "\x00\x14\x04Pear",
      105);
  EXPECT_EQ(EncodeCdsPacket(packet), expected);
  EXPECT_EQ(FieldDef::String("W", 253).size(), 1u);
  EXPECT_EQ(FieldDef::String("W", 254).size(), 2u);
}

TEST(CdsPacket, DecimalsAndTimestampRecords) {
  CdsPacket packet;
  packet.fields = {{"AMOUNT", type_word::Make(TypeCode::kFmtBcd, 10), 0, {}},
                   {"AT", type_word::Make(TypeCode::kSqlTimestamp, 16), 0, {}},
                   {"T", type_word::Make(TypeCode::kTime, 4), 0, {}}};
  packet.majorVersion = PacketVersionFor(packet.fields);
  EXPECT_EQ(packet.majorVersion, 2);
  for (const char* number : {"-12.34", "0", "0.05", "123456789012345678", "-0.001"})
    packet.rows.push_back(
        Row({Decimal{number}, DateTime{DateFromYmd(1999, 12, 31).day * kMsPerDay + 86399999}, Time{49530250}}));
  ExpectRoundTrip(packet);
  // The layout of one packed decimal: precision, sign and scale, digits.
  const std::string bytes = EncodeCdsPacket(packet);
  const std::string minus1234("\x04\x82\x12\x34", 4);
  EXPECT_NE(bytes.find(minus1234 + std::string(14, '\0')), std::string::npos);
}

// Values stored with bytes that still read as null: a "special" packed
// decimal (flag 0x40, as the writer stores it) keeps its place in the row
// through a read and a write; a blob the
// writer did not fetch (only its length prefix, top bit set) reads as null
// and is written as a plain null.
TEST(CdsPacket, NullsStoredWithBytesReadAsNull) {
  struct Case {
    const char* name;
    FieldDef field;
    Value value;
    std::string stored;  // the value's bytes as the writer gives them
    std::string patched;
    bool keepsBytes;
  };
  const Case cases[] = {
      {"special decimal", {"AMOUNT", type_word::Make(TypeCode::kFmtBcd, 10), 0, {}}, Decimal{"1"},
       std::string("\x01\x00\x10", 3) + std::string(15, '\0'), std::string("\0\x40", 2) + std::string(16, '\0'),
       true},
      {"blob not fetched", FieldDef::Blob("DATA"), "abcdefghij", std::string("\x0A\x00\x00\x00", 4) + "abcdefghij",
       std::string("\x00\x00\x00\x80", 4), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CdsPacket packet;
    packet.fields = {c.field};
    packet.majorVersion = PacketVersionFor(packet.fields);
    packet.rows.push_back(Row({c.value}));
    const std::string written = EncodeCdsPacket(packet);
    ASSERT_TRUE(written.ends_with(c.stored));
    const std::string file = written.substr(0, written.size() - c.stored.size()) + c.patched;
    const CdsPacket read = DecodeCdsPacket(file);
    ASSERT_EQ(read.rows.size(), 1U);
    EXPECT_TRUE(read.rows[0].values[0].isNull());
    const std::string again = EncodeCdsPacket(read);
    if (c.keepsBytes) {
      EXPECT_EQ(again, file);
    } else {
      EXPECT_TRUE(DecodeCdsPacket(again).rows[0].values[0].isNull());
      EXPECT_LT(again.size(), file.size());
    }
  }
}

TEST(CdsPacket, CalendarMatchesTheFileDayNumbers) {
  EXPECT_EQ(DateFromYmd(1, 1, 1).day, 1);
  EXPECT_EQ(DateFromYmd(2005, 4, 1).day, 732037);
  EXPECT_EQ(DateFromYmd(1899, 12, 30).day, 693594);
  for (int day = 1; day < 3'700'000; day += 997) {
    const YearMonthDay ymd = YmdOfDate(Date{day});
    ASSERT_EQ(DateFromYmd(ymd.year, ymd.month, ymd.day).day, day);
  }
}

std::string SmallFile() {
  CdsPacket packet;
  packet.fields = {FieldDef::String("NAME", 20), FieldDef::Float("PRICE")};
  packet.rows.push_back(Row({"Apple", 1.25}));
  return EncodeCdsPacket(packet);
}

TEST(CdsPacket, BadInputIsAClearError) {
  const std::string good = SmallFile();
  auto patched = [&](std::size_t at, std::string bytes) {
    std::string out = good;
    out.replace(at, bytes.size(), bytes);
    return out;
  };
  struct Case {
    const char* name;
    std::string bytes;
    const char* message;
  };
  const std::size_t rows = good.size() - 1 - 1 - 6 - 8;  // first row: status, bits, "Apple", double
  const Case cases[] = {
      {"empty", "", "not a table file"},
      {"foreign", "PK\x03\x04 and more bytes than a header", "not a table file"},
      {"future version", patched(4, std::string("\x09\x00", 2)), "unsupported packet version"},
      {"xml body", patched(18, std::string("\x03\x80", 2)), "XML"},
      {"huge row count", patched(14, "\xFF\xFF\xFF\xFF"), "runs past the end"},
      {"huge field count", patched(12, "\xFF\xFF"), "field 3 has an empty name"},
      {"row offset disagrees", patched(22, std::string("\x10\x00", 2)), "rows start at"},
      {"string longer than the file", patched(rows + 2, "\xF0"), "runs past the end"},
      {"trailing bytes", good + "xyz", "3 bytes follow the last row"},
      {"unusable type word", patched(24 + 5, std::string("\x03\x00\x01\x00", 4)), "unusable type word"},
      {"nested table", patched(24 + 5, std::string("\x01\x00\x0E\x04", 4)), "nested table"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      DecodeCdsPacket(c.bytes);
      ADD_FAILURE() << "accepted";
    } catch (const CdsError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
  // Every truncation of a real file is refused, none crashes.
  const std::string real = ReadWholeFile(testing::RealCdsDir() / "customer.cds");
  for (std::size_t n = 0; n < real.size(); ++n) EXPECT_THROW(DecodeCdsPacket(real.substr(0, n)), CdsError) << n;
}

TEST(CdsPacket, FileErrorsNameTheFile) {
  testing::TempDir dir;
  const auto path = dir.path() / "NT_TBL_MAIN.cds";
  WriteFileAtomically(path, "garbage");
  try {
    ReadCdsFile(path);
    ADD_FAILURE() << "accepted";
  } catch (const CdsError& e) {
    EXPECT_EQ(std::string(e.what()), path.string() + ": not a table file (no data-packet header)");
  }
  EXPECT_THROW(ReadCdsFile(dir.path() / "missing.cds"), FileError);
  // A value the field cannot hold is refused by the writer, and the old
  // file stays as it was.
  CdsPacket packet;
  packet.fields = {FieldDef::String("NAME", 20)};
  packet.rows.push_back(Row({1.5}));
  EXPECT_THROW(WriteCdsFile(path, packet), CdsError);
  EXPECT_EQ(ReadWholeFile(path), "garbage");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

}  // namespace
}  // namespace tessaline::store
