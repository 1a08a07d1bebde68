// Gateway tests: the expansion route of every deliverable. The output's
// class, complexity and shape per case, the order of the host calls, and
// the plan's errors, which leave no output behind.
#include <vector>

#include <gtest/gtest.h>

#include "gateway/gateway_test_support.h"

namespace {

using kelohost::EventKind;
using kelohost::HostEvent;
using kelotest::Access;
using kelotest::accessesOf;
using kelotest::allOperators;
using kelotest::Arrays;
using kelotest::bits;
using kelotest::Call;
using kelotest::countOf;
using kelotest::Dims;
using kelotest::eventsOf;
using kelotest::NothingLeftAllocated;

bool isComparison(const std::string& op) {
  return op == "eq" || op == "ne" || op == "gt" || op == "ge" || op == "lt" ||
         op == "le";
}

// An operand whose element i is i + 1, with an imaginary plane of `im`
// everywhere when complex.
mxArray* operand(const Dims& dims, bool complex, double im) {
  size_t count = 1;
  for (mwSize extent : dims) count *= static_cast<size_t>(extent);
  std::vector<double> re(count), imag(count, im);
  for (size_t i = 0; i < count; ++i) re[i] = static_cast<double>(i + 1);
  return complex ? kelotest::complexArray(dims, re, imag)
                 : kelotest::realArray(dims, re);
}

struct ShapeRow {
  Dims a, b, c;
};

const ShapeRow kShapes[] = {
    {{3, 1}, {1, 4}, {3, 4}},
    {{2, 3}, {2, 3, 4}, {2, 3, 4}},
    {{1, 3}, {1, 1, 2}, {1, 3, 2}},
    {{4, 1, 2}, {4, 3}, {4, 3, 2}},
    {{0, 3}, {1, 3}, {0, 3}},
};

// Complexity of A and B, and the imaginary parts they carry: where both
// are complex, parts that make an imaginary result (1 and 2) or none (0).
struct CaseRow {
  bool complexA, complexB;
  double imA, imB;
  const char* name;
};

const CaseRow kCases[] = {
    {false, false, 0.0, 0.0, "RealReal"},
    {false, true, 0.0, 0.0, "RealComplex, zero imaginary parts"},
    {true, false, 0.0, 0.0, "ComplexReal, zero imaginary parts"},
    {false, true, 0.0, 2.0, "RealComplex"},
    {true, false, 1.0, 0.0, "ComplexReal"},
    {true, true, 1.0, 2.0, "ComplexComplex, imaginary result"},
    {true, true, 0.0, 0.0, "ComplexComplex, imaginary parts all zero"},
};

// Arithmetic: real for RealReal, complex for the mixed cases whatever the
// values, and for ComplexComplex real exactly when every imaginary part
// of C is zero (an empty C included). Comparisons: always logical.
bool expectComplexOutput(const CaseRow& row, const Dims& c) {
  if (!row.complexA && !row.complexB) return false;
  if (row.complexA != row.complexB) return true;
  size_t count = 1;
  for (mwSize extent : c) count *= static_cast<size_t>(extent);
  return count != 0 && row.imA != 0.0;
}

constexpr uint64_t kPoison = 0x7FF4DEADBEEF0001ULL;

// Every element of the output was written: no poison left, logical bytes
// 0 or 1.
void expectEveryElementWritten(const mxArray* C) {
  if (mxGetClassID(C) == mxLOGICAL_CLASS) {
    for (unsigned char byte : kelotest::logicalBytes(C)) ASSERT_LE(byte, 1);
    return;
  }
  for (double value : kelotest::realPlane(C)) ASSERT_NE(bits(value), kPoison);
  for (double value : kelotest::imagPlane(C)) ASSERT_NE(bits(value), kPoison);
}

TEST(ExpansionRoute, OutputClassComplexityAndShapePerCase) {
  NothingLeftAllocated nothingLeft;
  for (const ShapeRow& shape : kShapes) {
    for (const CaseRow& row : kCases) {
      Arrays arrays;
      const mxArray* A = arrays(operand(shape.a, row.complexA, row.imA));
      const mxArray* B = arrays(operand(shape.b, row.complexB, row.imB));
      for (const std::string& op : allOperators()) {
        SCOPED_TRACE("kelo_" + op + " " + kelotest::shapeText(shape.a) +
                     " with " + kelotest::shapeText(shape.b) + ", " +
                     row.name);
        Call call(op, {A, B});
        ASSERT_TRUE(call.result.ok) << call.result.message;
        const mxArray* C = call.output();
        ASSERT_NE(C, nullptr);
        EXPECT_EQ(countOf(EventKind::CallBuiltin), 0u);
        EXPECT_EQ(kelotest::dimsOf(C), shape.c);
        if (isComparison(op)) {
          EXPECT_EQ(mxGetClassID(C), mxLOGICAL_CLASS);
          EXPECT_FALSE(mxIsComplex(C));
        } else {
          EXPECT_EQ(mxGetClassID(C), mxDOUBLE_CLASS);
          EXPECT_EQ(mxIsComplex(C), expectComplexOutput(row, shape.c));
        }
        expectEveryElementWritten(C);
        // The plan's tables are left to the host; a collapsed complex
        // result was destroyed by the gateway itself.
        kelotest::expectReclaimed(call.result, 9, 0);
      }
    }
  }
}

// The host calls of the expansion route, in order: the route's queries,
// the plan's nine tables, complexity of A then B, C created and stored in
// the slot before its planes are fetched, then C's, A's and B's planes.
std::vector<Access> expansionQueries(const mxArray* A, const mxArray* B) {
  return {{"mxGetNumberOfDimensions", A},
          {"mxGetNumberOfDimensions", B},
          {"mxGetDimensions", A},
          {"mxGetDimensions", B},
          {"mxGetClassID", B},
          // Only on the way to the expansion route: A must be a full
          // double array and B full too, or the host's operator serves.
          {"mxGetClassID", A},
          {"mxIsSparse", A},
          {"mxIsSparse", B},
          {"mxIsComplex", A},
          {"mxIsComplex", B}};
}

TEST(ExpansionRoute, HostCallsInOrder) {
  NothingLeftAllocated nothingLeft;
  for (const CaseRow& row : kCases) {
    Arrays arrays;
    const mxArray* A = arrays(operand({3, 1}, row.complexA, row.imA));
    const mxArray* B = arrays(operand({1, 4}, row.complexB, row.imB));
    for (const std::string& op : allOperators()) {
      SCOPED_TRACE("kelo_" + op + ", " + row.name);
      Call call(op, {A, B});
      ASSERT_TRUE(call.result.ok) << call.result.message;
      EXPECT_EQ(accessesOf(EventKind::QueryArray), expansionQueries(A, B));

      const std::vector<HostEvent>& log = kelohost::hostLog();
      size_t i = 0;
      for (; i < log.size() && log[i].kind == EventKind::QueryArray; ++i) {}
      for (int table = 0; table < 8; ++table, ++i)
        ASSERT_EQ(log.at(i).kind, EventKind::Malloc) << "table " << table;
      ASSERT_EQ(log.at(i++).kind, EventKind::Malloc);
      ASSERT_EQ(log.at(i).kind, EventKind::QueryArray) << "complexity of A";
      ASSERT_EQ(log.at(i + 2).kind, EventKind::CreateArray);
      const void* C = log[i + 2].handle;
      i += 3;

      const bool logical = isComparison(op);
      const bool complexC = !logical && (row.complexA || row.complexB);
      std::vector<Access> planes;
      planes.emplace_back(logical ? "mxGetLogicals" : "mxGetPr", C);
      if (complexC) planes.emplace_back("mxGetPi", C);
      planes.emplace_back("mxGetPr", A);
      if (row.complexA) planes.emplace_back("mxGetPi", A);
      planes.emplace_back("mxGetPr", B);
      if (row.complexB) planes.emplace_back("mxGetPi", B);
      std::vector<Access> fetched;
      for (; i < log.size() && log[i].kind == EventKind::GetPlane; ++i) {
        fetched.emplace_back(log[i].name, log[i].handle);
        EXPECT_EQ(log[i].slot0, C) << "C is in the slot before any fetch";
      }
      EXPECT_EQ(fetched, planes);
      // The walk asks nothing of the host; only the collapse may follow.
      const bool collapses = !logical && row.complexA && row.complexB &&
                             row.imA == 0.0;
      if (collapses) {
        ASSERT_EQ(log.size(), i + 3);
        EXPECT_EQ(log[i].kind, EventKind::CreateArray);
        EXPECT_EQ(log[i + 2].kind, EventKind::DestroyArray);
        EXPECT_EQ(log[i + 2].handle, C);
        EXPECT_EQ(call.output(), log[i].handle);
      } else {
        EXPECT_EQ(log.size(), i);
        EXPECT_EQ(call.output(), C);
      }
      EXPECT_EQ(countOf(EventKind::Free), 0u);
    }
  }
}

// The plan's refusals through the gateway: tables freed in the order
// obtained, then the message; no complexity query, no output, the slot
// untouched.
void expectRefusedBeforeAnyOutput(const Call& call, const char* message) {
  EXPECT_FALSE(call.result.ok);
  EXPECT_EQ(call.result.message, message);
  std::vector<const void*> obtained, freed;
  for (const HostEvent& event : eventsOf(EventKind::Malloc))
    obtained.push_back(event.handle);
  for (const HostEvent& event : eventsOf(EventKind::Free))
    freed.push_back(event.handle);
  EXPECT_EQ(obtained.size(), 9u);
  EXPECT_EQ(freed, obtained);
  const std::vector<HostEvent>& log = kelohost::hostLog();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back().kind, EventKind::Error);
  EXPECT_EQ(log.back().slot0, nullptr);
  EXPECT_EQ(countOf(EventKind::CreateArray), 0u);
  EXPECT_EQ(countOf(EventKind::CallBuiltin), 0u);
  for (const Access& query : accessesOf(EventKind::QueryArray))
    EXPECT_NE(query.first, "mxIsComplex");
  kelotest::expectReclaimed(call.result, 0, 0);
}

TEST(ExpansionRoute, IncompatibleShapesRefusedBeforeAnyOutput) {
  NothingLeftAllocated nothingLeft;
  const struct {
    Dims a, b;
  } cases[] = {{{3, 4}, {3, 5}}, {{2, 3}, {3, 2}}, {{3, 4, 2}, {3, 4, 5}},
               {{0, 3}, {2, 3}}, {{2, 3}, {0, 3}}};
  for (const auto& shapes : cases) {
    Arrays arrays;
    const mxArray* A = arrays(operand(shapes.a, true, 1.0));
    const mxArray* B = arrays(operand(shapes.b, false, 0.0));
    for (const std::string& op : allOperators()) {
      SCOPED_TRACE("kelo_" + op + " " + kelotest::shapeText(shapes.a) +
                   " with " + kelotest::shapeText(shapes.b));
      Call call(op, {A, B});
      expectRefusedBeforeAnyOutput(call, "Array dimensions are not appropriate.");
    }
  }
}

// Operands the host can hold whose expanded result it cannot: with a
// signed 32-bit dimension type, 65536 by 32768 elements is one past the
// largest count. An unsigned 64-bit host cannot hold such operands; the
// engine tests cover its limit.
TEST(ExpansionRoute, ResultTooLargeForTheDimensionTypeIsRefused) {
  if (sizeof(mwSize) != 4) GTEST_SKIP() << "operands would not fit in memory";
  NothingLeftAllocated nothingLeft;
  Arrays arrays;
  const mxArray* A = arrays(operand({65536, 1}, false, 0.0));
  const mxArray* B = arrays(operand({1, 32768}, false, 0.0));
  for (const std::string& op : allOperators()) {
    SCOPED_TRACE("kelo_" + op);
    Call call(op, {A, B});
    expectRefusedBeforeAnyOutput(call, "Result has too many elements.");
  }
}

}  // namespace
