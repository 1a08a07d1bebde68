// Direct route tests, compiled in with the test records on: the direct
// route of max runs for each class it takes, and for doubles the walk runs
// the strategy that each shape must get (those of real plus, whose traits
// max shares), so that no call falls back unnoticed.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/strategy_shapes.h"
#include "gateway/direct_extremum.h"

namespace {

using kelotest::Dims;
using kelotest::StrategyCase;

size_t elementsOf(const Dims& dims) {
  size_t count = 1;
  for (mwSize extent : dims) count *= static_cast<size_t>(extent);
  return count;
}

mxArray* arrayOf(const Dims& dims, mxClassID classId, unsigned seed) {
  mxArray* x = mxCreateNumericArray(static_cast<mwSize>(dims.size()), dims.data(),
                                    classId, mxREAL);
  auto* bytes = static_cast<unsigned char*>(mxGetData(x));
  const size_t total = elementsOf(dims) * mxGetElementSize(x);
  for (size_t i = 0; i < total; ++i) bytes[i] = static_cast<unsigned char>(seed + 13 * i);
  return x;
}

struct Ran {
  bool answered = false;
  int kernel = -1;
  int strategy = -1;
};

// The host prefers A on ties and on two NaNs, as Octave does: the rule
// under which doubles take the walk (the rules are read at the first call
// of the process).
Ran runMax(const Dims& dimsA, const Dims& dimsB, mxClassID classId) {
  Ran ran;
  kelohost::setExtremumRule({true, kelohost::ZeroPairAnswer::First,
                             kelohost::NanPairAnswer::First});
  const kelohost::CallResult call = kelotest::inHostCall([&] {
    kelo::directExtremumRan = -1;
    kelo::walkStrategyRan = -1;
    const mxArray* inputs[2] = {arrayOf(dimsA, classId, 3), arrayOf(dimsB, classId, 7)};
    mxArray* outputs[1] = {nullptr};
    ran.answered = kelo::runDirectExtremum<kelo::Extremum::Max>(1, outputs, 2, inputs);
    ran.kernel = kelo::directExtremumRan;
    ran.strategy = kelo::walkStrategyRan;
  });
  EXPECT_TRUE(call.ok) << call.message;
  return ran;
}

TEST(DirectExtremumWalk, EveryShapeRunsTheStrategyItMustGet) {
  int checked = 0;
  for (const StrategyCase& row : kelotest::kStrategyCases) {
    if (row.traits != kelotest::Traits::RealPlus) continue;
    SCOPED_TRACE(row.why);
    const Ran ran = runMax(row.a, row.b, mxDOUBLE_CLASS);
    ASSERT_TRUE(ran.answered);
    EXPECT_EQ(ran.kernel, static_cast<int>(mxDOUBLE_CLASS));
    EXPECT_EQ(ran.strategy, static_cast<int>(row.strategy))
        << "ran " << kelo::walkStrategyName(static_cast<kelo::WalkStrategy>(ran.strategy));
    ++checked;
  }
  EXPECT_GT(checked, 10);
}

TEST(DirectExtremumWalk, EveryOtherClassRunsItsKernelWithoutTheWalk) {
  const mxClassID classes[] = {mxSINGLE_CLASS, mxINT8_CLASS,  mxUINT8_CLASS,
                               mxINT16_CLASS,  mxUINT16_CLASS, mxINT32_CLASS,
                               mxUINT32_CLASS, mxINT64_CLASS, mxUINT64_CLASS};
  for (mxClassID classId : classes) {
    SCOPED_TRACE(static_cast<int>(classId));
    const Ran ran = runMax({3, 1, 2}, {1, 4}, classId);
    ASSERT_TRUE(ran.answered);
    EXPECT_EQ(ran.kernel, static_cast<int>(classId));
    EXPECT_EQ(ran.strategy, -1);
  }
}

}  // namespace
