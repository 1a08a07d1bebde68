// Command-line tool: a recursive-descent parser for operand literals.
// Whitespace inside brackets follows MATLAB: "[1 -2]" is two elements.
#include "operand_literal.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace kelocli {
namespace {

struct Scalar {
  double re = 0.0;
  double im = 0.0;
  bool complex = false;
};

// One unsigned part of a number: its magnitude and whether an i or j
// made it imaginary.
struct Term {
  double magnitude = 0.0;
  bool imaginary = false;
};

struct Parser {
  const std::string& text;
  size_t pos = 0;
  ParseFailure* failure;

  bool fail(size_t at, const std::string& message) {
    failure->column = at + 1;
    failure->message = message;
    return false;
  }

  bool atEnd() const { return pos >= text.size(); }
  char peek(size_t ahead = 0) const {
    return pos + ahead < text.size() ? text[pos + ahead] : '\0';
  }
  static bool isBlank(char c) { return c == ' ' || c == '\t'; }
  static bool isNameStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
  }
  static bool isNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
  }
  void skipBlanks() {
    while (isBlank(peek())) ++pos;
  }

  std::string describeHere() const {
    if (atEnd()) return "end of the literal";
    return std::string("'") + peek() + "'";
  }

  bool expression(OperandValue* value);
  bool call(OperandValue* value);
  bool matrix(OperandValue* value);
  bool element(std::vector<Scalar>* row, bool inBrackets);
  bool number(Scalar* scalar, bool inBrackets);
  bool term(Term* out);
  bool digits(Term* out);
  bool name(std::string* out);
  bool range(const Scalar& start, size_t startAt, std::vector<Scalar>* row,
             bool inBrackets);
  bool dimensionList(const std::vector<OperandValue>& args,
                     const std::vector<size_t>& argAt, size_t first,
                     bool allowInferred, std::vector<size_t>* dims,
                     size_t* inferred);
  bool reshape(std::vector<OperandValue>& args,
               const std::vector<size_t>& argAt, size_t at,
               OperandValue* value);
  bool filled(const std::vector<OperandValue>& args,
              const std::vector<size_t>& argAt, size_t at, double fill,
              OperandValue* value);
  bool convert(OperandClass target, size_t at, OperandValue* value);
};

bool Parser::name(std::string* out) {
  const size_t start = pos;
  while (isNameChar(peek())) ++pos;
  out->assign(text, start, pos - start);
  return true;
}

// digits [. digits] [e [sign] digits], or . digits; then an optional i/j.
bool Parser::digits(Term* out) {
  const size_t start = pos;
  while (std::isdigit(static_cast<unsigned char>(peek()))) ++pos;
  if (peek() == '.') {
    ++pos;
    while (std::isdigit(static_cast<unsigned char>(peek()))) ++pos;
  }
  if (pos - start == 1 && text[start] == '.')
    return fail(start, "a '.' needs digits");
  if (peek() == 'e' || peek() == 'E') {
    ++pos;
    if (peek() == '+' || peek() == '-') ++pos;
    if (!std::isdigit(static_cast<unsigned char>(peek())))
      return fail(pos, "the exponent has no digits");
    while (std::isdigit(static_cast<unsigned char>(peek()))) ++pos;
  }
  // strtod rounds correctly, gives subnormals, and overflows to Inf and
  // underflows to 0 as MATLAB does; the process runs in the "C" locale.
  const std::string token(text, start, pos - start);
  out->magnitude = std::strtod(token.c_str(), nullptr);
  out->imaginary = false;
  if (peek() == 'i' || peek() == 'j') {
    out->imaginary = true;
    ++pos;
  }
  if (isNameChar(peek()) || peek() == '.')
    return fail(pos, "unexpected " + describeHere() + " after a number");
  return true;
}

// An unsigned term: digits, Inf, NaN, i, j, or Inf/NaN with an i/j suffix.
bool Parser::term(Term* out) {
  const char c = peek();
  if (std::isdigit(static_cast<unsigned char>(c)) || c == '.')
    return digits(out);
  if (!isNameStart(c)) return fail(pos, "expected a number, found " + describeHere());
  const size_t start = pos;
  std::string word;
  name(&word);
  const bool suffixed = word.size() > 1 && (word.back() == 'i' || word.back() == 'j');
  const std::string base = suffixed ? word.substr(0, word.size() - 1) : word;
  out->imaginary = suffixed;
  if (word == "i" || word == "j") {
    out->magnitude = 1.0;
    out->imaginary = true;
  } else if (base == "Inf" || base == "inf") {
    out->magnitude = HUGE_VAL;
  } else if (base == "NaN" || base == "nan") {
    out->magnitude = std::nan("");
  } else {
    return fail(start, "unknown name '" + word + "'");
  }
  return true;
}

// [sign] term [sign term]: one real and one imaginary part at most. The
// signs apply to the parts directly, so "1-0i" has the imaginary part -0.
bool Parser::number(Scalar* scalar, bool inBrackets) {
  bool negative = false;
  if (peek() == '+' || peek() == '-') {
    negative = peek() == '-';
    ++pos;
    skipBlanks();
  }
  Term first;
  if (!term(&first)) return false;
  double firstValue = negative ? -first.magnitude : first.magnitude;
  *scalar = Scalar{};
  (first.imaginary ? scalar->im : scalar->re) = firstValue;
  scalar->complex = first.imaginary;

  const size_t afterFirst = pos;
  skipBlanks();
  const char sign = peek();
  if (sign != '+' && sign != '-') {
    pos = afterFirst;
    return true;
  }
  // Inside brackets "1 -2" is two elements, "1 - 2i" and "1-2i" are one.
  if (inBrackets && pos > afterFirst && !isBlank(peek(1))) {
    pos = afterFirst;
    return true;
  }
  ++pos;
  skipBlanks();
  const size_t secondAt = pos;
  Term second;
  if (!term(&second)) return false;
  if (second.imaginary == first.imaginary)
    return fail(secondAt, first.imaginary
                              ? "expected a real part after the sign"
                              : "expected an imaginary part after the sign, "
                                "such as 2i");
  const double secondValue = sign == '-' ? -second.magnitude : second.magnitude;
  (second.imaginary ? scalar->im : scalar->re) = secondValue;
  scalar->complex = true;
  return true;
}

// start:stop or start:step:stop, real and finite; values start + k*step.
bool Parser::range(const Scalar& start, size_t startAt,
                   std::vector<Scalar>* row, bool inBrackets) {
  double bounds[3] = {start.re, 1.0, 0.0};
  size_t count = 1;
  if (start.complex) return fail(startAt, "a range needs real bounds");
  while (peek() == ':' && count < 3) {
    ++pos;
    skipBlanks();
    const size_t at = pos;
    Scalar bound;
    if (!number(&bound, inBrackets)) return false;
    if (bound.complex) return fail(at, "a range needs real bounds");
    bounds[count++] = bound.re;
    const size_t after = pos;
    skipBlanks();
    if (peek() != ':') pos = after;
  }
  if (peek() == ':') return fail(pos, "a range has at most three parts");
  const double first = bounds[0];
  const double step = count == 3 ? bounds[1] : 1.0;
  const double last = count == 3 ? bounds[2] : bounds[1];
  if (!std::isfinite(first) || !std::isfinite(step) || !std::isfinite(last))
    return fail(startAt, "a range needs finite bounds");
  const double span = (last - first) / step;
  if (step == 0.0 || !(span >= 0.0)) return true;  // an empty range
  // A little slack so that 0:0.1:1 ends at 1, as MATLAB's colon does.
  const double steps = std::floor(span + span * 1e-12);
  if (steps >= static_cast<double>(kMaxOperandElements))
    return fail(startAt, "the range has too many elements");
  for (size_t k = 0; k <= static_cast<size_t>(steps); ++k)
    row->push_back(Scalar{first + static_cast<double>(k) * step, 0.0, false});
  return true;
}

bool Parser::element(std::vector<Scalar>* row, bool inBrackets) {
  const size_t at = pos;
  Scalar scalar;
  if (!number(&scalar, inBrackets)) return false;
  const size_t after = pos;
  skipBlanks();
  if (peek() == ':') return range(scalar, at, row, inBrackets);
  pos = after;
  row->push_back(scalar);
  return true;
}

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
      if (rowWritten) {
        total += row.size();
        rows.push_back(row);
        rowAt.push_back(rowStart);
      }
      row.clear();
      rowWritten = false;
      commaPending = false;
      ++pos;
      rowStart = pos;
      if (c == ']') break;
      continue;
    }
    if (c == ',') {
      if (!rowWritten || commaPending) return fail(pos, "unexpected ','");
      commaPending = true;
      ++pos;
      continue;
    }
    if (!rowWritten) rowStart = pos;
    if (!element(&row, true)) return false;
    if (row.size() + total > kMaxOperandElements)
      return fail(rowStart, "too many elements");
    rowWritten = true;
    commaPending = false;
    const char next = peek();
    if (!atEnd() && !isBlank(next) && next != ',' && next != ';' &&
        next != ']' && next != '\n')
      return fail(pos, "unexpected " + describeHere() + " in a matrix");
  }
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
  for (const auto& written : rows)
    for (const Scalar& s : written) value->complex |= s.complex;
  if (value->complex) value->im.assign(value->re.size(), 0.0);
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < columns; ++c) {
      value->re[c * rows.size() + r] = rows[r][c].re;
      if (value->complex) value->im[c * rows.size() + r] = rows[r][c].im;
    }
  return true;
}

// Reads extents from arguments first.. : one row vector, or scalars with
// at most one [] (when allowInferred) whose index goes to *inferred.
bool Parser::dimensionList(const std::vector<OperandValue>& args,
                           const std::vector<size_t>& argAt, size_t first,
                           bool allowInferred, std::vector<size_t>* dims,
                           size_t* inferred) {
  dims->clear();
  *inferred = SIZE_MAX;
  const bool vectorForm = args.size() == first + 1 && args[first].re.size() > 1;
  for (size_t a = first; a < args.size(); ++a) {
    const OperandValue& arg = args[a];
    if (arg.re.empty() && allowInferred && !vectorForm) {
      if (*inferred != SIZE_MAX)
        return fail(argAt[a], "only one dimension can be left as []");
      *inferred = dims->size();
      dims->push_back(1);
      continue;
    }
    if (arg.complex) return fail(argAt[a], "a dimension must be real");
    if (!vectorForm && arg.re.size() != 1)
      return fail(argAt[a], "a dimension must be one number");
    if (vectorForm && arg.dims[0] != 1)
      return fail(argAt[a], "the dimensions must be a row vector");
    for (double extent : arg.re) {
      if (!(extent >= 0.0) || extent > static_cast<double>(kMaxExtent) ||
          std::floor(extent) != extent)
        return fail(argAt[a], "a dimension must be a whole number from 0 "
                              "to 2147483647");
      dims->push_back(static_cast<size_t>(extent));
    }
  }
  return true;
}

// Element count of dims, or false when it exceeds the operand limit.
bool countOf(const std::vector<size_t>& dims, size_t* count) {
  *count = 1;
  for (size_t extent : dims)
    if (extent == 0) return *count = 0, true;
  for (size_t extent : dims) {
    if (extent > kMaxOperandElements / *count) return false;
    *count *= extent;
  }
  return *count <= kMaxOperandElements;
}

std::string shapeText(const std::vector<size_t>& dims) {
  std::string text;
  for (size_t d = 0; d < dims.size(); ++d)
    text += (d ? "x" : "") + std::to_string(dims[d]);
  return text;
}

bool Parser::reshape(std::vector<OperandValue>& args,
                     const std::vector<size_t>& argAt, size_t at,
                     OperandValue* value) {
  if (args.size() < 2)
    return fail(at, "reshape needs an array and its new dimensions");
  std::vector<size_t> dims;
  size_t inferred;
  if (!dimensionList(args, argAt, 1, true, &dims, &inferred)) return false;
  if (dims.size() < 2)
    return fail(argAt[1], "reshape needs at least two dimensions");
  OperandValue& source = args[0];
  const size_t count = source.re.size();
  if (inferred != SIZE_MAX) {
    bool anyZero = false;
    for (size_t d = 0; d < dims.size(); ++d)
      if (d != inferred && dims[d] == 0) anyZero = true;
    const std::string refusal = "reshape cannot spread " +
                                std::to_string(count) +
                                " elements over the given dimensions";
    if (anyZero) return fail(at, refusal);
    size_t known = 1;
    for (size_t d = 0; d < dims.size() && count != 0; ++d) {
      if (d == inferred) continue;
      if (dims[d] > count / known) return fail(at, refusal);
      known *= dims[d];
    }
    if (count % known != 0) return fail(at, refusal);
    dims[inferred] = count / known;
  }
  size_t wanted;
  if (!countOf(dims, &wanted) || wanted != count)
    return fail(at, "reshape cannot give " + std::to_string(count) +
                        " elements the shape " + shapeText(dims));
  *value = std::move(source);
  value->dims = dims;
  return true;
}

bool Parser::filled(const std::vector<OperandValue>& args,
                    const std::vector<size_t>& argAt, size_t at, double fill,
                    OperandValue* value) {
  std::vector<size_t> dims;
  size_t inferred;
  if (!dimensionList(args, argAt, 0, false, &dims, &inferred)) return false;
  if (dims.empty()) dims = {1, 1};
  if (dims.size() == 1) dims.push_back(dims[0]);  // zeros(n) is n-by-n
  size_t count;
  if (!countOf(dims, &count)) return fail(at, "too many elements");
  *value = OperandValue{};
  value->dims = dims;
  value->re.assign(count, fill);
  return true;
}

// Rounds to the nearest single as the conversion does, without the
// undefined behaviour of casting a double beyond the float range.
double toSingle(double x) {
  const double largest = std::numeric_limits<float>::max();
  if (std::isfinite(x) && std::fabs(x) > largest) {
    // Halfway to the next power of two rounds to even: to Inf.
    const double halfway = largest + std::ldexp(1.0, 103);
    return std::copysign(std::fabs(x) >= halfway ? HUGE_VAL : largest, x);
  }
  return static_cast<double>(static_cast<float>(x));
}

double toInt8(double x) {
  if (std::isnan(x)) return 0.0;
  const double rounded = std::round(x);  // halves away from zero
  return rounded < -128.0 ? -128.0 : rounded > 127.0 ? 127.0 : rounded;
}

bool Parser::convert(OperandClass target, size_t at, OperandValue* value) {
  std::vector<double>* planes[2] = {&value->re, &value->im};
  for (std::vector<double>* plane : planes)
    for (double& x : *plane) {
      switch (target) {
        case OperandClass::Double: break;
        case OperandClass::Single: x = toSingle(x); break;
        case OperandClass::Int8: x = toInt8(x); break;
        case OperandClass::Logical:
          if (value->complex) return fail(at, "a complex value cannot be logical");
          if (std::isnan(x)) return fail(at, "NaN cannot be logical");
          x = x != 0.0 ? 1.0 : 0.0;
          break;
      }
    }
  value->valueClass = target;
  return true;
}

// name(arguments): reshape, zeros, ones, double, single, int8, logical.
bool Parser::call(OperandValue* value) {
  const size_t at = pos;
  std::string word;
  name(&word);
  skipBlanks();
  ++pos;  // the '(' the caller saw
  std::vector<OperandValue> args;
  std::vector<size_t> argAt;
  skipBlanks();
  if (peek() == ')') {
    ++pos;
  } else {
    for (;;) {
      skipBlanks();
      argAt.push_back(pos);
      args.emplace_back();
      if (!expression(&args.back())) return false;
      skipBlanks();
      if (peek() == ',') {
        ++pos;
        continue;
      }
      if (peek() == ')') {
        ++pos;
        break;
      }
      return fail(pos, "expected ',' or ')' in " + word + "(...), found " +
                           describeHere());
    }
  }
  if (word == "reshape") return reshape(args, argAt, at, value);
  if (word == "zeros") return filled(args, argAt, at, 0.0, value);
  if (word == "ones") return filled(args, argAt, at, 1.0, value);
  static const struct {
    const char* name;
    OperandClass target;
  } wrappers[] = {{"double", OperandClass::Double},
                  {"single", OperandClass::Single},
                  {"int8", OperandClass::Int8},
                  {"logical", OperandClass::Logical}};
  for (const auto& wrapper : wrappers) {
    if (word != wrapper.name) continue;
    if (args.size() != 1) return fail(at, word + " takes one argument");
    *value = std::move(args[0]);
    return convert(wrapper.target, argAt[0], value);
  }
  return fail(at, "unknown function '" + word + "'");
}

bool Parser::expression(OperandValue* value) {
  skipBlanks();
  if (peek() == '[') return matrix(value);
  if (isNameStart(peek())) {
    size_t end = pos;
    while (end < text.size() && isNameChar(text[end])) ++end;
    while (end < text.size() && isBlank(text[end])) ++end;
    if (end < text.size() && text[end] == '(') return call(value);
  }
  // A number or a range without brackets: a row.
  std::vector<Scalar> row;
  if (!element(&row, false)) return false;
  *value = OperandValue{};
  value->dims = {1, row.size()};
  for (const Scalar& s : row) {
    value->re.push_back(s.re);
    value->im.push_back(s.im);
    value->complex |= s.complex;
  }
  if (!value->complex) value->im.clear();
  return true;
}

}  // namespace

bool parseOperand(const std::string& text, OperandValue* value,
                  ParseFailure* failure) {
  Parser parser{text, 0, failure};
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
