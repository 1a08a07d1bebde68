// Command-line tool: shortest round-trip number text through std::to_chars.
// NaN prints without a sign, as MATLAB shows it.
#include "number_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace kelocli {
namespace {

template <typename Float>
std::string floatText(Float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Inf" : "Inf";
  char buffer[64];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, written.ptr);
}

template <typename Float>
std::string complexOf(Float re, Float im) {
  const bool minus = !std::isnan(im) && std::signbit(im);
  return floatText(re) + (minus ? "-" : "+") + floatText(std::fabs(im)) + "i";
}

template <typename Word, typename Float>
std::string bitsOf(Float value) {
  Word word;
  std::memcpy(&word, &value, sizeof word);
  std::string text = "0x";
  for (int shift = 8 * static_cast<int>(sizeof word) - 4; shift >= 0; shift -= 4)
    text += "0123456789abcdef"[(word >> shift) & 0xF];
  return text;
}

}  // namespace

std::string doubleBits(double value) { return bitsOf<uint64_t>(value); }
std::string singleBits(float value) { return bitsOf<uint32_t>(value); }
std::string doubleText(double value) { return floatText(value); }
std::string singleText(float value) { return floatText(value); }
std::string complexText(double re, double im) { return complexOf(re, im); }
std::string complexSingleText(float re, float im) { return complexOf(re, im); }

}  // namespace kelocli
