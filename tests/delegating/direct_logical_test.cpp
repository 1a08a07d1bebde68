// Delegating route tests: the direct route of kelo_and, kelo_or and
// kelo_xor in the stand-in host. Every class pair that expands is the
// direct route's answer, seen to run (no builtin in the host log, nothing
// left for the host to reclaim), and equal to the host's builtin on the
// pair expanded by a naive index loop; every other call form is the
// delegating route's.
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gateway/gateway_test_support.h"

namespace {

using kelotest::Arrays;
using kelotest::Call;
using kelotest::Dims;
using kelotest::fromBits;
using kelotest::NothingLeftAllocated;
using kelohost::EventKind;

const char* const kFunctions[] = {"and", "or", "xor"};

// One class's elements, as stored: each row holds zero and values whose
// zero-ness a careless conversion loses (integer range ends, denormals,
// -0, char codes).
struct ClassValues {
  mxClassID classId;
  size_t elementSize;
  std::vector<unsigned char> bytes;
  size_t count() const { return bytes.size() / elementSize; }
};

template <typename T>
ClassValues valuesOf(mxClassID classId, std::vector<T> values) {
  ClassValues row{classId, sizeof(T), std::vector<unsigned char>(values.size() * sizeof(T))};
  std::memcpy(row.bytes.data(), values.data(), row.bytes.size());
  return row;
}

std::vector<ClassValues> classTable() {
  using L = std::numeric_limits<int64_t>;
  const double denormal = std::numeric_limits<double>::denorm_min();
  const float denormalSingle = std::numeric_limits<float>::denorm_min();
  const double inf = std::numeric_limits<double>::infinity();
  return {
      valuesOf<double>(mxDOUBLE_CLASS, {0.0, -0.0, denormal, -inf, 2.5, -denormal}),
      valuesOf<float>(mxSINGLE_CLASS, {-0.0f, denormalSingle, 0.0f, static_cast<float>(inf),
                                       -denormalSingle, 1e38f}),
      valuesOf<int8_t>(mxINT8_CLASS, {0, -128, 127, 0, -1, 1}),
      valuesOf<uint8_t>(mxUINT8_CLASS, {255, 0, 1, 0, 128, 2}),
      valuesOf<int16_t>(mxINT16_CLASS, {-32768, 0, 32767, 1, 0, -1}),
      valuesOf<uint16_t>(mxUINT16_CLASS, {0, 65535, 0, 1, 256, 0}),
      valuesOf<int32_t>(mxINT32_CLASS, {0, -2147483647 - 1, 2147483647, 0, 1, -1}),
      valuesOf<uint32_t>(mxUINT32_CLASS, {4294967295u, 0, 1, 65536, 0, 3}),
      valuesOf<int64_t>(mxINT64_CLASS, {L::min(), 0, L::max(), -1, 0, 1}),
      valuesOf<uint64_t>(mxUINT64_CLASS, {0, std::numeric_limits<uint64_t>::max(), 1, 0,
                                          uint64_t{1} << 63, 0}),
      valuesOf<mxLogical>(mxLOGICAL_CLASS, {1, 0, 0, 1, 1, 0}),
      valuesOf<mxChar>(mxCHAR_CLASS, {'a', 0, ' ', 0, '0', 1}),
  };
}

mxArray* createOfClass(const Dims& dims, mxClassID classId) {
  if (classId == mxCHAR_CLASS)
    return mxCreateCharArray(static_cast<mwSize>(dims.size()), dims.data());
  return kelotest::arrayOfClass(dims, classId);
}

// An array of the row's class and the given shape, element i its value
// i mod count (offset: the value element 0 takes).
mxArray* arrayOf(const ClassValues& row, const Dims& dims, size_t offset) {
  mxArray* x = createOfClass(dims, row.classId);
  auto* data = static_cast<unsigned char*>(mxGetData(x));
  for (size_t i = 0; i < mxGetNumberOfElements(x); ++i)
    std::memcpy(data + i * row.elementSize,
                row.bytes.data() + ((i + offset) % row.count()) * row.elementSize,
                row.elementSize);
  return x;
}

// x written out in shape dimsC: element c of the copy is x at the index
// of c with x's extent-1 dimensions held at 0. A naive index loop.
mxArray* expandedTo(const mxArray* x, const Dims& dimsC) {
  mxArray* copy = createOfClass(dimsC, mxGetClassID(x));
  const size_t size = mxGetElementSize(x);
  const mwSize dimCountX = mxGetNumberOfDimensions(x);
  const mwSize* dimsX = mxGetDimensions(x);
  const auto* from = static_cast<const unsigned char*>(mxGetData(x));
  auto* to = static_cast<unsigned char*>(mxGetData(copy));
  for (size_t c = 0; c < mxGetNumberOfElements(copy); ++c) {
    size_t rest = c, position = 0, stride = 1;
    for (size_t d = 0; d < dimsC.size(); ++d) {
      const size_t index = rest % dimsC[d];
      rest /= dimsC[d];
      const size_t extent = d < static_cast<size_t>(dimCountX) ? dimsX[d] : 1;
      if (extent != 1) position += index * stride;
      stride *= extent;
    }
    std::memcpy(to + c * size, from + position * size, size);
  }
  return copy;
}

Dims resultDims(const mxArray* a, const mxArray* b) {
  const mwSize countA = mxGetNumberOfDimensions(a);
  const mwSize countB = mxGetNumberOfDimensions(b);
  Dims dims(countA > countB ? countA : countB);
  for (size_t d = 0; d < dims.size(); ++d) {
    const mwSize x = d < static_cast<size_t>(countA) ? mxGetDimensions(a)[d] : 1;
    const mwSize y = d < static_cast<size_t>(countB) ? mxGetDimensions(b)[d] : 1;
    dims[d] = x == 1 ? y : x;
  }
  return dims;
}

Dims dimsOf(const mxArray* x) {
  return Dims(mxGetDimensions(x), mxGetDimensions(x) + mxGetNumberOfDimensions(x));
}

// The call answered by the direct route: no builtin asked, nothing left
// for the host to reclaim (every mask block freed), and the host's builtin
// on the expanded pair giving the same class, shape and bytes.
void expectDirectAnswersAsHost(const char* function, const mxArray* a, const mxArray* b) {
  Arrays arrays;
  Call direct(function, {a, b});
  ASSERT_TRUE(direct.result.ok) << direct.result.message;
  EXPECT_EQ(kelotest::countOf(EventKind::CallBuiltin), 0u) << "the call was delegated";
  kelotest::expectReclaimed(direct.result, 0, 0);
  const Dims dimsC = resultDims(a, b);
  const mxArray* a2 = arrays(expandedTo(a, dimsC));
  const mxArray* b2 = arrays(expandedTo(b, dimsC));
  Call host(function, {a2, b2});
  ASSERT_TRUE(host.result.ok) << host.result.message;
  ASSERT_EQ(kelotest::countOf(EventKind::CallBuiltin), 1u) << "the host's builtin answers";
  ASSERT_EQ(mxGetClassID(direct.output()), mxLOGICAL_CLASS);
  EXPECT_EQ(dimsOf(direct.output()), dimsOf(host.output()));
  EXPECT_EQ(kelotest::logicalBytes(direct.output()), kelotest::logicalBytes(host.output()));
}

// A double with a single, two different integer classes: pairs that a
// host may convert across before it looks at zero-ness (Octave does), so
// they are left to the host, whose builtin answers as on the expanded pair.
bool convertsAcross(mxClassID x, mxClassID y) {
  const auto integer = [](mxClassID c) {
    return c != mxDOUBLE_CLASS && c != mxSINGLE_CLASS && c != mxLOGICAL_CLASS &&
           c != mxCHAR_CLASS;
  };
  return (x == mxDOUBLE_CLASS && y == mxSINGLE_CLASS) ||
         (x == mxSINGLE_CLASS && y == mxDOUBLE_CLASS) || (x != y && integer(x) && integer(y));
}

void expectDelegatedAnswersAsHost(const char* function, const mxArray* a, const mxArray* b) {
  Arrays arrays;
  Call delegated(function, {a, b});
  ASSERT_TRUE(delegated.result.ok) << delegated.result.message;
  EXPECT_EQ(kelotest::countOf(EventKind::CallBuiltin), 1u) << "the call was answered directly";
  const Dims dimsC = resultDims(a, b);
  Call host(function, {arrays(expandedTo(a, dimsC)), arrays(expandedTo(b, dimsC))});
  ASSERT_TRUE(host.result.ok) << host.result.message;
  EXPECT_EQ(kelotest::logicalBytes(delegated.output()), kelotest::logicalBytes(host.output()));
}

// Every plain class on each side, mixed pairs included: a 6-by-1 column
// against a 1-by-5 row, so that each value of A meets each value of B.
TEST(DirectLogical, EveryClassPairIsTheDirectAnswerAndTheHosts) {
  NothingLeftAllocated nothingLeft;
  const std::vector<ClassValues> table = classTable();
  for (const char* function : kFunctions) {
    for (const ClassValues& rowA : table) {
      for (const ClassValues& rowB : table) {
        SCOPED_TRACE(std::string(function) + ": " + std::to_string(rowA.classId) + " with " +
                     std::to_string(rowB.classId));
        Arrays arrays;
        const mxArray* a = arrays(arrayOf(rowA, {6, 1}, 0));
        const mxArray* b = arrays(arrayOf(rowB, {1, 5}, 1));
        if (convertsAcross(rowA.classId, rowB.classId)) {
          expectDelegatedAnswersAsHost(function, a, b);
        } else {
          expectDirectAnswersAsHost(function, a, b);
        }
      }
    }
  }
}

// Shapes of every kind of expansion the masks take (an operand of C's
// shape on either side, both, held values repeated a few or many times,
// runs repeated along held dimensions, deep alternations, masks and C
// past the blocks on the stack), and an empty C: the route reads nothing,
// and the host's builtin gives the same empty logical.
TEST(DirectLogical, ShapesOfEveryKindAreTheHosts) {
  NothingLeftAllocated nothingLeft;
  const std::vector<ClassValues> table = classTable();
  const struct {
    Dims a, b;
    const char* label;
  } shapes[] = {
      {{2, 1, 3}, {1, 4}, "N-d against a row"},
      {{1, 7}, {3, 1}, "row against column"},
      {{4, 5}, {1, 5}, "matrix against a row"},
      {{4, 1, 2}, {4, 6, 2}, "column sheets against their matrix"},
      {{40, 1}, {1, 33}, "long runs"},
      {{1, 5}, {3, 5}, "B of C's shape, A not"},
      {{2, 10000}, {2, 1}, "a run of 2 repeated along a long row"},
      {{3, 1}, {1, 5000}, "each value of B repeated 3 times"},
      {{1, 700}, {9, 1}, "each value of A repeated 9 times"},
      {{2, 3, 4, 5, 6, 7}, {2, 1, 4, 1, 6, 1}, "six alternating dimensions"},
      {{1, 3, 1, 5, 1, 7}, {2, 1, 4, 1, 6, 1}, "neither of C's shape, each alternating"},
      {{120, 1, 90}, {1, 110}, "masks and C beyond the stack's blocks"},
      {{0, 1}, {1, 3}, "empty C"},
      {{2, 0}, {2, 1}, "empty C, empty A"},
  };
  for (const char* function : kFunctions) {
    for (const auto& shape : shapes) {
      // double with int64, int64 with double, char with single
      for (const auto& classes : {std::make_pair(0, 8), std::make_pair(8, 0),
                                  std::make_pair(11, 1)}) {
        SCOPED_TRACE(std::string(function) + ": " + shape.label);
        Arrays arrays;
        const mxArray* a = arrays(arrayOf(table[classes.first], shape.a, 0));
        const mxArray* b = arrays(arrayOf(table[classes.second], shape.b, 2));
        expectDirectAnswersAsHost(function, a, b);
      }
    }
  }
}

// The NaN check reads bits: every NaN (either sign, quiet or signalling,
// any payload, in the low word alone or the high word) sends the call to
// the host; the values next to them (the infinities, the largest finite)
// are answered directly.
TEST(DirectLogical, EveryNaNAndNoOtherValueGoesToTheHost) {
  NothingLeftAllocated nothingLeft;
  const struct {
    uint64_t bits;
    bool nan;
  } values[] = {
      {0x7ff8000000000000u, true},  {0xfff8000000000000u, true},
      {0x7ff0000000000001u, true},  {0xfff0000000000001u, true},
      {0x7fffffffffffffffu, true},  {0xffffffffffffffffu, true},
      {0x7ff0000100000000u, true},  {0x7ff0000080000000u, true},
      {0x7ff0000000000000u, false}, {0xfff0000000000000u, false},
      {0x7fefffffffffffffu, false}, {0x8000000000000000u, false},
  };
  for (const char* function : kFunctions) {
    for (const auto& value : values) {
      SCOPED_TRACE(std::string(function) + ": " + std::to_string(value.bits));
      Arrays arrays;
      // The value in the middle of a column longer than one chunk.
      std::vector<double> column(1500, 0.0);
      column[1100] = fromBits(value.bits);
      const mxArray* a = arrays(kelotest::realArray({1500, 1}, column));
      const mxArray* b = arrays(kelotest::realArray({1, 2}, {1, 0}));
      Call call(function, {a, b});
      EXPECT_EQ(kelotest::countOf(EventKind::CallBuiltin), value.nan ? 1u : 0u);
      EXPECT_EQ(call.result.ok, !value.nan) << call.result.message;
    }
  }
}

// The calls the direct route leaves alone: each reaches the host's builtin, whose
// answer or error stands (a NaN: the host's own message). The NaN sits
// anywhere in an operand: in the first element, past the first chunks of
// the check, or last.
TEST(DirectLogical, OtherCallFormsAreDelegated) {
  NothingLeftAllocated nothingLeft;
  for (const char* function : kFunctions) {
    SCOPED_TRACE(function);
    Arrays arrays;
    const std::string nanMessage =
        std::string("builtin ") + function + ": NaN's cannot be converted to logicals.";
    for (size_t at : {size_t{0}, size_t{2500}, size_t{2999}}) {
      std::vector<double> column(3000, 1.0);
      column[at] = std::numeric_limits<double>::quiet_NaN();
      const mxArray* a = arrays(kelotest::realArray({3000, 1}, column));
      const mxArray* row = arrays(kelotest::realArray({1, 2}, {0, 1}));
      for (const auto& pair : {std::make_pair(a, row), std::make_pair(row, a)}) {
        Call call(function, {pair.first, pair.second});
        EXPECT_FALSE(call.result.ok);
        EXPECT_EQ(call.result.message, nanMessage) << "NaN at " << at;
        EXPECT_EQ(kelotest::countOf(EventKind::CallBuiltin), 1u);
      }
    }
    mxArray* singleNaN = arrays(mxCreateNumericArray(2, Dims{3, 1}.data(), mxSINGLE_CLASS, mxREAL));
    static_cast<float*>(mxGetData(singleNaN))[2] = std::numeric_limits<float>::quiet_NaN();
    const mxArray* row = arrays(kelotest::realArray({1, 2}, {0, 1}));
    // int8 with single: a pair the direct route takes but for the NaN.
    const mxArray* int8Row = arrays(kelotest::arrayOfClass({1, 2}, mxINT8_CLASS));
    {
      Call call(function, {int8Row, singleNaN});
      EXPECT_EQ(call.result.message, nanMessage) << "single NaN";
      EXPECT_EQ(kelotest::countOf(EventKind::CallBuiltin), 1u);
      // What the direct route obtained is released before it steps
      // aside: direct_logical_route_test.cpp counts it, in the call.
    }

    const mxArray* column = arrays(kelotest::realArray({2, 1}, {1, 0}));
    const mxArray* complexColumn = arrays(kelotest::complexArray({2, 1}, {1, 0}, {0, 1}));
    mxArray* sparseColumn = arrays(kelotest::realArray({2, 1}, {1, 0}));
    kelohost::setSparse(sparseColumn, true);
    const mxArray* sameShape = arrays(kelotest::realArray({1, 2}, {1, 1}));
    const mxArray* scalar = arrays(kelotest::realArray({1, 1}, {1}));
    const struct {
      std::vector<const mxArray*> inputs;
      int nlhs;
      const char* label;
    } forms[] = {
        {{complexColumn, row}, 1, "complex A"},
        {{column, complexColumn}, 1, "complex B"},
        {{sparseColumn, row}, 1, "sparse A"},
        {{row, sparseColumn}, 1, "sparse B"},
        {{column, row, row}, 1, "three inputs"},
        {{column, row}, 2, "two outputs"},
        {{row, sameShape}, 1, "equal shapes"},
        {{scalar, column}, 1, "a 1-by-1 operand"},
    };
    for (const auto& form : forms) {
      Call call(function, form.inputs, form.nlhs);
      EXPECT_GE(kelotest::countOf(EventKind::CallBuiltin), 1u) << form.label;
    }
    // Incompatible shapes: the delegating route's error, no builtin.
    const mxArray* three = arrays(kelotest::realArray({1, 3}, {1, 0, 1}));
    Call incompatible(function, {row, three});
    EXPECT_EQ(incompatible.result.message, "Array dimensions are not appropriate.");
    EXPECT_EQ(kelotest::countOf(EventKind::CallBuiltin), 0u);
  }
}

}  // namespace
