// Command-line tool: creates operands through the host's own creators, so
// the plug-in sees arrays exactly as the host would hand them over.
#include "host_operand.h"

#include <cstdint>
#include <vector>

#include "kelo_host.h"

namespace kelocli {
namespace {

template <typename Element>
void fillPlane(void* plane, const std::vector<double>& values) {
  Element* out = static_cast<Element*>(plane);
  for (size_t i = 0; i < values.size(); ++i)
    out[i] = static_cast<Element>(values[i]);
}

}  // namespace

mxArray* createHostOperand(const OperandValue& value) {
  // The parser keeps every extent within the host's dimension type.
  std::vector<mwSize> dims;
  for (size_t extent : value.dims) dims.push_back(static_cast<mwSize>(extent));
  const mwSize dimCount = static_cast<mwSize>(dims.size());
  const mxComplexity complexity = value.complex ? mxCOMPLEX : mxREAL;
  mxArray* array = nullptr;
  switch (value.valueClass) {
    case OperandClass::Double:
      return kelohost::makeDoubleArray(dims, value.re,
                                       value.complex ? &value.im : nullptr);
    case OperandClass::Single:
      array = mxCreateNumericArray(dimCount, dims.data(), mxSINGLE_CLASS, complexity);
      fillPlane<float>(mxGetData(array), value.re);
      if (value.complex) fillPlane<float>(mxGetImagData(array), value.im);
      return array;
    case OperandClass::Int8:
      array = mxCreateNumericArray(dimCount, dims.data(), mxINT8_CLASS, complexity);
      fillPlane<int8_t>(mxGetData(array), value.re);
      if (value.complex) fillPlane<int8_t>(mxGetImagData(array), value.im);
      return array;
    case OperandClass::Logical:
      array = mxCreateLogicalArray(dimCount, dims.data());
      fillPlane<mxLogical>(mxGetLogicals(array), value.re);
      return array;
  }
  return nullptr;
}

}  // namespace kelocli
