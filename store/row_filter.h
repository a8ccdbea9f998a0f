#pragma once
// The filters of views: comparisons of a field with a literal joined by
// "and", for example "RECORD_TYPE = '0'" or "CD >= 10100 and CD < 10200".

#include <string_view>
#include <vector>

#include "cds/field.h"
#include "cds/value.h"

namespace tessaline::store {

using Row = std::vector<Value>;

class RowFilter {
 public:
  RowFilter() = default;  // matches every row
  // Throws StoreError naming what it cannot read or the unknown field.
  static RowFilter Parse(std::string_view expression, const std::vector<FieldDef>& fields);

  // A quoted literal compares with the field text, null reading as the
  // empty text; a number compares numerically and never matches a null.
  bool matches(const Row& row) const {
    return matches([&row](int field) -> const Value& { return row[static_cast<std::size_t>(field)]; });
  }
  // `valueOf(field)` gives the row's value of a field.
  template <class ValueOf>
  bool matches(ValueOf valueOf) const {
    for (const Term& term : terms_)
      if (!holds(term, valueOf(term.field))) return false;
    return true;
  }
  bool empty() const { return terms_.empty(); }
  // Whether the filter reads field `index`.
  bool uses(int index) const;

 private:
  enum class Op { kEq, kNe, kLt, kLe, kGt, kGe };
  struct Term {
    int field = 0;
    Op op = Op::kEq;
    Value literal;
  };
  static bool holds(const Term& term, const Value& value);

  std::vector<Term> terms_;
};

}  // namespace tessaline::store
