// Command-line tool tests: the operand literal parser. Good literals give
// shape, class and values to the bit; bad ones name the column and reason.
#include <cmath>

#include <gtest/gtest.h>

#include "operand_literal.h"
#include "support/kelo_test_support.h"

namespace {

using kelocli::OperandClass;
using kelocli::OperandValue;
using kelocli::ParseFailure;
using kelocli::parseOperand;
using kelotest::bits;

constexpr uint64_t kNegZero = 0x8000000000000000ULL;
constexpr uint64_t kInf = 0x7FF0000000000000ULL;
constexpr uint64_t kNegInf = 0xFFF0000000000000ULL;
constexpr uint64_t kOne = 0x3FF0000000000000ULL;

std::vector<uint64_t> wordsOf(const std::vector<double>& values) {
  return kelotest::bitsOf(values);
}

std::vector<uint64_t> words(std::initializer_list<double> values) {
  return wordsOf(std::vector<double>(values));
}

std::vector<uint64_t> countingUpTo(int n) {
  std::vector<double> values;
  for (int k = 1; k <= n; ++k) values.push_back(k);
  return wordsOf(values);
}

struct GoodCase {
  const char* text;
  std::vector<size_t> dims;
  std::vector<uint64_t> re;
  std::vector<uint64_t> im;  // empty: the operand is real
  OperandClass valueClass = OperandClass::Double;
};

const std::vector<GoodCase>& goodCases() {
  static const std::vector<GoodCase> cases = {
      // Scalars without brackets, signed zero kept.
      {"3", {1, 1}, words({3}), {}},
      {"-0", {1, 1}, {kNegZero}, {}},
      {"  +7  ", {1, 1}, words({7}), {}},
      // Rows by ';' or newline, columns by spaces or commas; column-major.
      {"[1;2;3]", {3, 1}, words({1, 2, 3}), {}},
      {"[10 20]", {1, 2}, words({10, 20}), {}},
      {"[1 2; 3 4]", {2, 2}, words({1, 3, 2, 4}), {}},
      {"[ 1 , 2 ; 3,4 ]", {2, 2}, words({1, 3, 2, 4}), {}},
      {"[1\n2]", {2, 1}, words({1, 2}), {}},
      {"[1 2;]", {1, 2}, words({1, 2}), {}},
      {"[1,2,]", {1, 2}, words({1, 2}), {}},
      // MATLAB's whitespace rule: a sign after a blank and before a digit
      // starts an element; a sign with blanks on both sides joins.
      {"[1 -2]", {1, 2}, words({1, -2}), {}},
      {"[1 - 2i]", {1, 1}, words({1}), words({-2})},
      {"[1 -2i]", {1, 2}, words({1, 0}), words({0, -2})},
      {"[1 +2i]", {1, 2}, words({1, 0}), words({0, 2})},
      {"1 - 2i", {1, 1}, words({1}), words({-2})},
      // Complex forms; the sign belongs to the part, so 1-0i has Im -0.
      {"2-3i", {1, 1}, words({2}), words({-3})},
      {"3i", {1, 1}, words({0}), words({3})},
      {"1e-3+2j", {1, 1}, words({1e-3}), words({2})},
      {"2i+1", {1, 1}, words({1}), words({2})},
      {"-i", {1, 1}, words({0}), words({-1})},
      {"1-0i", {1, 1}, {kOne}, {kNegZero}},
      {"-0-0i", {1, 1}, {kNegZero}, {kNegZero}},
      {"[1+0i 2]", {1, 2}, words({1, 2}), words({0, 0})},
      {"Inf-Infi", {1, 1}, {kInf}, {kNegInf}},
      // Special values and the ends of the double range.
      {"[Inf -Inf inf]", {1, 3}, {kInf, kNegInf, kInf}, {}},
      {"1e999", {1, 1}, {kInf}, {}},
      {"-1e-999", {1, 1}, {kNegZero}, {}},
      {"4.9e-324", {1, 1}, {0x1ULL}, {}},
      {"2.2250738585072009e-308", {1, 1}, {0x000FFFFFFFFFFFFFULL}, {}},
      {"1.7976931348623157e308", {1, 1}, {0x7FEFFFFFFFFFFFFFULL}, {}},
      {"0.1", {1, 1}, {0x3FB999999999999AULL}, {}},
      {".5", {1, 1}, words({0.5}), {}},
      {"5.", {1, 1}, words({5}), {}},
      // Empty shapes.
      {"[]", {0, 0}, {}, {}},
      {"[;]", {0, 0}, {}, {}},
      {"1:0", {1, 0}, {}, {}},
      {"zeros(0,3)", {0, 3}, {}, {}},
      {"zeros([2 0 4])", {2, 0, 4}, {}, {}},
      {"reshape(zeros(0,3), 3, 0)", {3, 0}, {}, {}},
      // Ranges, filled arrays and N-d shapes.
      {"1:4", {1, 4}, countingUpTo(4), {}},
      {"[0:2 10]", {1, 4}, words({0, 1, 2, 10}), {}},
      {"5:-2:1", {1, 3}, words({5, 3, 1}), {}},
      {"0:0.5:1", {1, 3}, words({0, 0.5, 1}), {}},
      {"zeros(2)", {2, 2}, words({0, 0, 0, 0}), {}},
      {"ones(2,1,3)", {2, 1, 3}, words({1, 1, 1, 1, 1, 1}), {}},
      {"ones()", {1, 1}, words({1}), {}},
      {"reshape(1:24, 2, 3, 4)", {2, 3, 4}, countingUpTo(24), {}},
      {"reshape(1:6, [], 2)", {3, 2}, countingUpTo(6), {}},
      {"reshape(1:6, [1 2 3])", {1, 2, 3}, countingUpTo(6), {}},
      {"reshape([1 2; 3 4], 1, 4)", {1, 4}, words({1, 3, 2, 4}), {}},
      {"reshape([1i 2], 2, 1)", {2, 1}, words({0, 2}), words({1, 0})},
      // Class wrappers convert the values as MATLAB does.
      {"double(2)", {1, 1}, words({2}), {}},
      {"single(0.1)", {1, 1}, {0x3FB99999A0000000ULL}, {}, OperandClass::Single},
      {"single(1e300)", {1, 1}, {kInf}, {}, OperandClass::Single},
      {"single(-3.4028235677973366e38)", {1, 1}, {kNegInf}, {},
       OperandClass::Single},  // exactly halfway past the largest single
      {"single(3.402823567797336e38)", {1, 1}, {0x47EFFFFFE0000000ULL}, {},
       OperandClass::Single},  // just below halfway: the largest single
      {"int8([127.5 -128.5 NaN 2.5 -2.5])", {1, 5},
       words({127, -128, 0, 3, -3}), {}, OperandClass::Int8},
      {"int8(300-2.5i)", {1, 1}, words({127}), words({-3}), OperandClass::Int8},
      {"logical([2 0 -0.5 -0])", {1, 4}, words({1, 0, 1, 0}), {},
       OperandClass::Logical},
      {"logical(reshape(1:8, 2, 2, 2))", {2, 2, 2},
       words({1, 1, 1, 1, 1, 1, 1, 1}), {}, OperandClass::Logical},
  };
  return cases;
}

TEST(CliOperandLiteral, GoodLiteralsGiveShapeClassAndBits) {
  for (const GoodCase& c : goodCases()) {
    SCOPED_TRACE(c.text);
    OperandValue value;
    ParseFailure failure;
    ASSERT_TRUE(parseOperand(c.text, &value, &failure))
        << "column " << failure.column << ": " << failure.message;
    EXPECT_EQ(value.dims, c.dims);
    EXPECT_EQ(wordsOf(value.re), c.re);
    EXPECT_EQ(value.complex, !c.im.empty());
    EXPECT_EQ(wordsOf(value.im), c.im);
    EXPECT_EQ(value.valueClass, c.valueClass);
  }
}

// NaN has no single bit pattern to compare against: check each is a NaN
// and that a written minus sets the sign bit.
TEST(CliOperandLiteral, NaNSpellingsAndTheirSigns) {
  OperandValue value;
  ParseFailure failure;
  ASSERT_TRUE(parseOperand("[NaN nan -NaN 1+NaNi]", &value, &failure));
  ASSERT_EQ(value.re.size(), 4u);
  EXPECT_TRUE(std::isnan(value.re[0]) && std::isnan(value.re[1]) &&
              std::isnan(value.re[2]));
  EXPECT_FALSE(std::signbit(value.re[0]));
  EXPECT_TRUE(std::signbit(value.re[2]));
  EXPECT_TRUE(std::isnan(value.im[3]));
  EXPECT_EQ(bits(value.re[3]), kOne);
}

struct BadCase {
  const char* text;
  size_t column;
  const char* reason;  // a part of the message
};

TEST(CliOperandLiteral, BadLiteralsNameColumnAndReason) {
  static const BadCase cases[] = {
      {"", 1, "expected a number"},
      {"[1 2", 5, "missing ']' for the '[' at column 1"},
      {"[1 2; 3]", 7, "row 2 has 1 columns but row 1 has 2"},
      {"[1 foo]", 4, "unknown name 'foo'"},
      {"[1,,2]", 4, "unexpected ','"},
      {"[,1]", 2, "unexpected ','"},
      {"[1 [2]]", 4, "expected a number, found '['"},
      {"[1(2)]", 3, "unexpected '(' in a matrix"},
      {"1 2", 3, "unexpected '2' after the operand"},
      {"[1] [2]", 5, "after the operand"},
      {"1+2", 3, "expected an imaginary part"},
      {"2i+3i", 4, "expected a real part"},
      {"1e", 3, "the exponent has no digits"},
      {"1.2.3", 4, "unexpected '.' after a number"},
      {"2x", 2, "unexpected 'x' after a number"},
      {"1ii", 3, "unexpected 'i' after a number"},
      {".", 1, "a '.' needs digits"},
      {"-", 2, "expected a number, found end of the literal"},
      {"foo(1)", 1, "unknown function 'foo'"},
      {"int8(1, 2)", 1, "int8 takes one argument"},
      {"reshape(1:6", 12, "expected ',' or ')'"},
      {"reshape(1:6, 4, 2)", 1, "reshape cannot give 6 elements the shape 4x2"},
      {"reshape(1:6, 6)", 14, "at least two dimensions"},
      {"reshape(1:6, [], [])", 18, "only one dimension can be left as []"},
      {"reshape(1:6, 4, [])", 1, "cannot spread 6 elements"},
      {"reshape(1:6, 0, [])", 1, "cannot spread 6 elements"},
      {"reshape(zeros(0,3), 0, [])", 1, "cannot spread 0 elements"},
      {"reshape(1:6)", 1, "needs an array and its new dimensions"},
      {"zeros(-1)", 7, "whole number from 0"},
      {"zeros(2.5, 1)", 7, "whole number from 0"},
      {"zeros(3e9, 0)", 7, "whole number from 0"},
      {"zeros(2i)", 7, "a dimension must be real"},
      {"zeros([2;3])", 7, "row vector"},
      {"zeros(4096, 4096, 2)", 1, "too many elements"},
      {"zeros(2147483647, 2147483647, 2147483647, 8)", 1, "too many elements"},
      {"logical(NaN)", 9, "NaN cannot be logical"},
      {"logical(1i)", 9, "a complex value cannot be logical"},
      {"1:Inf", 1, "a range needs finite bounds"},
      {"1:1e9", 1, "the range has too many elements"},
      {"1i:3", 1, "a range needs real bounds"},
      {"1:2:3:4", 6, "a range has at most three parts"},
      // Bytes that would break a one-line message are named escaped.
      {"[1 \xc3\xa9]", 4, "expected a number, found '\\xc3'"},
      {"1\x01", 2, "unexpected '\\x01' after the operand"},
      {"[1\t2\rx]", 5, "unexpected '\\r' in a matrix"},
      // Bounds on what one literal can make the tool build.
      {"zeros(ones(1, 65))", 7, "an operand has at most 64 dimensions"},
      {"zeros(0:64)", 7, "at most 64 dimensions"},
      {"[1:16777216 1:16777216]", 2, "too many elements"},
      // Refused before they are built: 4096, then 16777216 ones, then more.
      {"reshape(ones(4096), 1:16777216)", 21,
       "the literal builds more than 33554432 elements in all"},
      {"reshape(ones(4096), ones(4096))", 21, "builds more than 33554432 elements"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.text);
    OperandValue value;
    ParseFailure failure;
    ASSERT_FALSE(parseOperand(c.text, &value, &failure));
    EXPECT_EQ(failure.column, c.column) << failure.message;
    EXPECT_NE(failure.message.find(c.reason), std::string::npos)
        << failure.message;
  }
}

// Calls nest at most 256 deep, so the recursion is bounded whatever the
// length of the literal; the failure names the first call too deep.
TEST(CliOperandLiteral, NestingIsBoundedAt256Levels) {
  const auto nested = [](const std::string& name, size_t levels) {
    std::string text;
    for (size_t k = 0; k < levels; ++k) text += name + "(";
    return text + "-0" + std::string(levels, ')');
  };
  OperandValue value;
  ParseFailure failure;
  ASSERT_TRUE(parseOperand(nested("double", 256), &value, &failure))
      << failure.message;
  EXPECT_EQ(wordsOf(value.re), std::vector<uint64_t>{kNegZero});
  for (size_t levels : {257, 26000}) {
    SCOPED_TRACE(levels);
    ASSERT_FALSE(parseOperand(nested("int8", levels), &value, &failure));
    EXPECT_EQ(failure.column, 256u * 5 + 1);
    EXPECT_NE(failure.message.find("nest deeper than 256 levels"), std::string::npos)
        << failure.message;
  }
}

TEST(CliOperandLiteral, SixtyFourDimensionsAreAllowed) {
  OperandValue value;
  ParseFailure failure;
  ASSERT_TRUE(parseOperand("zeros(ones(1, 64))", &value, &failure)) << failure.message;
  EXPECT_EQ(value.dims, std::vector<size_t>(64, 1));
  ASSERT_TRUE(parseOperand("reshape(ones(4096), 16777216, 1)", &value, &failure))
      << failure.message;
  EXPECT_EQ(value.re.size(), size_t{1} << 24);
}

}  // namespace
