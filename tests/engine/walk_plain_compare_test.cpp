// Engine tests: every deliverable against the same deliverable built with
// the plain walk (KELO_WALK=plain), bit for bit, over the shapes of the
// strategy table, which reach every strategy, in all four complexity
// cases (any NaN for any NaN: see kDefaultNaN). Built where the plain
// deliverables are.
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/strategy_shapes.h"
#include "support/kelo_test_support.h"

namespace {

using kelotest::Dims;

// One NaN only, x86's default NaN (sign bit set), the one inf - inf makes:
// where two NaNs meet, IEEE 754 leaves open which comes out, and a
// vectorised loop may take the other one than a scalar loop. A formula that
// negates a NaN before it meets another (Im C = ((-Im A) * Re B) / D of
// ldivide) still meets one of each sign, so sameAnswer takes any NaN for
// any NaN; every other value must match to the bit.
const double kDefaultNaN = -std::numeric_limits<double>::quiet_NaN();

std::vector<double> randomPlane(std::mt19937& random, size_t count) {
  static const double values[] = {0.0, -0.0, 1.0, -1.0, 3.0, 0.5, 1e308, 1e-308,
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(),
                                  kDefaultNaN, 5e-324};
  std::vector<double> plane(count);
  for (double& value : plane) value = values[random() % std::size(values)];
  return plane;
}

size_t elementsOf(const Dims& dims) {
  size_t count = 1;
  for (mwSize extent : dims) count *= static_cast<size_t>(extent);
  return count;
}

const kelohost::Plugin& plainDeliverable(const std::string& op) {
  static std::map<std::string, kelohost::Plugin> loaded;
  auto found = loaded.find(op);
  if (found == loaded.end()) {
    kelohost::Plugin plugin;
    std::string error;
    const std::string path = std::string(KELO_PLAIN_DELIVERABLE_DIR) + "/kelo_" + op +
                             kelohost::deliverableSuffix();
    if (!kelohost::loadPlugin(path, &plugin, &error))
      ADD_FAILURE() << "cannot load the plain kelo_" << op << ": " << error;
    found = loaded.emplace(op, plugin).first;
  }
  return found->second;
}

// C's class, shape and planes as bytes.
std::string answerBytes(const kelohost::CallResult& result) {
  if (!result.ok) return "error: " + result.message;
  const mxArray* C = result.outputs.empty() ? nullptr : result.outputs[0];
  if (C == nullptr) return "no output";
  std::string text = std::to_string(mxGetClassID(C)) + " " +
                     kelotest::shapeText(kelotest::dimsOf(C)) + " ";
  const size_t count = mxGetNumberOfElements(C);
  if (mxIsLogical(C)) {
    text.append(reinterpret_cast<const char*>(mxGetLogicals(C)), count);
    return text;
  }
  text.append(reinterpret_cast<const char*>(mxGetPr(C)), count * sizeof(double));
  if (mxIsComplex(C))
    text.append(reinterpret_cast<const char*>(mxGetPi(C)), count * sizeof(double));
  return text;
}

bool sameValues(const double* x, const double* y, size_t count) {
  for (size_t k = 0; k < count; ++k)
    if (std::memcmp(&x[k], &y[k], sizeof(double)) != 0 &&
        !(std::isnan(x[k]) && std::isnan(y[k])))
      return false;
  return true;
}

// The same class, shape and logical bytes; the same doubles, any NaN for
// any NaN.
bool sameAnswer(const kelohost::CallResult& x, const kelohost::CallResult& y) {
  if (answerBytes(x) == answerBytes(y)) return true;
  if (!x.ok || !y.ok || x.outputs.empty() || y.outputs.empty()) return false;
  const mxArray* X = x.outputs[0];
  const mxArray* Y = y.outputs[0];
  const size_t count = mxGetNumberOfElements(X);
  if (mxIsLogical(X) || mxGetClassID(X) != mxGetClassID(Y) ||
      kelotest::dimsOf(X) != kelotest::dimsOf(Y) || mxIsComplex(X) != mxIsComplex(Y))
    return false;
  return sameValues(mxGetPr(X), mxGetPr(Y), count) &&
         (!mxIsComplex(X) || sameValues(mxGetPi(X), mxGetPi(Y), count));
}

TEST(PlainWalkBuild, EveryDeliverableWritesWhatThePlainWalkWrites) {
  std::mt19937 random(20261226);
  for (const kelotest::StrategyCase& row : kelotest::kStrategyCases) {
    for (const std::string& op : kelotest::allOperators()) {
      for (int complexity = 0; complexity < 4; ++complexity) {
        SCOPED_TRACE(op + " " + kelotest::shapeText(row.a) + " with " +
                     kelotest::shapeText(row.b) + ", complexity " +
                     std::to_string(complexity) + ": " + row.why);
        const bool complexA = complexity & 1;
        const bool complexB = complexity & 2;
        kelotest::Arrays arrays;
        const size_t countA = elementsOf(row.a);
        const size_t countB = elementsOf(row.b);
        const std::vector<double> reA = randomPlane(random, countA);
        const std::vector<double> imA = randomPlane(random, countA);
        const std::vector<double> reB = randomPlane(random, countB);
        const std::vector<double> imB = randomPlane(random, countB);
        const mxArray* inputs[] = {
            arrays(complexA ? kelotest::complexArray(row.a, reA, imA)
                            : kelotest::realArray(row.a, reA)),
            arrays(complexB ? kelotest::complexArray(row.b, reB, imB)
                            : kelotest::realArray(row.b, reB))};
        kelohost::CallResult walk =
            kelohost::callPlugin(kelotest::deliverable(op), 1, 2, inputs);
        kelohost::CallResult plain = kelohost::callPlugin(plainDeliverable(op), 1, 2, inputs);
        EXPECT_TRUE(sameAnswer(walk, plain));
        for (mxArray* output : walk.outputs) mxDestroyArray(output);
        for (mxArray* output : plain.outputs) mxDestroyArray(output);
      }
    }
  }
}

}  // namespace
