/*
 * Turns filter text into a list of comparisons on field indexes and evaluates them against a row.
 * A small lexer splits the text into field names, comparison operators and literals. Parse
 * resolves each name against the field list once, so matching later only indexes the row. A row
 * matches only when every term holds.
 */
#include "store/row_filter.h"

#include <cctype>

#include "common/number_text.h"
#include "common/string_helpers.h"
#include "store/store_error.h"
#include "store/value_ops.h"

namespace tessaline::store {

namespace {

// Reads the text left to right from one position. Every read skips blanks first; word and op
// return an empty view when nothing fits rather than throwing.
class Lexer {
 public:
  explicit Lexer(std::string_view text) : text_(text) {}

  void skipBlanks() {
    while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
  }
  bool done() {
    skipBlanks();
    return pos_ == text_.size();
  }
  std::string_view word() {
    skipBlanks();
    const std::size_t start = pos_;
    while (pos_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '_')) ++pos_;
    return text_.substr(start, pos_ - start);
  }
  std::string_view op() {
    skipBlanks();
    const std::size_t start = pos_;
    while (pos_ < text_.size() && std::string_view("<>=").find(text_[pos_]) != std::string_view::npos) ++pos_;
    return text_.substr(start, pos_ - start);
  }
  // A quoted text ('' inside stands for one quote) or a number.
  Value literal() {
    skipBlanks();
    if (pos_ < text_.size() && text_[pos_] == '\'') {
      std::string out;
      for (++pos_; pos_ < text_.size(); ++pos_) {
        if (text_[pos_] == '\'') {
          // A doubled quote stands for one: 'it''s' gives it's.
          if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '\'') {
            out.push_back('\'');
            ++pos_;
          } else {
            ++pos_;
            return Value(out);
          }
        } else {
          out.push_back(text_[pos_]);
        }
      }
      throw StoreError("unterminated text in filter \"" + std::string(text_) + "\"");
    }
    const std::size_t start = pos_;
    while (pos_ < text_.size() && !std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    const auto number = ParseNumber(text_.substr(start, pos_ - start));
    if (!number) throw StoreError("filter \"" + std::string(text_) + "\": a text in quotes or a number is expected");
    return Value(*number);
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace

RowFilter RowFilter::Parse(std::string_view expression, const std::vector<FieldDef>& fields) {
  RowFilter filter;
  Lexer lex(expression);
  const std::string whole(expression);
  while (!lex.done()) {
    // From the second comparison on, "and" (in any case) must come first.
    if (!filter.terms_.empty() && !EqualsIgnoringCase(lex.word(), "and"))
      throw StoreError("filter \"" + whole + "\": \"and\" expected between comparisons");
    Term term;
    const std::string_view name = lex.word();
    int index = -1;
    for (std::size_t i = 0; i < fields.size(); ++i)
      if (EqualsIgnoringCase(fields[i].name, name)) index = static_cast<int>(i);
    if (index < 0) throw StoreError("filter \"" + whole + "\": no field \"" + std::string(name) + "\"");
    term.field = index;
    const std::string_view op = lex.op();
    if (op == "=")
      term.op = Op::kEq;
    else if (op == "<>")
      term.op = Op::kNe;
    else if (op == "<")
      term.op = Op::kLt;
    else if (op == "<=")
      term.op = Op::kLe;
    else if (op == ">")
      term.op = Op::kGt;
    else if (op == ">=")
      term.op = Op::kGe;
    else
      throw StoreError("filter \"" + whole + "\": unknown comparison \"" + std::string(op) + "\"");
    term.literal = lex.literal();
    filter.terms_.push_back(std::move(term));
  }
  return filter;
}

bool RowFilter::holds(const Term& term, const Value& value) {
  int c = 0;
  // The literal's type, not the field's, picks the comparison: CD = '10100' compares the field's
  // text, while CD = 10100 compares its number.
  if (term.literal.holds<std::string>()) {
    const std::string text = FieldText(value);
    c = CompareValues(Value(text), term.literal);
  } else {
    double number = 0;
    // A value that cannot be read as a number fails every operator, <> included.
    if (!value.asNumber(number)) return false;
    c = CompareValues(Value(number), term.literal);
  }
  switch (term.op) {
    case Op::kEq:
      return c == 0;
    case Op::kNe:
      return c != 0;
    case Op::kLt:
      return c < 0;
    case Op::kLe:
      return c <= 0;
    case Op::kGt:
      return c > 0;
    case Op::kGe:
      return c >= 0;
  }
  return false;
}

bool RowFilter::uses(int index) const {
  for (const Term& term : terms_)
    if (term.field == index) return true;
  return false;
}

}  // namespace tessaline::store
