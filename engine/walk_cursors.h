// Expansion engine: the walk's read positions in A and B and its write
// positions in C. Plain records; the walk alone moves them.
#ifndef KELO_WALK_CURSORS_H
#define KELO_WALK_CURSORS_H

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

}  // namespace kelo

#endif
