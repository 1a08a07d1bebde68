// Stand-in host: the class rules its built-in operators and functions
// share, as MATLAB documents them for operands of unlike classes: an
// integer operand makes the answer its class (computed in double, rounded
// to nearest with ties away from zero, saturated, NaN to 0) and combines
// only with its own class or a double scalar; otherwise single over
// double; logical and char count as double.
#ifndef KELO_HOST_BUILTIN_CLASSES_H
#define KELO_HOST_BUILTIN_CLASSES_H

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>

#include "host_state.h"

namespace kelohost {

inline bool isIntegerClass(mxClassID c) {
  switch (c) {
    case mxINT8_CLASS: case mxUINT8_CLASS: case mxINT16_CLASS:
    case mxUINT16_CLASS: case mxINT32_CLASS: case mxUINT32_CLASS:
    case mxINT64_CLASS: case mxUINT64_CLASS:
      return true;
    default:
      return false;
  }
}

// Full arrays of these classes are what the built-ins here compute on.
inline bool isPlainOperand(const mxArray* x) {
  const mxClassID c = x->classId;
  return !x->sparse && (isIntegerClass(c) || c == mxDOUBLE_CLASS ||
                        c == mxSINGLE_CLASS || c == mxLOGICAL_CLASS ||
                        c == mxCHAR_CLASS);
}

// Element i of one plane as a double; a 1-by-1 operand gives its one
// element for every i.
inline double partAt(const mxArray* x, const void* plane, size_t i) {
  const size_t at = isScalar(x) ? 0 : i;
  switch (x->classId) {
    case mxDOUBLE_CLASS: return static_cast<const double*>(plane)[at];
    case mxSINGLE_CLASS: return static_cast<const float*>(plane)[at];
    case mxINT8_CLASS: return static_cast<const int8_t*>(plane)[at];
    case mxUINT8_CLASS: return static_cast<const uint8_t*>(plane)[at];
    case mxINT16_CLASS: return static_cast<const int16_t*>(plane)[at];
    case mxUINT16_CLASS: return static_cast<const uint16_t*>(plane)[at];
    case mxINT32_CLASS: return static_cast<const int32_t*>(plane)[at];
    case mxUINT32_CLASS: return static_cast<const uint32_t*>(plane)[at];
    case mxINT64_CLASS:
      return static_cast<double>(static_cast<const int64_t*>(plane)[at]);
    case mxUINT64_CLASS:
      return static_cast<double>(static_cast<const uint64_t*>(plane)[at]);
    case mxLOGICAL_CLASS: return static_cast<const mxLogical*>(plane)[at] != 0;
    // A char's code is never negative, whatever the signedness of mxChar.
    case mxCHAR_CLASS:
      return static_cast<std::make_unsigned_t<mxChar>>(static_cast<const mxChar*>(plane)[at]);
    default: return 0.0;
  }
}

inline double realAt(const mxArray* x, size_t i) { return partAt(x, x->real, i); }
inline double imagAt(const mxArray* x, size_t i) {
  return x->imag != nullptr ? partAt(x, x->imag, i) : 0.0;
}

template <typename Int>
Int saturated(double v) {
  if (std::isnan(v)) return 0;
  const double r = std::round(v);  // ties away from zero
  constexpr Int lo = std::numeric_limits<Int>::min();
  constexpr Int hi = std::numeric_limits<Int>::max();
  if (r <= static_cast<double>(lo)) return lo;
  // hi may round up to a power of two as a double: >= catches it.
  if (r >= static_cast<double>(hi)) return hi;
  return static_cast<Int>(r);
}

// A value stored into element i of a plane of class c.
inline void storeAt(mxClassID c, void* plane, size_t i, double v) {
  switch (c) {
    case mxDOUBLE_CLASS: static_cast<double*>(plane)[i] = v; return;
    case mxSINGLE_CLASS: static_cast<float*>(plane)[i] = static_cast<float>(v); return;
    case mxINT8_CLASS: static_cast<int8_t*>(plane)[i] = saturated<int8_t>(v); return;
    case mxUINT8_CLASS: static_cast<uint8_t*>(plane)[i] = saturated<uint8_t>(v); return;
    case mxINT16_CLASS: static_cast<int16_t*>(plane)[i] = saturated<int16_t>(v); return;
    case mxUINT16_CLASS: static_cast<uint16_t*>(plane)[i] = saturated<uint16_t>(v); return;
    case mxINT32_CLASS: static_cast<int32_t*>(plane)[i] = saturated<int32_t>(v); return;
    case mxUINT32_CLASS: static_cast<uint32_t*>(plane)[i] = saturated<uint32_t>(v); return;
    case mxINT64_CLASS: static_cast<int64_t*>(plane)[i] = saturated<int64_t>(v); return;
    case mxUINT64_CLASS: static_cast<uint64_t*>(plane)[i] = saturated<uint64_t>(v); return;
    default: return;
  }
}

// The class of an arithmetic answer of a and b, or the host's error for a
// pair it does not combine.
inline mxClassID arithmeticClass(const std::string& name, const mxArray* a,
                                 const mxArray* b) {
  const bool intA = isIntegerClass(a->classId);
  const bool intB = isIntegerClass(b->classId);
  if (intA || intB) {
    const mxArray* integer = intA ? a : b;
    const mxArray* other = intA ? b : a;
    const bool sameClass = other->classId == integer->classId;
    const bool doubleScalar = !isIntegerClass(other->classId) &&
                              other->classId != mxSINGLE_CLASS && isScalar(other);
    if (!sameClass && !doubleScalar)
      raiseHostError("builtin " + name +
                     ": Integers can only be combined with integers of the same "
                     "class, or scalar doubles.");
    if (a->complex || b->complex)
      raiseHostError("builtin " + name +
                     ": Complex integer arithmetic is not supported.");
    return integer->classId;
  }
  if (a->classId == mxSINGLE_CLASS || b->classId == mxSINGLE_CLASS)
    return mxSINGLE_CLASS;
  return mxDOUBLE_CLASS;
}

}  // namespace kelohost

#endif
