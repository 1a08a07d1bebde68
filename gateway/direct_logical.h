// Gateway: the direct route of and, or and xor, which the deliverables
// bound to those names try before the delegating route. Their answer is a
// logical of non-zero-ness alone, so it is the host's answer by
// definition. Each operand is read once, in place and in its own class,
// into a mask of bytes (kernels/logical_functions.h), which is written out
// in C's shape; the function then combines the two masks in one flat loop.
// Unlike the walk, no loop here is shorter than the operands' runs except
// where an operand repeats each value a few times, and the expansion of a
// repeated block is a doubling copy, so thin shapes (runs of 2 under long
// rows) cost what long runs cost.
#ifndef KELO_DIRECT_LOGICAL_H
#define KELO_DIRECT_LOGICAL_H

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "boundary/host_boundary.h"
#include "gateway/class_kinds.h"
#include "gateway/delegated_names.h"
#include "gateway/direct_call_form.h"
#include "kernels/logical_functions.h"

namespace kelo {

enum class LogicalFunction { None, And, Or, Xor };

// Chosen at compile time from the bound name: every other delegating
// deliverable instantiates none of this.
constexpr LogicalFunction logicalFunctionNamed(const char* name) {
  if (sameText(name, "and")) return LogicalFunction::And;
  if (sameText(name, "or")) return LogicalFunction::Or;
  if (sameText(name, "xor")) return LogicalFunction::Xor;
  return LogicalFunction::None;
}

template <LogicalFunction function>
struct LogicalKernelOf;
template <>
struct LogicalKernelOf<LogicalFunction::And> { using type = AndKernel; };
template <>
struct LogicalKernelOf<LogicalFunction::Or> { using type = OrKernel; };
template <>
struct LogicalKernelOf<LogicalFunction::Xor> { using type = XorKernel; };

// Where the host's xor is its function file, a char operand draws that
// file's error from logical(): kelo_xor leaves such a call to the route
// that calls the host's logical.
template <LogicalFunction function>
inline constexpr bool kReadsChar =
    !(function == LogicalFunction::Xor && kXorFromBuiltinNe);

// Pairs whose host may convert one operand to the other's class first,
// so that more than non-zero-ness decides: Octave's & and | take a double
// with a single as two singles (a double below the least single rounds to
// 0) and raise for two different integer classes. and and or, and xor
// where it is the host's built-in, leave such pairs to the host; Octave's
// xor file converts each operand by logical() alone, so there they walk.
template <LogicalFunction function>
inline constexpr bool kHostConvertsAcross =
    !(function == LogicalFunction::Xor && kXorFromBuiltinNe);

inline bool convertsAcross(mxClassID classA, mxClassID classB) {
  const bool doubleWithSingle = (classA == mxDOUBLE_CLASS && classB == mxSINGLE_CLASS) ||
                                (classA == mxSINGLE_CLASS && classB == mxDOUBLE_CLASS);
  return doubleWithSingle ||
         (classA != classB && isIntegerClass(classA) && isIntegerClass(classB));
}

// Of a plain class (char where the host's logical takes it).
inline bool readsDirectly(const mxArray* operand, bool readsChar) {
  const mxClassID classId = mxGetClassID(operand);
  return classId == mxCHAR_CLASS ? readsChar : isPlainClass(classId);
}

// The operand's mask of its n elements into out, read in its own class;
// true when it holds a NaN (a double or a single), and then out is of no
// use. Every class has zero exactly where the value is zero (-0 included).
inline bool maskOperand(const mxArray* operand, size_t n, MaskByte* out) {
  const void* const data = mxGetData(operand);
  switch (mxGetClassID(operand)) {
    case mxDOUBLE_CLASS: return maskOfDoubles(static_cast<const double*>(data), n, out);
    case mxSINGLE_CLASS: return maskOfSingles(static_cast<const float*>(data), n, out);
    case mxINT8_CLASS: maskOfWords(static_cast<const int8_t*>(data), n, out); break;
    case mxUINT8_CLASS: maskOfWords(static_cast<const uint8_t*>(data), n, out); break;
    case mxINT16_CLASS: maskOfWords(static_cast<const int16_t*>(data), n, out); break;
    case mxUINT16_CLASS: maskOfWords(static_cast<const uint16_t*>(data), n, out); break;
    case mxINT32_CLASS: maskOfWords(static_cast<const int32_t*>(data), n, out); break;
    case mxUINT32_CLASS: maskOfWords(static_cast<const uint32_t*>(data), n, out); break;
    case mxINT64_CLASS: case mxUINT64_CLASS: maskOfWords64(static_cast<const uint64_t*>(data), n, out); break;
    case mxLOGICAL_CLASS: maskOfWords(static_cast<const MaskByte*>(data), n, out); break;
    default: maskOfWords(static_cast<const mxChar*>(data), n, out); break;  // char
  }
  return false;
}

// ---- One operand's mask written out in C's shape.

// Every dimension of C longer than 1 is a level, and neighbouring levels
// along which the operand does the same (moves, or is held) are one: so
// levels alternate, each longer than 1, and there are fewer of them than
// bits in a count of elements. C may have kMaxLogicalDims dimensions.
inline constexpr int kMaxLogicalDims = 64;

struct MaskLevels {
  int count;
  size_t extent[kMaxLogicalDims];  // C's extent along the level, innermost first
  bool moves[kMaxLogicalDims];     // the operand runs along it (else held)
  size_t stride[kMaxLogicalDims];  // the operand's elements per step along it
  size_t block[kMaxLogicalDims];   // C's elements per step along it
};

inline MaskLevels maskLevelsOf(mwSize dimCount, const mwSize* extentC, mwSize dimCountX,
                               const mwSize* dimsX) {
  MaskLevels levels;
  levels.count = 0;
  for (mwSize d = 0; d < dimCount; ++d) {
    if (extentC[d] == 1) continue;
    const bool moves = d < dimCountX && dimsX[d] != 1;
    const int last = levels.count - 1;
    if (last >= 0 && levels.moves[last] == moves) {
      levels.extent[last] *= static_cast<size_t>(extentC[d]);
    } else {
      levels.extent[levels.count] = static_cast<size_t>(extentC[d]);
      levels.moves[levels.count] = moves;
      ++levels.count;
    }
  }
  size_t stride = 1, block = 1;
  for (int k = 0; k < levels.count; ++k) {
    levels.stride[k] = stride;
    levels.block[k] = block;
    if (levels.moves[k]) stride *= levels.extent[k];
    block *= levels.extent[k];
  }
  return levels;
}

// to[j * length + i] = from[j] for i < length: each value of a run that
// moves, repeated along the held level below it. Short lengths take a
// loop of their own, which unrolls.
template <size_t length>
inline void repeatEachFixed(const MaskByte* __restrict from, size_t count,
                            MaskByte* __restrict to) {
  for (size_t j = 0; j < count; ++j)
    for (size_t i = 0; i < length; ++i) to[j * length + i] = from[j];
}

inline void repeatEach(const MaskByte* from, size_t count, size_t length, MaskByte* to) {
  switch (length) {
    case 2: repeatEachFixed<2>(from, count, to); return;
    case 3: repeatEachFixed<3>(from, count, to); return;
    case 4: repeatEachFixed<4>(from, count, to); return;
    case 5: repeatEachFixed<5>(from, count, to); return;
    case 6: repeatEachFixed<6>(from, count, to); return;
    case 7: repeatEachFixed<7>(from, count, to); return;
    case 8: repeatEachFixed<8>(from, count, to); return;
    default:
      for (size_t j = 0; j < count; ++j) std::memset(to + j * length, from[j], length);
  }
}

// The block of `length` bytes at `to` copied `times` times end to end,
// doubling what is copied at each step.
inline void replicateBlock(MaskByte* to, size_t length, size_t times) {
  const size_t total = length * times;
  for (size_t done = length; done < total;) {
    const size_t n = done < total - done ? done : total - done;
    std::memcpy(to + done, to, n);
    done += n;
  }
}

// The part of C below level k + 1, from the operand's mask at `from`.
inline void fillLevel(const MaskLevels& levels, int k, const MaskByte* from,
                      MaskByte* to) {
  const size_t extent = levels.extent[k];
  if (k == 0) {
    if (levels.moves[0]) {
      std::memcpy(to, from, extent);
    } else {
      std::memset(to, *from, extent);
    }
  } else if (k == 1 && !levels.moves[0]) {
    repeatEach(from, extent, levels.extent[0], to);
  } else if (levels.moves[k]) {
    for (size_t i = 0; i < extent; ++i)
      fillLevel(levels, k - 1, from + i * levels.stride[k], to + i * levels.block[k]);
  } else {
    fillLevel(levels, k - 1, from, to);
    replicateBlock(to, levels.block[k], extent);
  }
}

// to[c] = mask[posX(c)] for every element c of a C that is not empty.
inline void expandMask(const MaskLevels& levels, const MaskByte* mask, MaskByte* to) {
  if (levels.count == 0) {
    *to = *mask;
  } else {
    fillLevel(levels, levels.count - 1, mask, to);
  }
}

// ---- The blocks of one call: small ones on the stack (thin and small
// shapes pay no allocation), the rest from the host, freed by the call.
inline constexpr size_t kLocalMaskBytes = 8192;

struct MaskBlocks {
  alignas(16) MaskByte local[kLocalMaskBytes];
  size_t used;
  void* obtained[3];
  int obtainedCount;
};

inline MaskByte* takeMaskBlock(MaskBlocks& blocks, size_t n) {
  const size_t rounded = (n + 15) & ~size_t{15};
  if (n <= kLocalMaskBytes && rounded <= kLocalMaskBytes - blocks.used) {
    MaskByte* const block = blocks.local + blocks.used;
    blocks.used += rounded;
    return block;
  }
  void* const block = mxMalloc(n);
  blocks.obtained[blocks.obtainedCount++] = block;
  return static_cast<MaskByte*>(block);
}

inline void releaseMaskBlocks(MaskBlocks& blocks) {
  for (int i = 0; i < blocks.obtainedCount; ++i) mxFree(blocks.obtained[i]);
  blocks.obtainedCount = 0;
}

// C's extents and element count: false where C has more dimensions than
// the levels hold, or more elements than a size_t counts (the delegating
// route raises the host's error for those).
inline bool resultShape(mwSize dimCountA, const mwSize* dimsA, mwSize dimCountB,
                        const mwSize* dimsB, mwSize* extentC, mwSize* dimCount,
                        size_t* count) {
  *dimCount = dimCountA > dimCountB ? dimCountA : dimCountB;
  if (*dimCount > static_cast<mwSize>(kMaxLogicalDims)) return false;
  size_t n = 1;
  bool overflows = false, empty = false;
  for (mwSize d = 0; d < *dimCount; ++d) {
    const mwSize a = d < dimCountA ? dimsA[d] : 1;
    const mwSize b = d < dimCountB ? dimsB[d] : 1;
    const mwSize e = a == 1 ? b : a;
    extentC[d] = e;
    empty = empty || e == 0;
    const size_t extent = static_cast<size_t>(e);
    if (extent != 0 && n > SIZE_MAX / extent) overflows = true;
    n *= extent;
  }
  *count = empty ? 0 : n;
  return empty || !overflows;
}

// An operand of C's shape goes first, so that its mask is written
// straight into C (the functions commute): B where it has C's shape and A
// has not.
inline bool bGoesFirst(size_t countA, size_t countB, size_t countC) {
  return countA != countC && countB == countC;
}

// True when the call was answered here: two full real operands of a plain
// class (char not for xor where the host's xor is its file; no pair the
// host converts across), at most one output, compatible shapes that need
// expansion, no NaN. Any other call is left for the delegating route, with
// nothing left over: what was obtained for it is freed or destroyed.
template <LogicalFunction function>
bool answeredDirectly(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  if constexpr (function == LogicalFunction::None) {
    static_cast<void>(nlhs), static_cast<void>(plhs), static_cast<void>(nrhs),
        static_cast<void>(prhs);
    return false;
  } else {
    if (!twoFullRealOperands(nlhs, nrhs, prhs)) return false;
    const mxArray* const A = prhs[0];
    const mxArray* const B = prhs[1];
    if (!readsDirectly(A, kReadsChar<function>) || !readsDirectly(B, kReadsChar<function>))
      return false;
    if (kHostConvertsAcross<function> && convertsAcross(mxGetClassID(A), mxGetClassID(B)))
      return false;
    OperandShapes shapes;
    if (!expandingShapes(A, B, &shapes)) return false;
    mwSize extentC[kMaxLogicalDims];
    mwSize dimCount = 0;
    size_t count = 0;
    if (!resultShape(shapes.dimCountA, shapes.dimsA, shapes.dimCountB, shapes.dimsB,
                     extentC, &dimCount, &count))
      return false;
    if (count == 0) {
      plhs[0] = mxCreateLogicalArray(dimCount, extentC);
      return true;
    }
    const bool swap = bGoesFirst(mxGetNumberOfElements(A), mxGetNumberOfElements(B), count);
    const mxArray* const first = swap ? B : A;
    const mxArray* const second = swap ? A : B;
    const size_t countFirst = mxGetNumberOfElements(first);
    const size_t countSecond = mxGetNumberOfElements(second);
    MaskBlocks blocks;
    blocks.used = 0;
    blocks.obtainedCount = 0;
    // The masks of operands smaller than C first, so that a NaN in one of
    // them costs no C.
    MaskByte* const maskFirst = countFirst == count ? nullptr : takeMaskBlock(blocks, countFirst);
    MaskByte* const maskSecond =
        countSecond == count ? nullptr : takeMaskBlock(blocks, countSecond);
    if ((maskFirst != nullptr && maskOperand(first, countFirst, maskFirst)) ||
        (maskSecond != nullptr && maskOperand(second, countSecond, maskSecond))) {
      releaseMaskBlocks(blocks);
      return false;
    }
    mxArray* const C = mxCreateLogicalArray(dimCount, extentC);
    MaskByte* const c = reinterpret_cast<MaskByte*>(mxGetLogicals(C));
    MaskByte* const s = takeMaskBlock(blocks, count);
    bool nan = false;
    if (maskFirst == nullptr) {
      nan = maskOperand(first, count, c);
    } else {
      expandMask(maskLevelsOf(dimCount, extentC, mxGetNumberOfDimensions(first),
                              mxGetDimensions(first)),
                 maskFirst, c);
    }
    if (maskSecond == nullptr) {
      nan = nan || maskOperand(second, count, s);
    } else {
      expandMask(maskLevelsOf(dimCount, extentC, mxGetNumberOfDimensions(second),
                              mxGetDimensions(second)),
                 maskSecond, s);
    }
    if (nan) {
      releaseMaskBlocks(blocks);
      mxDestroyArray(C);
      return false;
    }
    combineMasks<typename LogicalKernelOf<function>::type>(c, s, count);
    releaseMaskBlocks(blocks);
    plhs[0] = C;
    return true;
  }
}

}  // namespace kelo

#endif
