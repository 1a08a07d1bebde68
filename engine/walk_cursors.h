// Expansion engine: the walk's read positions in A and B and its write
// positions in C. Plain records; the walk alone moves them.
#ifndef KELO_WALK_CURSORS_H
#define KELO_WALK_CURSORS_H

#include <cstddef>

namespace kelo {

// Read positions of one operand; imagPos is used only where the operand is
// complex and always designates the same element as realPos.
struct OperandCursor {
  const double* realPos;
  const double* imagPos;
};

// Write positions in C: a double or a logical plane, and the imaginary
// plane where C is complex.
template <typename ElementC>
struct ResultCursor {
  ElementC* pos;
  double* imagPos;
  ElementC* endPos;
};

// An operand's planes at one element, as the packed comparisons take
// them: im only where the imaginary plane is compared, else nullptr.
struct PlanesAt {
  const double* re;
  const double* im;
};

template <bool imag>
inline PlanesAt planesFrom(PlanesAt planes, std::ptrdiff_t offset) {
  return {planes.re + offset, imag ? planes.im + offset : nullptr};
}

}  // namespace kelo

#endif
