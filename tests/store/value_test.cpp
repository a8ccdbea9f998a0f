// Values in their one-word form: every kind at the edges of what fits the
// word, held on their own or in the arena of a table file, copied and moved
// out of where they were read, compared across both forms.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <unistd.h>

#include "cds/cds_file.h"
#include "cds/value_arena.h"
#include "store/table.h"
#include "store/value_ops.h"
#include "tests/cds/cds_test_support.h"

namespace tessaline::store {
namespace {

// Integers in [-2^59, 2^59) fit the word. The cases kWordLimit - 1 and -kWordLimit sit on the
// inside edge, kWordLimit and -kWordLimit - 1 one step outside, and the moment case lies 3 ms past
// the limit.
constexpr std::int64_t kWordLimit = std::int64_t{1} << 59;  // integers from here on need a block

// Equal lengths give equal texts and different lengths give different texts, so the length alone
// picks the content.
std::string Bytes(std::size_t size) {
  std::string text(size, '\0');
  // Byte i is (i * 7 + 1) mod 256, so the pattern repeats every 256 bytes and the first zero byte
  // is at index 73 (73 * 7 + 1 = 512). The 7- and 8-byte texts hold none, and the longer ones hold
  // several.
  for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>(i * 7 + 1);  // zero bytes included
  return text;
}

// Compares the raw bits, so -0.0 differs from 0.0 and a NaN matches the same NaN, which == on
// doubles cannot show.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// How a value reads back: its kind and the value as that kind.
void ExpectHolds(const Value& v, const Value& expected, const std::string& what) {
  // Adds `what` to every failure below, so a failure names the case and how the value was
  // produced.
  SCOPED_TRACE(what);
  // On a kind mismatch ASSERT_EQ returns only from this helper, and the caller's loop goes on with
  // the next case.
  ASSERT_EQ(v.kind(), expected.kind());
  switch (expected.kind()) {
    case Value::Kind::kInteger:
      EXPECT_EQ(v.get<std::int64_t>(), expected.get<std::int64_t>());
      break;
    case Value::Kind::kFloat:
      // The comparison is bitwise, so the sign of minus zero, the subnormal and the NaN are all
      // checked exactly.
      EXPECT_TRUE(SameBits(v.get<double>(), expected.get<double>()));
      break;
    case Value::Kind::kString:
      EXPECT_EQ(v.bytes(), expected.bytes());
      break;
    case Value::Kind::kDecimal:
      EXPECT_EQ(v.decimalText(), expected.decimalText());
      break;
    case Value::Kind::kDateTime:
      EXPECT_EQ(v.get<DateTime>().ms, expected.get<DateTime>().ms);
      break;
    // Null, booleans, dates and times land here and are checked with the value's own equality.
    default:
      EXPECT_TRUE(v == expected);
  }
}

// One test value paired with the arena setter that reads it. `value` is the self-held form that
// the arena's results are compared against.
struct Case {
  const char* name;
  Value value;
  // Reads the same value into `into` through an arena.
  void (*intoArena)(ValueArena& arena, Value& into, const Value& value);
};

std::vector<Case> Cases() {
  auto integer = [](ValueArena& a, Value& into, const Value& v) { a.setInteger(into, v.get<std::int64_t>()); };
  auto number = [](ValueArena& a, Value& into, const Value& v) { a.setNumber(into, v.get<double>()); };
  auto text = [](ValueArena& a, Value& into, const Value& v) { a.setText(into, v.bytes()); };
  auto moment = [](ValueArena& a, Value& into, const Value& v) { a.setMoment(into, v.get<DateTime>().ms); };
  auto decimal = [](ValueArena& a, Value& into, const Value& v) { a.setDecimal(into, v.decimalText()); };
  // Kinds with no arena setter used here are simply assigned.
  auto plain = [](ValueArena&, Value& into, const Value& v) { into = v; };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  return {
      {"null", Value(), plain},
      {"zero", Value(0), integer},
      {"minus one", Value(-1), integer},
      {"largest in the word", Value(kWordLimit - 1), integer},
      {"smallest in the word", Value(-kWordLimit), integer},
      {"first past the word", Value(kWordLimit), integer},
      {"first below the word", Value(-kWordLimit - 1), integer},
      {"int64 max", Value(std::numeric_limits<std::int64_t>::max()), integer},
      {"int64 min", Value(std::numeric_limits<std::int64_t>::min()), integer},
      {"float in the word", Value(7800.0), number},
      {"minus zero", Value(-0.0), number},
      {"a tenth (all mantissa bits)", Value(0.1), number},
      {"smallest subnormal", Value(std::numeric_limits<double>::denorm_min()), number},
      {"infinity", Value(-std::numeric_limits<double>::infinity()), number},
      {"NaN", Value(nan), number},
      {"true", Value(true), plain},
      {"false", Value(false), plain},
      {"date", Value(DateFromYmd(2024, 2, 29)), plain},
      {"date before day 1", Value(Date{-5}), plain},
      {"time", Value(Time{49530250}), plain},
      {"moment", Value(DateTime{DateFromYmd(2005, 4, 1).day * kMsPerDay + 49530250}), moment},
      {"moment before day 1", Value(DateTime{-kMsPerDay}), moment},
      {"moment past the word", Value(DateTime{kWordLimit + 3}), moment},
      {"empty text", Value(""), text},
      {"one byte", Value("\x82"), text},
      {"seven bytes", Value(Bytes(7)), text},
      {"eight bytes", Value(Bytes(8)), text},
      {"2,046 bytes", Value(Bytes(2046)), text},
      {"2,047 bytes", Value(Bytes(2047)), text},
      {"2,048 bytes", Value(Bytes(2048)), text},
      {"larger than an arena block", Value(Bytes(300'000)), text},
      {"decimal", Value(Decimal{"-12.34"}), decimal},
      {"empty decimal text", Value(Decimal{""}), decimal},
  };
}

// Each case goes through copy construction, move construction, copy assignment over a text and
// move assignment onto itself, and must read back unchanged after each step.
TEST(Value, EveryKindReadsBackWhateverItsSize) {
  for (const Case& c : Cases()) {
    const Value copy = c.value;
    ExpectHolds(copy, c.value, std::string(c.name) + ": copy");
    Value source = c.value;
    const Value moved = std::move(source);
    ExpectHolds(moved, c.value, std::string(c.name) + ": moved");
    // The target first holds a text long enough to need a block, so the assignment has to replace
    // it.
    Value assigned = Value("something else, long enough for a block");
    assigned = moved;
    ExpectHolds(assigned, c.value, std::string(c.name) + ": assigned");
    // Self move-assignment must leave the value intact rather than emptied.
    assigned = std::move(assigned);
    ExpectHolds(assigned, c.value, std::string(c.name) + ": moved onto itself");
  }
}

TEST(Value, ArenaValuesEqualTheirOwnFormAndOutliveTheArenaWhenTakenOut) {
  const std::vector<Case> cases = Cases();
  auto arena = std::make_unique<ValueArena>();
  // Default values that the arena setters then overwrite in place.
  std::vector<Value> row(cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) cases[i].intoArena(*arena, row[i], cases[i].value);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    ExpectHolds(row[i], cases[i].value, std::string(cases[i].name) + ": in the arena");
    // NaN is skipped for == because a NaN never equals itself, as the equality test below expects.
    // ExpectHolds above still compares its bits.
    const bool isNan = cases[i].value.holds<double>() && std::isnan(cases[i].value.get<double>());
    if (!isNan) {
      EXPECT_TRUE(row[i] == cases[i].value) << cases[i].name;
    }
  }
  // A copied row, a value moved out and the row after a move of the whole
  // vector: only the last still needs the arena.
  std::vector<Value> copied = row;
  // Moving each element leaves the values in `row` moved-from, so only `copied` and `movedOut` are
  // read once the arena is gone.
  std::vector<Value> movedOut;
  for (Value& v : row) movedOut.push_back(std::move(v));
  // Any copied or moved value that still pointed into the arena would read freed memory after
  // this.
  arena.reset();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    ExpectHolds(copied[i], cases[i].value, std::string(cases[i].name) + ": copied out");
    ExpectHolds(movedOut[i], cases[i].value, std::string(cases[i].name) + ": moved out");
  }
}

TEST(Value, EqualityFollowsKindThenValue) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Pair {
    Value a, b;
    bool equal;
  };
  // Each pair is checked in both orders, and equality needs the same kind. So 1 and 1.0 differ, a
  // text and a decimal with the same digits differ, and a date and a time with the same number
  // differ, while 0.0 and -0.0 compare equal.
  const Pair pairs[] = {
      {Value(1), Value(1.0), false},           {Value(0.0), Value(-0.0), true},
      {Value(nan), Value(nan), false},         {Value("12.5"), Value(Decimal{"12.5"}), false},
      {Value(""), Value(), false},             {Value(Bytes(9)), Value(Bytes(9)), true},
      {Value(Bytes(9)), Value(Bytes(10)), false}, {Value(Date{3}), Value(Time{3}), false},
      {Value(true), Value(1), false},          {Value(kWordLimit), Value(kWordLimit), true},
  };
  for (const Pair& p : pairs) {
    EXPECT_EQ(p.a == p.b, p.equal) << FieldText(p.a) << " / " << FieldText(p.b);
    EXPECT_EQ(p.b == p.a, p.equal) << FieldText(p.a) << " / " << FieldText(p.b);
  }
  // Both the empty text and null count as empty, although the pairs above show they are not equal.
  // A space and the integer zero are not empty.
  EXPECT_TRUE(Value("").isEmpty());
  EXPECT_TRUE(Value().isEmpty());
  EXPECT_FALSE(Value(" ").isEmpty());
  EXPECT_FALSE(Value(0).isEmpty());
  // Reading a text as a double throws instead of converting it.
  EXPECT_THROW((void)Value("x").get<double>(), std::bad_variant_access);
}

// Rows of an opened table point into the table's arena: what a user copies
// out stays after the table is gone, and rows that the table itself moves
// (new fields) keep their values.
TEST(Value, RowsOfAnOpenedTableOutliveItAndSurviveNewFields) {
  // The process id keeps concurrent runs from sharing one folder.
  const auto folder = std::filesystem::temp_directory_path() / ("tessaline-value-test-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  CdsPacket packet;
  packet.fields = {FieldDef::Fixed("REG_NO", 10), FieldDef::String("TECH_TITLE", 255), FieldDef::Memo("MEMO"),
                   FieldDef::Float("RATE")};
  for (int i = 0; i < 3; ++i)
    packet.rows.push_back(CdsRow{0, {}, {"XXK-00000" + std::to_string(i), Bytes(40 + i), Bytes(5000 + i), 0.1 * i}});
  WriteCdsFile(folder / "T.cds", packet);

  auto table = Table::Open("T", folder / "T.cds");
  // Taken before the new field is added, so the copy comes from the table's first layout.
  const Row copied = table->row(1);
  // Every row is expected to grow to five values while its first four still equal what was
  // written.
  table->appendFields({FieldDef::Integer("ADDED")});
  for (std::size_t r = 0; r < 3; ++r) {
    ASSERT_EQ(table->row(static_cast<RowId>(r)).size(), 5U);
    for (std::size_t f = 0; f < 4; ++f) EXPECT_TRUE(table->row(static_cast<RowId>(r))[f] == packet.rows[r].values[f]);
  }
  // With the table destroyed, the copy made earlier must still read the written values.
  table.reset();
  for (std::size_t f = 0; f < 4; ++f) EXPECT_TRUE(copied[f] == packet.rows[1].values[f]) << f;
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace tessaline::store
