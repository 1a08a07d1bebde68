// Direct route tests of and, or and xor, compiled in: the masks of every
// class against value != 0 in every vector lane, the NaN test on every
// boundary of the bits, the expansion of a mask against a naive index loop
// on every kind of level, a call that steps aside for a NaN leaving
// nothing behind in the call (no block, no array), and the call form the
// direct routes share.
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gateway/direct_call_form.h"
#include "gateway/direct_logical.h"
#include "support/kelo_test_support.h"

namespace {

using kelo::MaskByte;
using kelotest::Dims;
using kelotest::fromBits;

float singleOf(uint32_t bits) {
  float x;
  std::memcpy(&x, &bits, sizeof x);
  return x;
}

// Each value at every position of planes of 1 to 40 elements, among
// others that are zero, so that every lane and the scalar tail meet it.
TEST(DirectLogicalMasks, EachDoubleInEveryLaneIsItsNonZeroNessOrANaN) {
  const struct {
    uint64_t bits;
    bool nonZero, nan;
  } values[] = {
      {0x0000000000000000u, false, false}, {0x8000000000000000u, false, false},
      {0x0000000000000001u, true, false},  {0x8000000000000001u, true, false},
      {0x0000000100000000u, true, false},  {0x3ff0000000000000u, true, false},
      {0x7fefffffffffffffu, true, false},  {0x7ff0000000000000u, true, false},
      {0xfff0000000000000u, true, false},  {0x7ff0000000000001u, true, true},
      {0xfff0000000000001u, true, true},   {0x7ff0000100000000u, true, true},
      {0x7ff8000000000000u, true, true},   {0xfff8000000000000u, true, true},
      {0x7fffffffffffffffu, true, true},   {0xffffffffffffffffu, true, true},
      {0x7ff00000ffffffffu, true, true},   {0x7fefffff00000000u, true, false},
  };
  for (const auto& value : values) {
    for (size_t n = 1; n <= 40; ++n) {
      for (size_t at = 0; at < n; ++at) {
        SCOPED_TRACE(std::to_string(value.bits) + " at " + std::to_string(at) + " of " +
                     std::to_string(n));
        std::vector<double> plane(n, -0.0);
        plane[at] = fromBits(value.bits);
        std::vector<MaskByte> mask(n, 7);
        const bool nan = kelo::maskOfDoubles(plane.data(), n, mask.data());
        ASSERT_EQ(nan, value.nan);
        if (value.nan) continue;
        for (size_t i = 0; i < n; ++i)
          ASSERT_EQ(mask[i], i == at && value.nonZero ? 1 : 0) << "element " << i;
      }
    }
  }
}

TEST(DirectLogicalMasks, EachSingleInEveryLaneIsItsNonZeroNessOrANaN) {
  const struct {
    uint32_t bits;
    bool nonZero, nan;
  } values[] = {
      {0x00000000u, false, false}, {0x80000000u, false, false}, {0x00000001u, true, false},
      {0x80000001u, true, false},  {0x7f7fffffu, true, false},  {0x7f800000u, true, false},
      {0xff800000u, true, false},  {0x7f800001u, true, true},   {0xff800001u, true, true},
      {0x7fc00000u, true, true},   {0xffffffffu, true, true},   {0x3f800000u, true, false},
  };
  for (const auto& value : values) {
    for (size_t n = 1; n <= 40; ++n) {
      for (size_t at = 0; at < n; ++at) {
        SCOPED_TRACE(std::to_string(value.bits) + " at " + std::to_string(at) + " of " +
                     std::to_string(n));
        std::vector<float> plane(n, 0.0f);
        plane[at] = singleOf(value.bits);
        std::vector<MaskByte> mask(n, 7);
        const bool nan = kelo::maskOfSingles(plane.data(), n, mask.data());
        ASSERT_EQ(nan, value.nan);
        if (value.nan) continue;
        for (size_t i = 0; i < n; ++i)
          ASSERT_EQ(mask[i], i == at && value.nonZero ? 1 : 0) << "element " << i;
      }
    }
  }
}

// The integer classes, logical and char, through maskOperand as the route
// reads them: each bit alone, and the class's ends, at every position.
template <typename Word>
void expectWordMasks(mxClassID classId) {
  std::vector<Word> values = {0, 1, std::numeric_limits<Word>::max(),
                              std::numeric_limits<Word>::min()};
  for (size_t bit = 0; bit < 8 * sizeof(Word); ++bit) {
    Word w;
    const uint64_t one = uint64_t{1} << bit;
    std::memcpy(&w, &one, sizeof w);  // the low bytes on this layout
    values.push_back(w);
  }
  for (Word value : values) {
    for (size_t n : {size_t{1}, size_t{7}, size_t{16}, size_t{33}}) {
      for (size_t at = 0; at < n; ++at) {
        SCOPED_TRACE(std::to_string(static_cast<long long>(classId)) + ": " +
                     std::to_string(static_cast<unsigned long long>(value)) + " at " +
                     std::to_string(at) + " of " + std::to_string(n));
        const kelohost::CallResult call = kelotest::inHostCall([&] {
          const mwSize dims[2] = {static_cast<mwSize>(n), 1};
          mxArray* x = classId == mxCHAR_CLASS ? mxCreateCharArray(2, dims)
                       : classId == mxLOGICAL_CLASS
                           ? mxCreateLogicalArray(2, dims)
                           : mxCreateNumericArray(2, dims, classId, mxREAL);
          Word* const words = static_cast<Word*>(mxGetData(x));
          for (size_t i = 0; i < n; ++i) words[i] = 0;
          words[at] = value;
          std::vector<MaskByte> mask(n, 7);
          EXPECT_FALSE(kelo::maskOperand(x, n, mask.data()));
          for (size_t i = 0; i < n; ++i)
            EXPECT_EQ(mask[i], i == at && value != 0 ? 1 : 0) << "element " << i;
          mxDestroyArray(x);
        });
        ASSERT_TRUE(call.ok) << call.message;
      }
    }
  }
}

TEST(DirectLogicalMasks, EveryIntegerLogicalAndCharWordIsItsNonZeroNess) {
  expectWordMasks<int8_t>(mxINT8_CLASS);
  expectWordMasks<uint8_t>(mxUINT8_CLASS);
  expectWordMasks<int16_t>(mxINT16_CLASS);
  expectWordMasks<uint16_t>(mxUINT16_CLASS);
  expectWordMasks<int32_t>(mxINT32_CLASS);
  expectWordMasks<uint32_t>(mxUINT32_CLASS);
  expectWordMasks<int64_t>(mxINT64_CLASS);
  expectWordMasks<uint64_t>(mxUINT64_CLASS);
  expectWordMasks<mxLogical>(mxLOGICAL_CLASS);
  expectWordMasks<mxChar>(mxCHAR_CLASS);
}

// ---- The expansion of a mask.

size_t elementsOf(const Dims& dims) {
  size_t count = 1;
  for (mwSize extent : dims) count *= static_cast<size_t>(extent);
  return count;
}

// C's extents for X against a C shape, X's extent 1 where it is held.
std::vector<MaskByte> naiveExpansion(const std::vector<MaskByte>& x, const Dims& dimsX,
                                     const Dims& dimsC) {
  std::vector<MaskByte> out(elementsOf(dimsC));
  for (size_t c = 0; c < out.size(); ++c) {
    size_t rest = c, position = 0, stride = 1;
    for (size_t d = 0; d < dimsC.size(); ++d) {
      const size_t index = rest % dimsC[d];
      rest /= dimsC[d];
      const size_t extent = d < dimsX.size() ? dimsX[d] : 1;
      if (extent != 1) position += index * stride;
      stride *= extent;
    }
    out[c] = x[position];
  }
  return out;
}

void expectExpansion(const Dims& dimsX, const Dims& dimsC, std::mt19937& random) {
  SCOPED_TRACE(kelotest::shapeText(dimsX) + " in " + kelotest::shapeText(dimsC));
  std::vector<MaskByte> x(elementsOf(dimsX));
  for (MaskByte& b : x) b = static_cast<MaskByte>(random() & 1);
  const kelo::MaskLevels levels =
      kelo::maskLevelsOf(static_cast<mwSize>(dimsC.size()), dimsC.data(),
                         static_cast<mwSize>(dimsX.size()), dimsX.data());
  // Guard bytes after C: the expansion writes C's elements and no more.
  std::vector<MaskByte> out(elementsOf(dimsC) + 16, 9);
  kelo::expandMask(levels, x.data(), out.data());
  const std::vector<MaskByte> expected = naiveExpansion(x, dimsX, dimsC);
  for (size_t c = 0; c < expected.size(); ++c) ASSERT_EQ(out[c], expected[c]) << "at " << c;
  for (size_t c = expected.size(); c < out.size(); ++c) ASSERT_EQ(out[c], 9) << "past C";
}

// Every kind of level: a held value repeated each run length the loops
// unroll and longer, runs repeated along held levels by doubling (an
// extent that is no power of 2 too), moving runs under moving runs of
// other dimensions, alternations deep and shallow, dimensions of extent 1
// anywhere, and a single element.
TEST(DirectLogicalExpansion, EveryKindOfLevelIsTheNaiveIndexLoops) {
  std::mt19937 random(20270101);
  const struct {
    Dims x, c;
  } shapes[] = {
      {{1, 1}, {1, 1, 1}},       {{2, 1}, {2, 7}},          {{1, 7}, {2, 7}},
      {{1, 5}, {3, 5}},          {{1, 5}, {4, 5}},          {{1, 5}, {5, 5}},
      {{1, 5}, {6, 5}},          {{1, 5}, {7, 5}},          {{1, 5}, {8, 5}},
      {{1, 5}, {9, 5}},          {{1, 5}, {17, 5}},         {{3, 1}, {3, 1000}},
      {{2, 1}, {2, 100000}},     {{1, 300}, {3, 300}},      {{2, 1, 4, 1, 6, 1}, {2, 3, 4, 5, 6, 7}},
      {{1, 3, 1, 5, 1, 7}, {2, 3, 4, 5, 6, 7}},            {{1, 1, 3}, {2, 2, 3}},
      {{4, 1, 1, 5}, {4, 1, 3, 5}}, {{1, 2, 3}, {4, 2, 3}}, {{2, 3, 1}, {2, 3, 9}},
      {{1, 1, 1, 2}, {3, 1, 2, 2}}, {{5, 1, 1}, {5, 2, 3}},  {{1, 1}, {3, 4}},
  };
  for (const auto& shape : shapes) expectExpansion(shape.x, shape.c, random);
  // Random shapes of up to six dimensions, each operand's extent the
  // result's or 1.
  for (int trial = 0; trial < 400; ++trial) {
    const size_t dimCount = 1 + random() % 6;
    Dims c(dimCount), x(dimCount);
    for (size_t d = 0; d < dimCount; ++d) {
      c[d] = 1 + random() % 5;
      x[d] = random() % 2 ? c[d] : 1;
    }
    expectExpansion(x, c, random);
  }
}

// ---- A call that steps aside.

struct Released {
  bool answered = false;
  size_t blocksBefore = 0, blocksAfter = 0, arraysBefore = 0, arraysAfter = 0;
};

// The route on two double operands inside one call, with a NaN at `at`
// of the operand named by nanInA where plantNaN: the live blocks and
// arrays of the host around the route, and whether it answered.
Released runRoute(const Dims& dimsA, const Dims& dimsB, bool plantNaN, bool nanInA,
                  size_t at) {
  Released released;
  const kelohost::CallResult call = kelotest::inHostCall([&] {
    mxArray* a = mxCreateNumericArray(static_cast<mwSize>(dimsA.size()), dimsA.data(),
                                      mxDOUBLE_CLASS, mxREAL);
    mxArray* b = mxCreateNumericArray(static_cast<mwSize>(dimsB.size()), dimsB.data(),
                                      mxDOUBLE_CLASS, mxREAL);
    for (mxArray* x : {a, b})
      for (size_t i = 0; i < mxGetNumberOfElements(x); ++i) mxGetPr(x)[i] = 0.0;
    if (plantNaN) mxGetPr(nanInA ? a : b)[at] = std::numeric_limits<double>::quiet_NaN();
    const mxArray* inputs[2] = {a, b};
    mxArray* outputs[1] = {nullptr};
    released.blocksBefore = kelohost::liveBlockCount();
    released.arraysBefore = kelohost::liveArrayCount();
    released.answered =
        kelo::answeredDirectly<kelo::LogicalFunction::Xor>(1, outputs, 2, inputs);
    released.blocksAfter = kelohost::liveBlockCount();
    released.arraysAfter = kelohost::liveArrayCount();
    EXPECT_EQ(outputs[0] != nullptr, released.answered);
    if (outputs[0] != nullptr) mxDestroyArray(outputs[0]);
    mxDestroyArray(a);
    mxDestroyArray(b);
  });
  EXPECT_TRUE(call.ok) << call.message;
  return released;
}

// The NaN in the operand of C's shape (found after C is created), in one
// smaller than C (found before), with masks and C on the stack's blocks
// or the host's, on either side. Without the NaN the same call is
// answered, leaving C alone and every mask block freed.
TEST(DirectLogicalRoute, ANaNLeavesNoBlockAndNoArrayBehind) {
  const struct {
    Dims a, b;
    bool nanInA;
    size_t at;
    const char* label;
  } cases[] = {
      {{3000, 2}, {1, 2}, true, 4500, "in A of C's shape"},
      {{1, 2}, {3000, 2}, false, 5999, "in B of C's shape, which goes first"},
      {{3000, 1}, {1, 4}, true, 2999, "in A smaller than C, C beyond the stack's blocks"},
      {{1, 9000}, {3, 1}, true, 10, "in A's mask beyond the stack's blocks"},
      {{3, 1}, {1, 9000}, false, 8999, "in B's mask beyond the stack's blocks"},
      {{4, 1}, {1, 3}, false, 2, "small, all on the stack"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.label);
    const Released refused = runRoute(row.a, row.b, true, row.nanInA, row.at);
    EXPECT_FALSE(refused.answered);
    EXPECT_EQ(refused.blocksAfter, refused.blocksBefore);
    EXPECT_EQ(refused.arraysAfter, refused.arraysBefore);
    const Released answered = runRoute(row.a, row.b, false, row.nanInA, row.at);
    EXPECT_TRUE(answered.answered);
    EXPECT_EQ(answered.blocksAfter, answered.blocksBefore) << "every mask block freed";
    EXPECT_EQ(answered.arraysAfter, answered.arraysBefore + 1) << "C alone";
  }
}

// ---- The call form both direct routes ask (gateway/direct_call_form.h).

// Each form against the two predicates, inside a call; the host's log
// shows no dimension asked before both complexities, for a complex
// operand on either side (Octave leaks the dimensions read first).
TEST(DirectCallForm, OnlyTwoFullRealOperandsThatExpandPass) {
  const kelohost::CallResult call = kelotest::inHostCall([&] {
    const mwSize column[2] = {3, 1}, row[2] = {1, 4}, other[2] = {1, 5},
                 matrix[2] = {3, 4}, one[2] = {1, 1};
    mxArray* a = mxCreateNumericArray(2, column, mxDOUBLE_CLASS, mxREAL);
    mxArray* b = mxCreateNumericArray(2, row, mxINT8_CLASS, mxREAL);
    mxArray* c = mxCreateNumericArray(2, column, mxDOUBLE_CLASS, mxCOMPLEX);
    mxArray* s = mxCreateNumericArray(2, row, mxDOUBLE_CLASS, mxREAL);
    kelohost::setSparse(s, true);
    mxArray* wrongRow = mxCreateNumericArray(2, other, mxDOUBLE_CLASS, mxREAL);
    mxArray* full = mxCreateNumericArray(2, matrix, mxDOUBLE_CLASS, mxREAL);
    mxArray* scalar = mxCreateNumericArray(2, one, mxDOUBLE_CLASS, mxREAL);
    mxArray* sameShape = mxCreateNumericArray(2, column, mxSINGLE_CLASS, mxREAL);
    const struct {
      const mxArray* a;
      const mxArray* b;
      int nlhs, nrhs;
      bool form, shapes;
      const char* label;
    } rows[] = {
        {a, b, 1, 2, true, true, "column with row"},
        {a, b, 0, 2, true, true, "no output asked"},
        {a, b, 2, 2, false, true, "two outputs"},
        {a, b, 1, 3, false, true, "three inputs"},
        {a, b, 1, 1, false, true, "one input"},
        {c, b, 1, 2, false, true, "complex A"},
        {b, c, 1, 2, false, true, "complex B"},
        {s, a, 1, 2, false, true, "sparse A"},
        {a, s, 1, 2, false, true, "sparse B"},
        {b, wrongRow, 1, 2, true, false, "incompatible"},
        {a, full, 1, 2, true, true, "column with its matrix"},
        {scalar, full, 1, 2, true, false, "a 1-by-1 operand"},
        {a, sameShape, 1, 2, true, false, "equal shapes"},
    };
    for (const auto& r : rows) {
      SCOPED_TRACE(r.label);
      const mxArray* inputs[3] = {r.a, r.b, r.b};
      kelohost::clearHostLog();
      const bool form = kelo::twoFullRealOperands(r.nlhs, r.nrhs, inputs);
      EXPECT_EQ(form, r.form);
      for (const kelohost::HostEvent& event : kelohost::hostLog())
        EXPECT_EQ(event.name.find("Dimensions"), std::string::npos) << event.name;
      if (!form) continue;
      kelo::OperandShapes shapes;
      EXPECT_EQ(kelo::expandingShapes(r.a, r.b, &shapes), r.shapes);
      EXPECT_EQ(shapes.dimsA, mxGetDimensions(r.a));
      EXPECT_EQ(shapes.dimCountB, mxGetNumberOfDimensions(r.b));
    }
    for (mxArray* x : {a, b, c, s, wrongRow, full, scalar, sameShape}) mxDestroyArray(x);
  });
  ASSERT_TRUE(call.ok) << call.message;
}

}  // namespace
