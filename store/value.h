#pragma once
// The value of one field of one row, shared by the table-file codec and the
// table engine: null, or a number, a flag, bytes, a date, a time or a moment.

#include <cstdint>
#include <string>
#include <variant>

namespace tessaline::store {

// A calendar day as the table files count it: day 1 is 1 January of year 1
// of the proleptic Gregorian calendar.
struct Date {
  std::int32_t day = 0;
  friend bool operator==(const Date&, const Date&) = default;
};

// Milliseconds since midnight.
struct Time {
  std::int32_t ms = 0;
  friend bool operator==(const Time&, const Time&) = default;
};

// A moment: day number * 86,400,000 + milliseconds since midnight.
struct DateTime {
  std::int64_t ms = 0;
  friend bool operator==(const DateTime&, const DateTime&) = default;
};

// A packed decimal, kept as its plain decimal text ("-12.34").
struct Decimal {
  std::string text;
  friend bool operator==(const Decimal&, const Decimal&) = default;
};

struct YearMonthDay {
  int year = 0;
  int month = 0;
  int day = 0;
};

Date DateFromYmd(int year, int month, int day);
YearMonthDay YmdOfDate(Date date);
inline constexpr std::int64_t kMsPerDay = 86'400'000;

// Strings (text, memo and binary bytes alike) are raw bytes; text is CP932.
class Value {
 public:
  using Storage = std::variant<std::monostate, std::int64_t, double, bool, std::string, Date, Time, DateTime, Decimal>;

  Value() = default;
  Value(std::int64_t v) : storage_(v) {}
  Value(int v) : storage_(std::int64_t{v}) {}
  Value(double v) : storage_(v) {}
  Value(bool v) : storage_(v) {}
  Value(std::string v) : storage_(std::move(v)) {}
  Value(const char* v) : storage_(std::string(v)) {}
  Value(Date v) : storage_(v) {}
  Value(Time v) : storage_(v) {}
  Value(DateTime v) : storage_(v) {}
  Value(Decimal v) : storage_(std::move(v)) {}

  bool isNull() const { return storage_.index() == 0; }
  // Null and the empty string alike: every "is empty" test of the store.
  bool isEmpty() const;

  template <class T>
  bool holds() const {
    return std::holds_alternative<T>(storage_);
  }
  template <class T>
  const T& get() const {
    return std::get<T>(storage_);
  }
  const Storage& storage() const { return storage_; }

  // The value as a number when it is one (integers, floats, flags, decimals),
  // or a string holding a decimal number.
  bool asNumber(double& out) const;
  // The bytes of a string value; the empty string for anything else.
  const std::string& bytes() const;

  friend bool operator==(const Value&, const Value&) = default;

 private:
  Storage storage_;
};

}  // namespace tessaline::store
