// Command-line tool: shortest round-trip number text through std::to_chars.
// NaN prints without a sign, as MATLAB shows it.
#include "number_text.h"

#include <charconv>
#include <cmath>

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

}  // namespace

std::string doubleText(double value) { return floatText(value); }
std::string singleText(float value) { return floatText(value); }
std::string complexText(double re, double im) { return complexOf(re, im); }
std::string complexSingleText(float re, float im) { return complexOf(re, im); }

}  // namespace kelocli
