// Command-line tool: the text of a result array as the tool prints it: a
// header with size and class, then 2-d pages "(:,:,k)" in storage order.
// Text is written as it is formatted, so memory does not grow with C.
#ifndef KELO_CLI_RESULT_PRINTER_H
#define KELO_CLI_RESULT_PRINTER_H

#include <cstdio>
#include <string>

#include "mex.h"

namespace kelocli {

struct PrintOptions {
  // Every double as "0x" and its 16 hex digits, a complex element as
  // "0xRE,0xIM", so NaN sign and payload show and builds compare exactly.
  bool bits = false;
  // Only the header and the first and last few elements in storage order.
  bool summary = false;
};

// Where printed text goes: a file, written a block at a time, or (file
// null) the string `text`, for tests. After a failed write `failed` is
// set, `error` holds errno if the library set it, and nothing more is
// written.
struct TextSink {
  std::FILE* file = nullptr;
  std::string text;
  bool failed = false;
  int error = 0;
};

void writeText(TextSink* sink, const char* text, size_t length);
// Writes out what is held and flushes the file; false when any write failed.
bool finishText(TextSink* sink);

// "C: 3x2 double" then the values, right-aligned per page. A non-empty
// note is added to the header in parentheses. Stops early once the sink
// has failed.
void printArray(const mxArray* array, const std::string& note,
                const PrintOptions& options, TextSink* sink);

// printArray into a string.
std::string describeArray(const mxArray* array, const std::string& note,
                          const PrintOptions& options = PrintOptions{});

// "3x2x4", the size as MATLAB writes it.
std::string sizeText(const mxArray* array);

}  // namespace kelocli

#endif
