// Command-line tool: numbers as text that reads back to the same value
// (shortest round-trip form), with Inf, -Inf, NaN and -0 spelled out; a
// NaN's sign and payload are not kept. The bit forms keep every bit.
#ifndef KELO_CLI_NUMBER_TEXT_H
#define KELO_CLI_NUMBER_TEXT_H

#include <cstddef>
#include <string>

namespace kelocli {

// Room for the longest text any function below writes.
constexpr size_t kNumberTextCapacity = 64;

// Each writes its text at out (kNumberTextCapacity bytes, not terminated)
// and returns its length.
size_t writeDouble(double value, char* out);
size_t writeSingle(float value, char* out);
// "a+bi" / "a-bi"; the sign of the imaginary part is its sign bit, so
// -0 shows as "-0i". A NaN imaginary part shows as "+NaNi".
size_t writeComplex(double re, double im, char* out);
size_t writeComplexSingle(float re, float im, char* out);
// "0x" and 16 (double) or 8 (single) lowercase hex digits of the pattern.
size_t writeDoubleBits(double value, char* out);
size_t writeSingleBits(float value, char* out);

// The same as strings.
std::string doubleText(double value);
std::string singleText(float value);
std::string complexText(double re, double im);
std::string complexSingleText(float re, float im);
std::string doubleBits(double value);
std::string singleBits(float value);

}  // namespace kelocli

#endif
