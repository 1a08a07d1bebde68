// Command-line tool: `kelo --explain OP A B`, the walk's plan for a call
// and the strategy it takes, without computing C.
#ifndef KELO_CLI_WALK_EXPLAIN_H
#define KELO_CLI_WALK_EXPLAIN_H

#include <string>

#include "operand_literal.h"

namespace kelocli {

// Writes the plan to standard output; the exit status: 0, or 1 when the
// plan is refused (its message then goes to standard error).
int explainWalk(const std::string& op, const OperandValue& a, const OperandValue& b);

}  // namespace kelocli

#endif
