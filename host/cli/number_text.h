// Command-line tool: numbers as text that reads back to the same bits
// (shortest round-trip form), with Inf, -Inf, NaN and -0 spelled out.
#ifndef KELO_CLI_NUMBER_TEXT_H
#define KELO_CLI_NUMBER_TEXT_H

#include <string>

namespace kelocli {

std::string doubleText(double value);
std::string singleText(float value);
// "a+bi" / "a-bi"; the sign of the imaginary part is its sign bit, so
// -0 shows as "-0i". A NaN imaginary part shows as "+NaNi".
std::string complexText(double re, double im);
std::string complexSingleText(float re, float im);

// The bit pattern: "0x" and 16 (double) or 8 (single) lowercase hex digits.
std::string doubleBits(double value);
std::string singleBits(float value);

}  // namespace kelocli

#endif
