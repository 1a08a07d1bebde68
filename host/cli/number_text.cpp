// Command-line tool: shortest round-trip number text through std::to_chars.
// NaN prints without a sign, as MATLAB shows it.
#include "number_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace kelocli {
namespace {

// Turns doubles and floats into unterminated text in a caller's buffer, each step returning the
// length it wrote so that the next can append after it. floatText spells one value, complexOf
// joins two of them around a sign, and bitsOf spells the stored pattern in hex. The write
// functions fix the type, and the string forms run them on a local buffer and copy out just the
// returned length.
size_t copyText(const char* text, char* out) {
  const size_t length = std::strlen(text);
  std::memcpy(out, text, length);
  return length;
}

// At most 24 characters for a double ("-2.2250738585072014e-308").
template <typename Float>
size_t floatText(Float value, char* out) {
  // NaN and infinities are taken out first, because to_chars spells them in lower case and can put
  // a sign on a NaN.
  if (std::isnan(value)) return copyText("NaN", out);
  if (std::isinf(value)) return copyText(value < 0 ? "-Inf" : "Inf", out);
  // Offering half the buffer lets a second number follow: a complex double needs at most 24 + 1 +
  // 24 + 1 = 50 of the 64 bytes.
  const auto written = std::to_chars(out, out + kNumberTextCapacity / 2, value);
  return static_cast<size_t>(written.ptr - out);
}

template <typename Float>
size_t complexOf(Float re, Float im, char* out) {
  // The sign bit, unlike im < 0, also catches -0. The fabs below then removes it from the number,
  // so 3 and -0 give 3-0i and not 3--0i.
  const bool minus = !std::isnan(im) && std::signbit(im);
  size_t length = floatText(re, out);
  out[length++] = minus ? '-' : '+';
  length += floatText(std::fabs(im), out + length);
  out[length++] = 'i';
  return length;
}

template <typename Word, typename Float>
size_t bitsOf(Float value, char* out) {
  Word word;
  std::memcpy(&word, &value, sizeof word);
  size_t length = copyText("0x", out);
  // Goes from the top hex digit down and keeps leading zeros, so the width is fixed: shift starts
  // at 60 for a double and 28 for a float.
  for (int shift = 8 * static_cast<int>(sizeof word) - 4; shift >= 0; shift -= 4)
    out[length++] = "0123456789abcdef"[(word >> shift) & 0xF];
  return length;
}

}  // namespace

size_t writeDouble(double value, char* out) { return floatText(value, out); }
size_t writeSingle(float value, char* out) { return floatText(value, out); }
size_t writeComplex(double re, double im, char* out) {
  return complexOf(re, im, out);
}
size_t writeComplexSingle(float re, float im, char* out) {
  return complexOf(re, im, out);
}
size_t writeDoubleBits(double value, char* out) {
  return bitsOf<uint64_t>(value, out);
}
size_t writeSingleBits(float value, char* out) {
  return bitsOf<uint32_t>(value, out);
}

std::string doubleText(double value) {
  char buffer[kNumberTextCapacity];
  return std::string(buffer, writeDouble(value, buffer));
}
std::string singleText(float value) {
  char buffer[kNumberTextCapacity];
  return std::string(buffer, writeSingle(value, buffer));
}
std::string complexText(double re, double im) {
  char buffer[kNumberTextCapacity];
  return std::string(buffer, writeComplex(re, im, buffer));
}
std::string complexSingleText(float re, float im) {
  char buffer[kNumberTextCapacity];
  return std::string(buffer, writeComplexSingle(re, im, buffer));
}
std::string doubleBits(double value) {
  char buffer[kNumberTextCapacity];
  return std::string(buffer, writeDoubleBits(value, buffer));
}
std::string singleBits(float value) {
  char buffer[kNumberTextCapacity];
  return std::string(buffer, writeSingleBits(value, buffer));
}

}  // namespace kelocli
