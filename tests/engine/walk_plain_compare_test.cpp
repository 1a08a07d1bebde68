// Engine tests: every deliverable against the same deliverable built with
// the plain walk (KELO_WALK=plain), byte for byte, over the shapes of the
// strategy table, which reach every strategy, in all four complexity
// cases. Built where the plain deliverables are.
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
// vectorised loop may take the other one than a scalar loop.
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
        EXPECT_TRUE(answerBytes(walk) == answerBytes(plain));
        for (mxArray* output : walk.outputs) mxDestroyArray(output);
        for (mxArray* output : plain.outputs) mxDestroyArray(output);
      }
    }
  }
}

}  // namespace
