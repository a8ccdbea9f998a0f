/*
 * Holds the rules by which values of different variant kinds meet: CompareValues orders them,
 * ValueKey turns them into index keys, CoerceToField converts them to a field's type and FieldText
 * renders them. Comparing and keying settle null first, then try the numeric reading through
 * Value::asNumber, and fall back to FieldText, so a kind with no rule of its own still compares
 * and keys by its text.
 */
#include "store/value_ops.h"

#include <cstdio>
#include <cstring>

#include "common/byte_limit.h"
#include "common/number_text.h"
#include "store/store_error.h"

namespace tessaline::store {

namespace {

bool IsNumberKind(const Value& v) {
  return v.holds<std::int64_t>() || v.holds<double>() || v.holds<bool>() || v.holds<Decimal>();
}

// Puts dates, moments and times on one millisecond scale: a Date is midnight of its day, while a
// Time counts as milliseconds of day 0.
std::int64_t MomentOf(const Value& v) {
  if (v.holds<Date>()) return v.get<Date>().day * kMsPerDay;
  if (v.holds<DateTime>()) return v.get<DateTime>().ms;
  return v.get<Time>().ms;
}

bool IsMomentKind(const Value& v) { return v.holds<Date>() || v.holds<DateTime>() || v.holds<Time>(); }

template <class T>
int Sign(T a, T b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace

int CompareValues(const Value& a, const Value& b) {
  // Bools order false before true, so a null sorts before any value and two nulls are equal.
  if (a.isNull() || b.isNull()) return Sign(!a.isNull(), !b.isNull());
  if (IsMomentKind(a) && IsMomentKind(b)) return Sign(MomentOf(a), MomentOf(b));
  double x = 0, y = 0;
  const bool aText = a.holds<std::string>(), bText = b.holds<std::string>();
  // Numeric only when one side is a number kind and both read as numbers: 5 against "10" gives −1,
  // while the two strings "5" and "10" go by bytes below and give 1.
  if ((IsNumberKind(a) || IsNumberKind(b)) && a.asNumber(x) && b.asNumber(y)) return Sign(x, y);
  if (aText && bText) {
    const std::string_view s = a.bytes();
    const std::string_view t = b.bytes();
    const int c = std::memcmp(s.data(), t.data(), std::min(s.size(), t.size()));
    // With an equal common prefix the shorter string comes first, so "ab" sorts before "abc".
    return c != 0 ? (c < 0 ? -1 : 1) : Sign(s.size(), t.size());
  }
  const std::string s = FieldText(a), t = FieldText(b);
  return Sign(s, t);
}

std::string ValueKey(const Value& value) {
  // Null gets a one-byte key, apart from the empty key of the empty string.
  if (value.isNull()) return std::string("\x01", 1);
  if (value.holds<std::string>()) return std::string(value.bytes());
  double number = 0;
  // Integer 1, float 1.0 and a Decimal of the same number all key through FormatNumber of the same
  // double.
  if (IsNumberKind(value) && value.asNumber(number)) return FormatNumber(number);
  return FieldText(value);
}

Value CoerceToField(const Value& value, const FieldDef& field) {
  if (value.isNull()) return value;
  auto refuse = [&]() { return StoreError("field " + field.name + " cannot hold \"" + FieldText(value) + "\""); };
  switch (field.code()) {
    case TypeCode::kString: {
      // A text wider than its field is cut at the width, never inside a
      // two-byte character: no file may hold more than its layout declares.
      const std::size_t width = field.varying() ? static_cast<std::size_t>(field.width()) : field.size();
      const bool isText = value.holds<std::string>();
      // A width of zero means no limit; varying fields take width(), fixed ones size(); text
      // already within the width is returned as it is.
      if (isText && (width == 0 || value.bytes().size() <= width)) return value;
      const std::string text = isText ? std::string(value.bytes()) : FieldText(value);
      if (width == 0 || text.size() <= width) return Value(text);
      return Value(std::string(CutToByteLimit(text, width)));
    }
    case TypeCode::kWideString:
    case TypeCode::kBytes:
      if (value.holds<std::string>()) return value;
      return Value(FieldText(value));
    case TypeCode::kFloat:
    case TypeCode::kInteger:
    case TypeCode::kUnsigned: {
      // An empty string in a numeric field becomes null rather than a refusal.
      if (value.holds<std::string>() && value.bytes().empty()) return Value();
      double number = 0;
      if (!value.asNumber(number)) throw refuse();
      if (field.code() == TypeCode::kFloat) return Value(number);
      // Integer fields refuse a fraction: 3.0 becomes 3, 2.5 throws.
      if (number != static_cast<double>(static_cast<std::int64_t>(number))) throw refuse();
      return Value(static_cast<std::int64_t>(number));
    }
    case TypeCode::kBoolean: {
      if (value.holds<bool>()) return value;
      double number = 0;
      if (!value.asNumber(number)) throw refuse();
      // Any non-zero number is true, so the string "0" gives false and "2" gives true.
      return Value(number != 0);
    }
    case TypeCode::kBcd:
    case TypeCode::kFmtBcd: {
      if (value.holds<Decimal>()) return value;
      double number = 0;
      if (!value.asNumber(number)) throw refuse();
      return Value(Decimal{FormatNumber(number)});
    }
    case TypeCode::kDate:
      if (value.holds<Date>()) return value;
      if (value.holds<DateTime>()) return Value(Date{static_cast<std::int32_t>(value.get<DateTime>().ms / kMsPerDay)});
      if (value.holds<std::string>()) {
        const std::string t(value.bytes());
        if (t.empty()) return Value();
        int y = 0, m = 0, d = 0;
        char tail = 0;
        // The %c takes anything after the day, making the count 4 and refusing "2024/1/5x"; only
        // exactly three numbers pass.
        if (std::sscanf(t.c_str(), "%d/%d/%d%c", &y, &m, &d, &tail) == 3 && y >= 1 && m >= 1 && m <= 12 && d >= 1 &&
            d <= 31) {
          const Date date = DateFromYmd(y, m, d);
          const YearMonthDay back = YmdOfDate(date);
          // The round trip refuses days the month lacks: 2023/2/30 comes back as 2 March and is
          // refused.
          if (back.year == y && back.month == m && back.day == d) return Value(date);
        }
      }
      throw refuse();
    case TypeCode::kDateTime:
    case TypeCode::kSqlTimestamp:
      if (value.holds<DateTime>()) return value;
      if (value.holds<Date>()) return Value(DateTime{value.get<Date>().day * kMsPerDay});
      if (value.holds<std::string>()) {
        const Value date = CoerceToField(value, FieldDef::Date(field.name));
        // Text goes through the date rules above and becomes midnight of that day; an empty string
        // stays null.
        return date.isNull() ? date : Value(DateTime{date.get<Date>().day * kMsPerDay});
      }
      throw refuse();
    case TypeCode::kTime:
      if (value.holds<Time>()) return value;
      throw refuse();
    default:
      return value;
  }
}

std::string FieldText(const Value& value) {
  switch (value.kind()) {
    case Value::Kind::kNull:
      return {};
    case Value::Kind::kString:
      return std::string(value.bytes());
    case Value::Kind::kInteger:
      return FormatNumber(static_cast<double>(value.get<std::int64_t>()));
    case Value::Kind::kFloat:
      return FormatNumber(value.get<double>());
    case Value::Kind::kBoolean:
      return value.get<bool>() ? "True" : "False";
    case Value::Kind::kDecimal:
      return std::string(value.decimalText());
    case Value::Kind::kDate:
      return DateText(value.get<Date>());
    case Value::Kind::kTime:
      return TimeText(value.get<Time>().ms, false);
    case Value::Kind::kDateTime:
      break;
  }
  const std::int64_t ms = value.get<DateTime>().ms;
  const std::int64_t day = ms / kMsPerDay;
  std::string text = DateText(Date{static_cast<std::int32_t>(day)});
  // A moment at exactly midnight shows only its date; otherwise the time follows after a space.
  if (ms % kMsPerDay != 0) text += " " + TimeText(ms % kMsPerDay, false);
  return text;
}

}  // namespace tessaline::store
