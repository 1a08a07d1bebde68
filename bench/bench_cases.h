// Benchmarks: the shapes and operator cases measured, shared by the
// stand-in host part and the liboctave part of the benchmark program.
#ifndef KELO_BENCH_CASES_H
#define KELO_BENCH_CASES_H

#include <cstddef>
#include <string>
#include <vector>

namespace kelobench {

struct Shape {
  const char* name;
  std::vector<long> dimsA;
  std::vector<long> dimsB;
};

struct OperatorCase {
  const char* op;         // deliverable suffix: plus, times, ...
  const char* caseName;   // RR, RC, CR, CC (A first)
  bool complexA;
  bool complexB;
  bool logical;           // comparison: one byte per element of C
};

inline const std::vector<Shape>& benchShapes() {
  static const std::vector<Shape> shapes = {
      {"S1", {1000, 1}, {1, 1000}},
      {"S2", {1, 1000}, {1000, 1}},
      {"S3", {3, 1}, {1, 300000}},
      {"S4", {300000, 1}, {1, 3}},
      {"S5", {1000, 1000}, {1, 1000}},
      {"S6", {1000, 1000}, {1000, 1}},
      {"S7", {100, 100, 100}, {1, 100, 1}},
      {"S8", {2, 3, 4, 5, 6, 7}, {2, 1, 4, 1, 6, 1}},
      // Short runs over many rows, where the run's length or the count of
      // rows falls between the walk's fixed lengths and its tiles:
      // a pair of A against B's one pair, 100,000 times;
      {"S9", {2, 100000}, {2, 1}},
      // a column of 7 values of B against each of 200,000 values of A;
      {"S10", {1, 200000}, {7, 1}},
      // runs of 4 in a tile of 8 rows by 64 passes, each operand held
      // along one of them;
      {"S11", {4, 8, 1, 500}, {4, 1, 64, 1}},
      // runs of 17, 50 and 513 values of A against one value of B each;
      {"S12", {17, 60000}, {1, 60000}},
      {"S13", {50, 20000}, {1, 20000}},
      {"S14", {513, 2000}, {1, 2000}},
      // eight dimensions of 4, B held along every second one;
      {"S15", {4, 4, 4, 4, 4, 4, 4, 4}, {4, 1, 4, 1, 4, 1, 4, 1}},
      // A's run of 7 against each of B's 200,000 runs;
      {"S16", {7, 1}, {7, 200000}},
      // eight dimensions of 4, A held along every second one and B along
      // the others.
      {"S17", {4, 1, 4, 1, 4, 1, 4, 1}, {1, 4, 1, 4, 1, 4, 1, 4}},
  };
  return shapes;
}

inline const std::vector<OperatorCase>& benchCases() {
  static const std::vector<OperatorCase> cases = {
      {"plus", "RR", false, false, false},
      {"plus", "RC", false, true, false},
      {"plus", "CR", true, false, false},
      {"plus", "CC", true, true, false},
      {"times", "RR", false, false, false},
      {"times", "CC", true, true, false},
      {"rdivide", "RR", false, false, false},
      {"rdivide", "CC", true, true, false},
      {"gt", "RR", false, false, true},
      {"gt", "CC", true, true, true},
      {"eq", "RR", false, false, true},
      {"eq", "CC", true, true, true},
  };
  return cases;
}

inline size_t elementCount(const std::vector<long>& dims) {
  size_t count = 1;
  for (long extent : dims) count *= static_cast<size_t>(extent);
  return count;
}

// C's extents: the larger extent per dimension (no empty shapes here).
inline std::vector<long> resultDims(const Shape& shape) {
  const size_t n = std::max(shape.dimsA.size(), shape.dimsB.size());
  std::vector<long> dims(n, 1);
  for (size_t d = 0; d < n; ++d) {
    const long a = d < shape.dimsA.size() ? shape.dimsA[d] : 1;
    const long b = d < shape.dimsB.size() ? shape.dimsB[d] : 1;
    dims[d] = a > b ? a : b;
  }
  return dims;
}

// Operand values: small integers and halves, so eq finds equal pairs, no
// operand is 0 (no division by zero slows a path) and no result is
// subnormal.
inline std::vector<double> operandPlane(size_t count, unsigned seed) {
  std::vector<double> values(count);
  unsigned state = seed * 2654435761u + 1u;
  for (size_t i = 0; i < count; ++i) {
    state = state * 1664525u + 1013904223u;
    const int k = static_cast<int>((state >> 24) % 8) + 1;
    values[i] = (state & 0x100 ? -0.5 : 0.5) * k;
  }
  return values;
}

}  // namespace kelobench

#endif
