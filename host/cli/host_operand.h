// Command-line tool: an operand's parsed value as a host array, of the
// class its literal asked for.
#ifndef KELO_CLI_HOST_OPERAND_H
#define KELO_CLI_HOST_OPERAND_H

#include "mex.h"
#include "operand_literal.h"

namespace kelocli {

// A new host array holding value; the caller destroys it.
mxArray* createHostOperand(const OperandValue& value);

}  // namespace kelocli

#endif
