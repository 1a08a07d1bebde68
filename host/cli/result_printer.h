// Command-line tool: the text of a result array as the tool prints it: a
// header with size and class, then 2-d pages "(:,:,k)" in storage order.
#ifndef KELO_CLI_RESULT_PRINTER_H
#define KELO_CLI_RESULT_PRINTER_H

#include <string>

#include "mex.h"

namespace kelocli {

struct PrintOptions {
  // Every double as "0x" and its 16 hex digits, a complex element as
  // "0xRE,0xIM", so NaN sign and payload show and builds compare exactly.
  bool bits = false;
};

// "C: 3x2 double" then the values, right-aligned per page. A non-empty
// note is added to the header in parentheses.
std::string describeArray(const mxArray* array, const std::string& note,
                          const PrintOptions& options = PrintOptions{});

// "3x2x4", the size as MATLAB writes it.
std::string sizeText(const mxArray* array);

}  // namespace kelocli

#endif
