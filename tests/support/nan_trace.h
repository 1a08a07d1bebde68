// Test support: a double of a reference formula that also records whether
// a NaN in it is fixed to the bit. A NaN that enters a formula alone keeps
// its payload through + - * / (x86-64 and aarch64 pass a quiet NaN operand
// on unchanged), and negation flips only its sign bit, so a reference that
// evaluates the formula operation by operation gives its exact bits. A NaN
// is open where an operation produces one (0/0, inf-inf, 0*inf) or where
// two differing NaNs meet: IEEE 754 leaves open which one propagates, and a
// compiler may swap the operands of + and *. Two copies of one NaN that
// meet (Im B * Im B) leave it fixed: either copy gives the same bits.
#ifndef KELO_NAN_TRACE_H
#define KELO_NAN_TRACE_H

#include <cmath>
#include <cstdint>
#include <cstring>

namespace kelotest {

struct TracedDouble {
  double value;
  bool open;  // a NaN whose sign and payload the formula does not fix
};

inline TracedDouble traced(double value) { return {value, false}; }

inline bool sameBitPattern(double x, double y) {
  uint64_t bx, by;
  std::memcpy(&bx, &x, sizeof bx);
  std::memcpy(&by, &y, sizeof by);
  return bx == by;
}

inline TracedDouble tracedResult(double result, TracedDouble x, TracedDouble y) {
  const bool nanX = std::isnan(x.value), nanY = std::isnan(y.value);
  const bool produced = !nanX && !nanY && std::isnan(result);
  const bool differingMeet = nanX && nanY && !sameBitPattern(x.value, y.value);
  return {result, x.open || y.open || produced || differingMeet};
}

inline TracedDouble operator+(TracedDouble x, TracedDouble y) {
  return tracedResult(x.value + y.value, x, y);
}
inline TracedDouble operator-(TracedDouble x, TracedDouble y) {
  return tracedResult(x.value - y.value, x, y);
}
inline TracedDouble operator*(TracedDouble x, TracedDouble y) {
  return tracedResult(x.value * y.value, x, y);
}
inline TracedDouble operator/(TracedDouble x, TracedDouble y) {
  return tracedResult(x.value / y.value, x, y);
}
inline TracedDouble operator-(TracedDouble x) { return {-x.value, x.open}; }

}  // namespace kelotest

#endif
