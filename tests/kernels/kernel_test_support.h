// Kernel tests: one operator call through the expansion route of a real
// deliverable, its answer read back as plain values, and the row runners.
#ifndef KELO_KERNEL_TEST_SUPPORT_H
#define KELO_KERNEL_TEST_SUPPORT_H

#include <cinttypes>
#include <cstdio>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/element_types.h"
#include "support/kelo_test_support.h"

namespace kelotest {

using kelo::ComplexityCase;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kMinSubnormal = 0x1p-1074;
constexpr double kMinNormal = 0x1p-1022;
constexpr double kMaxDouble = std::numeric_limits<double>::max();
inline const double kNaN = std::numeric_limits<double>::quiet_NaN();

constexpr uint64_t kQuietNaNBits = 0x7FF8000000000000ULL;

inline bool isQuietNaN(double value) {
  return (bits(value) & kQuietNaNBits) == kQuietNaNBits;
}

// NaNs in the tables. kNaN as an expected value stands for a NaN that an
// operation produces (0/0, inf-inf) or one of two NaNs that meet: IEEE 754
// fixes only that a NaN comes out there, so any quiet NaN passes. A NaN
// that enters an element's formula alone keeps its payload and changes
// sign only by negation, so rows let it enter with a payload and expect
// its exact bits. The host's poison is a signalling NaN and stays
// distinct: an unwritten element never passes for a NaN result.
inline const double kPayloadNaN = fromBits(0x7FF800000000BEEFULL);
inline const double kNegPayloadNaN = fromBits(0xFFF800000000BEEFULL);

inline bool matchesReference(double got, double want, bool anyNaN) {
  return anyNaN ? isQuietNaN(got) && isQuietNaN(want) : bits(got) == bits(want);
}

inline bool matchesExpected(double got, double want) {
  return matchesReference(got, want, bits(want) == kQuietNaNBits);
}

inline std::string describe(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%a (0x%016" PRIX64 ")", value, bits(value));
  return text;
}

inline const char* caseName(ComplexityCase cc) {
  switch (cc) {
    case ComplexityCase::RealReal: return "RealReal";
    case ComplexityCase::RealComplex: return "RealComplex";
    case ComplexityCase::ComplexReal: return "ComplexReal";
    case ComplexityCase::ComplexComplex: return "ComplexComplex";
  }
  return "?";
}

inline bool isComparison(const std::string& op) {
  return op == "eq" || op == "ne" || op == "gt" || op == "ge" || op == "lt" ||
         op == "le";
}

// An operand as the test builds it; im is used only when complex.
struct Operand {
  Dims dims;
  std::vector<double> re;
  std::vector<double> im;
  bool complex = false;
};

inline size_t elementCountOf(const Dims& dims) {
  size_t count = 1;
  for (mwSize extent : dims) count *= static_cast<size_t>(extent);
  return count;
}

// An operand of the given shape holding one value everywhere.
inline Operand filledOperand(const Dims& dims, bool complex, double re,
                             double im) {
  const size_t count = elementCountOf(dims);
  return {dims, std::vector<double>(count, re),
          std::vector<double>(complex ? count : 0, im), complex};
}

// What a deliverable handed back, copied out of the host before the
// arrays are destroyed, and what the call left allocated.
struct Answer {
  bool ok = false;
  std::string message;
  bool tookBuiltin = false;
  bool present = false;
  mxClassID classId = mxUNKNOWN_CLASS;
  bool complex = false;
  Dims dims;
  std::vector<double> re, im;
  std::vector<unsigned char> bytes;
  size_t arraysReclaimed = 0;  // left behind in the call for the host
  size_t liveArraysAfter = 0;  // once the test dropped inputs and outputs
  size_t liveBlocksAfter = 0;
  std::vector<kelohost::HostEvent> log;
};

inline Answer callOperator(const std::string& op, const Operand& a,
                           const Operand& b) {
  Answer answer;
  {
    Arrays arrays;
    const mxArray* A = arrays(a.complex ? complexArray(a.dims, a.re, a.im)
                                        : realArray(a.dims, a.re));
    const mxArray* B = arrays(b.complex ? complexArray(b.dims, b.re, b.im)
                                        : realArray(b.dims, b.re));
    Call call(op, {A, B});
    answer.ok = call.result.ok;
    answer.message = call.result.message;
    answer.arraysReclaimed = call.result.arraysReclaimed;
    answer.log = kelohost::hostLog();
    for (const kelohost::HostEvent& event : answer.log)
      if (event.kind == kelohost::EventKind::CallBuiltin)
        answer.tookBuiltin = true;
    if (const mxArray* C = call.output()) {
      answer.present = true;
      answer.classId = mxGetClassID(C);
      answer.complex = mxIsComplex(C);
      answer.dims = dimsOf(C);
      if (answer.classId == mxLOGICAL_CLASS) {
        answer.bytes = logicalBytes(C);
      } else {
        answer.re = realPlane(C);
        answer.im = imagPlane(C);
      }
    }
  }
  answer.liveArraysAfter = kelohost::liveArrayCount();
  answer.liveBlocksAfter = kelohost::liveBlockCount();
  return answer;
}

// A successful call on the expansion route that left nothing behind.
inline void expectCleanExpansion(const Answer& answer) {
  EXPECT_TRUE(answer.ok) << answer.message;
  EXPECT_FALSE(answer.tookBuiltin) << "the call took the fallback route";
  EXPECT_TRUE(answer.present) << "no answer in the first output slot";
  EXPECT_EQ(answer.arraysReclaimed, 0u) << "arrays left for the host";
  EXPECT_EQ(answer.liveArraysAfter, 0u) << "arrays still live";
  EXPECT_EQ(answer.liveBlocksAfter, 0u) << "mxMalloc blocks still live";
}

// Shapes that pad one element pair into an expanding call, so that every
// element of C combines the same pair. Together they run the walk with A
// moving and B held, A held and B moving, and both moving along dim 0.
struct PairLayout {
  Dims dimsA, dimsB, dimsC;
};

inline const std::vector<PairLayout>& pairLayouts() {
  static const std::vector<PairLayout> layouts = {
      {{9, 1}, {1, 2}, {9, 2}},
      {{1, 2}, {9, 1}, {9, 2}},
      {{9, 2}, {9, 1}, {9, 2}},
  };
  return layouts;
}

// One element pair and the arithmetic result it must give. A real
// operand's im and, in RealReal, imC are not used.
struct ArithmeticRow {
  const char* rule;
  ComplexityCase cc;
  double reA, imA, reB, imB;
  double reC, imC;
};

inline void expectArithmeticRow(const std::string& op,
                                const ArithmeticRow& row) {
  const bool complexA = kelo::isComplexA(row.cc);
  const bool complexB = kelo::isComplexB(row.cc);
  // Only two complex operands collapse, and only when Im C is zero.
  const bool complexC = row.cc != ComplexityCase::RealReal &&
                        !(row.cc == ComplexityCase::ComplexComplex &&
                          row.imC == 0.0);
  for (const PairLayout& layout : pairLayouts()) {
    SCOPED_TRACE(op + " " + caseName(row.cc) + ": " + row.rule);
    const Answer answer = callOperator(
        op, filledOperand(layout.dimsA, complexA, row.reA, row.imA),
        filledOperand(layout.dimsB, complexB, row.reB, row.imB));
    expectCleanExpansion(answer);
    EXPECT_EQ(answer.classId, mxDOUBLE_CLASS);
    EXPECT_EQ(answer.dims, layout.dimsC);
    ASSERT_EQ(answer.complex, complexC);
    ASSERT_EQ(answer.re.size(), elementCountOf(layout.dimsC));
    // The first differing element of each plane tells the story.
    const std::pair<const std::vector<double>*, double> planes[] = {
        {&answer.re, row.reC}, {&answer.im, complexC ? row.imC : 0.0}};
    for (const auto& [plane, want] : planes) {
      for (size_t k = 0; k < plane->size(); ++k) {
        if (!matchesExpected((*plane)[k], want)) {
          ADD_FAILURE() << (plane == &answer.re ? "Re" : "Im") << " C[" << k
                        << "] = " << describe((*plane)[k]) << ", expected "
                        << describe(want);
          break;
        }
      }
    }
  }
}

// A pair and what each of the six relational operators must give for it.
struct ComparisonRow {
  const char* rule;
  ComplexityCase cc;
  double reA, imA, reB, imB;
  unsigned char eq, ne, gt, ge, lt, le;
};

inline void expectComparisonRow(const ComparisonRow& row) {
  const std::pair<const char*, unsigned char> expected[] = {
      {"eq", row.eq}, {"ne", row.ne}, {"gt", row.gt},
      {"ge", row.ge}, {"lt", row.lt}, {"le", row.le}};
  for (const auto& [op, byte] : expected) {
    for (const PairLayout& layout : pairLayouts()) {
      SCOPED_TRACE(std::string(op) + " " + caseName(row.cc) + ": " + row.rule);
      const Answer answer = callOperator(
          op,
          filledOperand(layout.dimsA, kelo::isComplexA(row.cc), row.reA,
                        row.imA),
          filledOperand(layout.dimsB, kelo::isComplexB(row.cc), row.reB,
                        row.imB));
      expectCleanExpansion(answer);
      EXPECT_EQ(answer.classId, mxLOGICAL_CLASS);
      EXPECT_FALSE(answer.complex);
      EXPECT_EQ(answer.dims, layout.dimsC);
      EXPECT_EQ(answer.bytes, std::vector<unsigned char>(
                                  elementCountOf(layout.dimsC), byte));
    }
  }
}

}  // namespace kelotest

#endif
