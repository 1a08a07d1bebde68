// Command-line tool: the literal parser's internal state, shared by the
// files that parse numbers, matrices and function calls.
#ifndef KELO_CLI_LITERAL_PARSER_H
#define KELO_CLI_LITERAL_PARSER_H

#include <cctype>
#include <string>
#include <vector>

#include "message_text.h"
#include "operand_literal.h"

namespace kelocli {
namespace literal {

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

// One parse: the text, the position reached and where the first failure
// goes. Each method reads one construct from pos on and returns false,
// with *failure set, when the text is not that construct.
struct Parser {
  const std::string& text;
  size_t pos = 0;
  ParseFailure* failure;
  size_t depth = 0;  // function calls open around pos
  size_t built = 0;  // elements built so far, against kMaxBuiltElements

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
    return "'" + escapedText(std::string(1, peek())) + "'";
  }

  // Counts count new elements against the literal's bound.
  bool spend(size_t count, size_t at) {
    if (count > kMaxBuiltElements - built)
      return fail(at, "the literal builds more than " +
                          std::to_string(kMaxBuiltElements) + " elements in all");
    built += count;
    return true;
  }

  // operand_literal.cpp
  bool expression(OperandValue* value);
  bool matrix(OperandValue* value);
  // literal_numbers.cpp
  bool element(std::vector<Scalar>* row, bool inBrackets);
  bool number(Scalar* scalar, bool inBrackets);
  bool term(Term* out);
  bool digits(Term* out);
  void name(std::string* out);
  bool range(const Scalar& start, size_t startAt, std::vector<Scalar>* row,
             bool inBrackets);
  // literal_functions.cpp
  bool call(OperandValue* value);
  bool callBody(OperandValue* value);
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

}  // namespace literal
}  // namespace kelocli

#endif
