// Command-line tool tests: the printed text of results, and that printed
// numbers read back through the literal parser to the same bits.
#include <cstdio>
#include <random>

#include <gtest/gtest.h>

#include "number_text.h"
#include "operand_literal.h"
#include "result_printer.h"
#include "support/kelo_test_support.h"

namespace {

using kelotest::Arrays;
using kelotest::bits;

const double kInf = HUGE_VAL;
const double kNaN = std::nan("");

TEST(CliResultPrinter, RealMatrixAlignsColumnsAndSpellsSpecialValues) {
  Arrays arrays;
  const mxArray* c = arrays(
      kelotest::realArray({3, 2}, {-0.0, kInf, kNaN, 0.1, -kInf, 1e21}));
  EXPECT_EQ(kelocli::describeArray(c, ""),
            "C: 3x2 double\n"
            "     -0    0.1\n"
            "    Inf   -Inf\n"
            "    NaN  1e+21\n");
}

TEST(CliResultPrinter, ComplexValuesShowTheImaginarySignBit) {
  Arrays arrays;
  const mxArray* c = arrays(kelotest::complexArray(
      {1, 4}, {1, 2, -kInf, -0.0}, {-0.0, kNaN, -kInf, 0.0}));
  EXPECT_EQ(kelocli::describeArray(c, "from the host's builtin plus"),
            "C: 1x4 double complex (from the host's builtin plus)\n"
            "       1-0i     2+NaNi  -Inf-Infi      -0+0i\n");
}

TEST(CliResultPrinter, NdResultsPrintPagesInStorageOrder) {
  Arrays arrays;
  const mxArray* c =
      arrays(kelotest::realArray({2, 1, 2, 2}, {1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(kelocli::describeArray(c, ""),
            "C: 2x1x2x2 double\n"
            "(:,:,1,1)\n  1\n  2\n"
            "(:,:,2,1)\n  3\n  4\n"
            "(:,:,1,2)\n  5\n  6\n"
            "(:,:,2,2)\n  7\n  8\n");
}

TEST(CliResultPrinter, EmptyResultsShowOnlyTheirShape) {
  Arrays arrays;
  EXPECT_EQ(kelocli::describeArray(arrays(kelotest::realArray({0, 3}, {})), ""),
            "C: 0x3 double (empty)\n");
  EXPECT_EQ(
      kelocli::describeArray(arrays(kelotest::realArray({2, 0, 3}, {})), ""),
      "C: 2x0x3 double (empty)\n");
}

// Any byte a plug-in stored is printed, so a logical other than 0/1 shows.
TEST(CliResultPrinter, LogicalBytesPrintAsTheirValues) {
  Arrays arrays;
  const mwSize dims[2] = {2, 2};
  mxArray* c = arrays(mxCreateLogicalArray(2, dims));
  const mxLogical bytes[4] = {1, 0, 0, 2};
  std::memcpy(mxGetLogicals(c), bytes, sizeof bytes);
  EXPECT_EQ(kelocli::describeArray(c, ""),
            "C: 2x2 logical\n"
            "  1  0\n"
            "  0  2\n");
}

TEST(CliResultPrinter, OtherClassesPrintTheirOwnValues) {
  Arrays arrays;
  const mwSize dims[2] = {1, 2};
  mxArray* single = arrays(mxCreateNumericArray(2, dims, mxSINGLE_CLASS, mxREAL));
  const float singles[2] = {0.1f, -0.0f};
  std::memcpy(mxGetData(single), singles, sizeof singles);
  EXPECT_EQ(kelocli::describeArray(single, ""), "C: 1x2 single\n  0.1   -0\n");
  mxArray* int8 = arrays(mxCreateNumericArray(2, dims, mxINT8_CLASS, mxCOMPLEX));
  const int8_t re[2] = {-128, 5}, im[2] = {3, -1};
  std::memcpy(mxGetData(int8), re, sizeof re);
  std::memcpy(mxGetImagData(int8), im, sizeof im);
  EXPECT_EQ(kelocli::describeArray(int8, ""),
            "C: 1x2 int8 complex\n  -128+3i     5-1i\n");
}

// --bits: every double as its pattern, a complex element as RE,IM; NaN
// sign and payload show, which the default text does not keep.
TEST(CliResultPrinter, BitsShowEveryPatternNaNPayloadsIncluded) {
  Arrays arrays;
  const double negativeNaN = -kNaN;
  double payloadNaN;
  const uint64_t payload = 0x7FF4DEADBEEF0001ULL;
  std::memcpy(&payloadNaN, &payload, sizeof payloadNaN);
  kelocli::PrintOptions bits;
  bits.bits = true;
  const mxArray* real =
      arrays(kelotest::realArray({2, 2}, {-0.0, negativeNaN, payloadNaN, 5e-324}));
  EXPECT_EQ(kelocli::describeArray(real, ""),
            "C: 2x2 double\n"
            "      -0     NaN\n"
            "     NaN  5e-324\n");
  EXPECT_EQ(kelocli::describeArray(real, "", bits),
            "C: 2x2 double\n"
            "  0x8000000000000000  0x7ff4deadbeef0001\n"
            "  0xfff8000000000000  0x0000000000000001\n");
  const mxArray* complex =
      arrays(kelotest::complexArray({1, 2}, {1, kInf}, {-0.0, negativeNaN}));
  EXPECT_EQ(kelocli::describeArray(complex, "", bits),
            "C: 1x2 double complex\n"
            "  0x3ff0000000000000,0x8000000000000000"
            "  0x7ff0000000000000,0xfff8000000000000\n");
  const mwSize dims[2] = {1, 3};
  mxArray* logical = arrays(mxCreateLogicalArray(2, dims));
  const mxLogical bytes[3] = {1, 0, 1};
  std::memcpy(mxGetLogicals(logical), bytes, sizeof bytes);
  EXPECT_EQ(kelocli::describeArray(logical, "", bits),
            "C: 1x3 logical\n  1  0  1\n");
  mxArray* single = arrays(mxCreateNumericArray(2, dims, mxSINGLE_CLASS, mxREAL));
  const float singles[3] = {0.1f, -0.0f, 1.0f};
  std::memcpy(mxGetData(single), singles, sizeof singles);
  EXPECT_EQ(kelocli::describeArray(single, "", bits),
            "C: 1x3 single\n  0x3dcccccd  0x80000000  0x3f800000\n");
}

// --summary: the header, the count, and at most three elements at each end
// of the storage order, whatever the size.
TEST(CliResultPrinter, SummaryShowsSizeClassAndBothEnds) {
  Arrays arrays;
  kelocli::PrintOptions summary;
  summary.summary = true;
  std::vector<double> counting(24);
  for (size_t k = 0; k < counting.size(); ++k) counting[k] = static_cast<double>(k + 1);
  EXPECT_EQ(kelocli::describeArray(arrays(kelotest::realArray({2, 3, 4}, counting)),
                                   "note", summary),
            "C: 2x3x4 double (note)\n"
            "  24 elements, the first 3 and the last 3 in storage order:\n"
            "  C(1) = 1\n  C(2) = 2\n  C(3) = 3\n  ...\n"
            "  C(22) = 22\n  C(23) = 23\n  C(24) = 24\n");
  EXPECT_EQ(kelocli::describeArray(
                arrays(kelotest::complexArray({1, 2}, {1, -kNaN}, {2, -0.0})), "",
                summary),
            "C: 1x2 double complex\n"
            "  2 elements in storage order:\n"
            "  C(1) = 1+2i\n  C(2) = NaN-0i\n");
  summary.bits = true;
  EXPECT_EQ(kelocli::describeArray(arrays(kelotest::realArray({1, 1}, {-kNaN})), "",
                                   summary),
            "C: 1x1 double\n"
            "  1 element:\n"
            "  C(1) = 0xfff8000000000000\n");
  EXPECT_EQ(kelocli::describeArray(arrays(kelotest::realArray({0, 3}, {})), "",
                                   summary),
            "C: 0x3 double (empty)\n");
}

// Printing to a file goes out a block at a time and gives the same text as
// printing to a string; a page wider than a block is no exception.
TEST(CliResultPrinter, FileOutputMatchesTheStringText) {
  Arrays arrays;
  std::vector<double> values(3 * 40000);
  for (size_t k = 0; k < values.size(); ++k) values[k] = 0.1 * static_cast<double>(k);
  const mxArray* c = arrays(kelotest::realArray({3, 20000, 2}, values));
  const std::string expected = kelocli::describeArray(c, "note");
  ASSERT_GT(expected.size(), size_t{4} << 16);
  const char* path = "cli_result_printer_output.txt";
  std::FILE* file = std::fopen(path, "wb+");
  ASSERT_NE(file, nullptr);
  kelocli::TextSink sink;
  sink.file = file;
  kelocli::printArray(c, "note", kelocli::PrintOptions{}, &sink);
  EXPECT_TRUE(kelocli::finishText(&sink));
  EXPECT_TRUE(sink.text.empty());
  std::rewind(file);
  std::string written;
  char block[4096];
  for (size_t n; (n = std::fread(block, 1, sizeof block, file)) > 0;)
    written.append(block, n);
  std::fclose(file);
  std::remove(path);
  EXPECT_EQ(written, expected);
}

// A file that refuses writes: the sink fails, keeps nothing and stops.
TEST(CliResultPrinter, AFailedWriteIsReported) {
  Arrays arrays;
  const char* path = "cli_result_printer_readonly.txt";
  std::FILE* create = std::fopen(path, "wb");
  ASSERT_NE(create, nullptr);
  std::fclose(create);
  std::FILE* readOnly = std::fopen(path, "rb");
  ASSERT_NE(readOnly, nullptr);
  const mxArray* small = arrays(kelotest::realArray({1, 2}, {1, 2}));
  const mxArray* large = arrays(kelotest::realArray({1, 100000},
                                                    std::vector<double>(100000, 0.5)));
  for (const mxArray* c : {small, large}) {
    kelocli::TextSink sink;
    sink.file = readOnly;
    kelocli::printArray(c, "", kelocli::PrintOptions{}, &sink);
    EXPECT_FALSE(kelocli::finishText(&sink));
    EXPECT_TRUE(sink.failed);
    EXPECT_TRUE(sink.text.empty());
    std::clearerr(readOnly);
  }
  std::fclose(readOnly);
  std::remove(path);
}

double parsedBack(const std::string& text, double* imag) {
  kelocli::OperandValue value;
  kelocli::ParseFailure failure;
  EXPECT_TRUE(kelocli::parseOperand(text, &value, &failure))
      << text << ": " << failure.message;
  if (value.re.size() != 1) return kNaN;
  if (imag) *imag = value.complex ? value.im[0] : kNaN;
  return value.re[0];
}

// Printed doubles read back to the same bits, over random bit patterns
// (subnormals and both ends of the range included) and the edge values.
TEST(CliNumberText, PrintedNumbersReadBackToTheSameBits) {
  std::mt19937_64 random(20261221);
  std::vector<double> values = {0.0, -0.0, kInf, -kInf, 5e-324, -5e-324,
                                2.2250738585072009e-308, 1.7976931348623157e308,
                                0.1, 1.0 / 3.0, 1e21, 1e-7, 123456789012345680.0};
  for (int k = 0; k < 20000; ++k) {
    uint64_t word = random();
    double value;
    std::memcpy(&value, &word, sizeof value);
    if (!std::isnan(value)) values.push_back(value);
  }
  for (size_t k = 0; k < values.size(); ++k) {
    const double re = values[k];
    const double im = values[(k * 7 + 3) % values.size()];
    const std::string realText = kelocli::doubleText(re);
    ASSERT_EQ(bits(parsedBack(realText, nullptr)), bits(re)) << realText;
    double imBack = 0;
    const std::string complexText = kelocli::complexText(re, im);
    const double reBack = parsedBack(complexText, &imBack);
    ASSERT_EQ(bits(reBack), bits(re)) << complexText;
    ASSERT_EQ(bits(imBack), bits(im)) << complexText;
  }
}

}  // namespace
