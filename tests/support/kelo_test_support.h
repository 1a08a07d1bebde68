// Test support: load the real deliverables into the stand-in host, build
// operands, call, and read results back as plain vectors and bit patterns.
#ifndef KELO_TEST_SUPPORT_H
#define KELO_TEST_SUPPORT_H

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kelo_host.h"

namespace kelotest {

using Dims = std::vector<mwSize>;

// KELO_TEST_DELIVERABLES, where set, runs a suite against another set of
// the same deliverables (the walk's baseline or portable copies).
inline std::string deliverablePath(const std::string& op) {
  const char* other = std::getenv("KELO_TEST_DELIVERABLES");
  const std::string dir = other != nullptr && *other != '\0' ? other : KELO_DELIVERABLE_DIR;
  return dir + "/kelo_" + op + kelohost::deliverableSuffix();
}

// The deliverable for an operator name ("plus", ... "le"), loaded once.
inline const kelohost::Plugin& deliverable(const std::string& op) {
  static std::map<std::string, kelohost::Plugin> loaded;
  auto found = loaded.find(op);
  if (found == loaded.end()) {
    kelohost::Plugin plugin;
    std::string error;
    if (!kelohost::loadPlugin(deliverablePath(op), &plugin, &error))
      ADD_FAILURE() << "cannot load kelo_" << op << ": " << error;
    found = loaded.emplace(op, plugin).first;
  }
  return found->second;
}

inline uint64_t bits(double value) {
  uint64_t word;
  std::memcpy(&word, &value, sizeof word);
  return word;
}

inline double fromBits(uint64_t word) {
  double value;
  std::memcpy(&value, &word, sizeof value);
  return value;
}

inline mxArray* realArray(const Dims& dims, const std::vector<double>& re) {
  return kelohost::makeDoubleArray(dims, re);
}

inline mxArray* complexArray(const Dims& dims, const std::vector<double>& re,
                             const std::vector<double>& im) {
  return kelohost::makeDoubleArray(dims, re, &im);
}

inline Dims dimsOf(const mxArray* array) {
  const mwSize* dims = mxGetDimensions(array);
  return Dims(dims, dims + mxGetNumberOfDimensions(array));
}

inline std::vector<double> realPlane(const mxArray* array) {
  const double* re = mxGetPr(array);
  return std::vector<double>(re, re + mxGetNumberOfElements(array));
}

inline std::vector<double> imagPlane(const mxArray* array) {
  const double* im = mxGetPi(array);
  if (im == nullptr) return {};
  return std::vector<double>(im, im + mxGetNumberOfElements(array));
}

inline std::vector<unsigned char> logicalBytes(const mxArray* array) {
  const mxLogical* bytes = mxGetLogicals(array);
  return std::vector<unsigned char>(bytes, bytes + mxGetNumberOfElements(array));
}

inline std::vector<uint64_t> bitsOf(const std::vector<double>& values) {
  std::vector<uint64_t> words;
  for (double v : values) words.push_back(bits(v));
  return words;
}

// One call of a deliverable; owns the outputs and destroys them at the end
// of the test, so tests can check that nothing else stays allocated.
struct Call {
  kelohost::CallResult result;
  Call(const std::string& op, std::vector<const mxArray*> inputs, int nlhs = 1)
      : result(kelohost::callPlugin(deliverable(op), nlhs,
                                    static_cast<int>(inputs.size()),
                                    inputs.data())) {}
  ~Call() {
    for (mxArray* output : result.outputs) mxDestroyArray(output);
  }
  Call(const Call&) = delete;
  Call& operator=(const Call&) = delete;
  const mxArray* output() const {
    return result.outputs.empty() ? nullptr : result.outputs[0];
  }
};

// Destroys test fixtures' arrays at the end of a scope.
struct Arrays {
  std::vector<mxArray*> held;
  mxArray* operator()(mxArray* array) {
    held.push_back(array);
    return array;
  }
  ~Arrays() {
    for (mxArray* array : held) mxDestroyArray(array);
  }
};

// The operators in deliverable order, the rows of gateway/operators.def.
inline const std::vector<std::string>& allOperators() {
#define KELO_OPERATOR(name, id, family, result) #name,
  static const std::vector<std::string> names = {
#include "gateway/operators.def"
  };
#undef KELO_OPERATOR
  return names;
}

}  // namespace kelotest

#include <type_traits>

namespace kelotest {

// Runs body() inside a host call boundary (kelohost::runInCall), for
// engine code that allocates or raises without a loaded deliverable.
template <typename Body>
kelohost::CallResult inHostCall(Body&& body) {
  using BodyType = std::remove_reference_t<Body>;
  return kelohost::runInCall(
      [](void* context) { (*static_cast<BodyType*>(context))(); }, &body);
}

// "3x1x2": a shape for test traces.
inline std::string shapeText(const Dims& dims) {
  std::string text;
  for (size_t d = 0; d < dims.size(); ++d)
    text += (d ? "x" : "") + std::to_string(static_cast<long long>(dims[d]));
  return text;
}

}  // namespace kelotest

#endif
