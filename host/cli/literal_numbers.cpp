// Command-line tool: numbers and ranges of operand literals. Whitespace
// inside brackets follows MATLAB: "[1 -2]" is two elements, "[1 - 2i]" one.
#include <cmath>
#include <cstdlib>

#include "literal_parser.h"

namespace kelocli {
namespace literal {

void Parser::name(std::string* out) {
  const size_t start = pos;
  while (isNameChar(peek())) ++pos;
  out->assign(text, start, pos - start);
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
  const double firstValue = negative ? -first.magnitude : first.magnitude;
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
  if (static_cast<size_t>(steps) + 1 > kMaxBuiltElements - built)
    return spend(static_cast<size_t>(steps) + 1, startAt);
  for (size_t k = 0; k <= static_cast<size_t>(steps); ++k)
    row->push_back(Scalar{first + static_cast<double>(k) * step, 0.0, false});
  return true;
}

bool Parser::element(std::vector<Scalar>* row, bool inBrackets) {
  const size_t at = pos;
  const size_t before = row->size();
  Scalar scalar;
  if (!number(&scalar, inBrackets)) return false;
  const size_t after = pos;
  skipBlanks();
  if (peek() == ':') {
    if (!range(scalar, at, row, inBrackets)) return false;
  } else {
    pos = after;
    row->push_back(scalar);
  }
  return spend(row->size() - before, at);
}

}  // namespace literal
}  // namespace kelocli
