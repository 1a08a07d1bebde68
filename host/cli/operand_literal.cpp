// Command-line tool: a recursive-descent parser for operand literals; an
// operand is a matrix in brackets, a function call, or a number or range.
#include "operand_literal.h"

#include "literal_parser.h"

namespace kelocli {
namespace literal {

// Parses one operand literal into column-major planes. parseOperand accepts a text when expression
// reads one construct and nothing but blanks follows; expression looks ahead to choose between
// matrix, call and a bare number or range. They share the parser's position and failure record, so
// a false return is passed straight up. Elements are gathered in written order first and stored
// once the shape is known.
bool Parser::matrix(OperandValue* value) {
  const size_t open = pos++;
  std::vector<std::vector<Scalar>> rows;
  std::vector<size_t> rowAt;
  std::vector<Scalar> row;
  bool rowWritten = false;   // an element was written, even an empty range
  bool commaPending = false;
  size_t rowStart = pos;
  size_t total = 0;
  for (;;) {
    skipBlanks();
    const char c = peek();
    if (atEnd())
      return fail(pos, "missing ']' for the '[' at column " +
                           std::to_string(open + 1));
    if (c == ']' || c == ';' || c == '\n') {
      // A row with nothing written is skipped, so "[1;;2]" and "[1;2;]" both have two rows. A row
      // holding just an empty range still counts, with zero columns.
      if (rowWritten) {
        total += row.size();
        rows.push_back(std::move(row));
        rowAt.push_back(rowStart);
      }
      // After the move the row's content is unspecified, so it is cleared before reuse.
      row.clear();
      rowWritten = false;
      commaPending = false;
      ++pos;
      rowStart = pos;
      if (c == ']') break;
      continue;
    }
    if (c == ',') {
      // A comma needs an element before it: "[,1]" and "[1,,2]" are refused, while "[1,]" passes
      // because the closing bracket drops the pending comma.
      if (!rowWritten || commaPending) return fail(pos, "unexpected ','");
      commaPending = true;
      ++pos;
      continue;
    }
    if (!rowWritten) rowStart = pos;
    if (!element(&row, true)) return false;
    // total covers the closed rows and row the open one; checking after each element stops a long
    // literal before the planes are allocated.
    if (row.size() + total > kMaxOperandElements)
      return fail(rowStart, "too many elements");
    rowWritten = true;
    commaPending = false;
    const char next = peek();
    if (!atEnd() && !isBlank(next) && next != ',' && next != ';' &&
        next != ']' && next != '\n')
      return fail(pos, "unexpected " + describeHere() + " in a matrix");
  }
  // With no rows, as in "[]", the result is 0x0.
  const size_t columns = rows.empty() ? 0 : rows[0].size();
  for (size_t r = 1; r < rows.size(); ++r)
    if (rows[r].size() != columns)
      return fail(rowAt[r], "row " + std::to_string(r + 1) + " has " +
                                std::to_string(rows[r].size()) +
                                " columns but row 1 has " +
                                std::to_string(columns));
  *value = OperandValue{};
  value->dims = {rows.size(), columns};
  value->re.assign(rows.size() * columns, 0.0);
  // One complex element makes the whole matrix complex; the others then get their own im, 0 by
  // default.
  for (const auto& written : rows)
    for (const Scalar& s : written) value->complex |= s.complex;
  if (value->complex) value->im.assign(value->re.size(), 0.0);
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < columns; ++c) {
      // Rows become columns of storage: in "[1 2; 3 4]" the 2 has r = 0, c = 1 and lands at 1 * 2
      // + 0 = 2, giving 1 3 2 4.
      value->re[c * rows.size() + r] = rows[r][c].re;
      if (value->complex) value->im[c * rows.size() + r] = rows[r][c].im;
    }
  return true;
}

bool Parser::expression(OperandValue* value) {
  skipBlanks();
  if (peek() == '[') return matrix(value);
  if (isNameStart(peek())) {
    size_t end = pos;
    while (end < text.size() && isNameChar(text[end])) ++end;
    while (end < text.size() && isBlank(text[end])) ++end;
    // The lookahead leaves pos alone, so a name without a '(', such as Inf or NaN, is still read
    // from its first letter by element below.
    if (end < text.size() && text[end] == '(') return call(value);
  }
  // A number or a range without brackets: a row.
  std::vector<Scalar> row;
  if (!element(&row, false)) return false;
  *value = OperandValue{};
  value->dims = {1, row.size()};
  for (const Scalar& s : row) value->complex |= s.complex;
  value->re.reserve(row.size());
  for (const Scalar& s : row) value->re.push_back(s.re);
  if (value->complex) {
    value->im.reserve(row.size());
    for (const Scalar& s : row) value->im.push_back(s.im);
  }
  return true;
}

}  // namespace literal

bool parseOperand(const std::string& text, OperandValue* value,
                  ParseFailure* failure) {
  literal::Parser parser{text, 0, failure};
  // Parsing into a local leaves the caller's value untouched on failure.
  OperandValue parsed;
  if (!parser.expression(&parsed)) return false;
  parser.skipBlanks();
  if (!parser.atEnd())
    return parser.fail(parser.pos, "unexpected " + parser.describeHere() +
                                       " after the operand");
  *value = std::move(parsed);
  return true;
}

}  // namespace kelocli
