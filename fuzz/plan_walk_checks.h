// Fuzzing: the plan-and-walk case, its decoder and its checks, shared by the
// fuzz target and the regression suite so a finding replays the same checks.
#ifndef KELO_PLAN_WALK_CHECKS_H
#define KELO_PLAN_WALK_CHECKS_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/reference_shape.h"

namespace kelofuzz {

// Two dimension vectors as a host reports them, and the walk instance to
// run over them: which operands are complex and whether C is logical.
struct PlanCase {
  Dims dimsA;
  Dims dimsB;
  bool complexA;
  bool complexB;
  bool logicalC;
};

// Byte 0: dimension counts, 2 + (low nibble % 9) for A and 2 + (high
// nibble % 9) for B. Byte 1: bit 0 A complex, bit 1 B complex, bit 2 C
// logical. Then A's extents and B's extents, one byte each (takeExtent).
PlanCase decodePlanCase(const uint8_t* data, size_t size);

std::string describePlanCase(const PlanCase& planCase);

// Builds the plan inside a host call and, where C is small enough, walks it
// with an element function that records what it is given. Returns every
// departure from the reference (shape, tables, error text, scratch blocks,
// the position of each element in A, B and C); empty when there is none.
std::vector<std::string> checkPlanCase(const PlanCase& planCase);

}  // namespace kelofuzz

#endif
