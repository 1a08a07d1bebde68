// Command-line tool: result text. Reads the array only through the host's
// mx* queries, so what is printed is what a plug-in handed back.
#include "result_printer.h"

#include <cstdint>
#include <vector>

#include "number_text.h"

namespace kelocli {
namespace {

const char* className(mxClassID classId) {
  switch (classId) {
    case mxDOUBLE_CLASS: return "double";
    case mxSINGLE_CLASS: return "single";
    case mxLOGICAL_CLASS: return "logical";
    case mxCHAR_CLASS: return "char";
    case mxINT8_CLASS: return "int8";
    case mxUINT8_CLASS: return "uint8";
    case mxINT16_CLASS: return "int16";
    case mxUINT16_CLASS: return "uint16";
    case mxINT32_CLASS: return "int32";
    case mxUINT32_CLASS: return "uint32";
    case mxINT64_CLASS: return "int64";
    case mxUINT64_CLASS: return "uint64";
    default: return "unknown";
  }
}

template <typename Integer>
std::string integerAt(const void* plane, size_t i) {
  return std::to_string(static_cast<const Integer*>(plane)[i]);
}

// Element i of an integer plane; false for a class that is not integer.
bool integerText(mxClassID classId, const void* plane, size_t i,
                 std::string* text) {
  switch (classId) {
    case mxINT8_CLASS: *text = integerAt<int8_t>(plane, i); return true;
    case mxUINT8_CLASS: *text = integerAt<uint8_t>(plane, i); return true;
    case mxINT16_CLASS: *text = integerAt<int16_t>(plane, i); return true;
    case mxUINT16_CLASS: *text = integerAt<uint16_t>(plane, i); return true;
    case mxINT32_CLASS: *text = integerAt<int32_t>(plane, i); return true;
    case mxUINT32_CLASS: *text = integerAt<uint32_t>(plane, i); return true;
    case mxINT64_CLASS: *text = integerAt<int64_t>(plane, i); return true;
    case mxUINT64_CLASS: *text = integerAt<uint64_t>(plane, i); return true;
    default: return false;
  }
}

// The text of element i; false for a class the tool does not print.
bool elementText(const mxArray* array, size_t i, const PrintOptions& options,
                 std::string* text) {
  const mxClassID classId = mxGetClassID(array);
  const void* re = mxGetData(array);
  const void* im = mxIsComplex(array) ? mxGetImagData(array) : nullptr;
  if (classId == mxDOUBLE_CLASS) {
    const double* r = static_cast<const double*>(re);
    const double* m = static_cast<const double*>(im);
    if (options.bits)
      *text = doubleBits(r[i]) + (m ? "," + doubleBits(m[i]) : "");
    else
      *text = m ? complexText(r[i], m[i]) : doubleText(r[i]);
    return true;
  }
  if (classId == mxSINGLE_CLASS) {
    const float* r = static_cast<const float*>(re);
    const float* m = static_cast<const float*>(im);
    if (options.bits)
      *text = singleBits(r[i]) + (m ? "," + singleBits(m[i]) : "");
    else
      *text = m ? complexSingleText(r[i], m[i]) : singleText(r[i]);
    return true;
  }
  // Every byte value is shown, so a logical other than 0/1 is visible.
  if (classId == mxLOGICAL_CLASS) {
    *text = integerAt<uint8_t>(re, i);
    return true;
  }
  if (!integerText(classId, re, i, text)) return false;
  std::string imag;
  if (im && integerText(classId, im, i, &imag))
    *text += (imag[0] == '-' ? "" : "+") + imag + "i";
  return true;
}

// The "(:,:,k,l)" label of page p for the extents beyond the second.
std::string pageLabel(const std::vector<size_t>& dims, size_t page) {
  std::string label = "(:,:";
  for (size_t d = 2; d < dims.size(); ++d) {
    label += "," + std::to_string(page % dims[d] + 1);
    page /= dims[d];
  }
  return label + ")";
}

}  // namespace

std::string sizeText(const mxArray* array) {
  const mwSize* dims = mxGetDimensions(array);
  std::string text;
  for (mwSize d = 0; d < mxGetNumberOfDimensions(array); ++d)
    text += (d ? "x" : "") + std::to_string(dims[d]);
  return text;
}

std::string describeArray(const mxArray* array, const std::string& note,
                          const PrintOptions& options) {
  const size_t count = mxGetNumberOfElements(array);
  std::string out = "C: " + sizeText(array) + " " +
                    className(mxGetClassID(array)) +
                    (mxIsComplex(array) ? " complex" : "");
  if (!note.empty()) out += " (" + note + ")";
  if (count == 0) return out + " (empty)\n";
  out += "\n";

  std::vector<size_t> dims;
  const mwSize* extents = mxGetDimensions(array);
  for (mwSize d = 0; d < mxGetNumberOfDimensions(array); ++d)
    dims.push_back(static_cast<size_t>(extents[d]));
  std::vector<std::string> texts(count);
  for (size_t i = 0; i < count; ++i)
    if (!elementText(array, i, options, &texts[i]))
      return out + "  (values of this class are not shown)\n";

  const size_t rows = dims[0];
  const size_t columns = dims[1];
  const size_t pageSize = rows * columns;
  const size_t pages = count / pageSize;
  for (size_t page = 0; page < pages; ++page) {
    const size_t base = page * pageSize;
    size_t width = 0;
    for (size_t i = base; i < base + pageSize; ++i)
      width = texts[i].size() > width ? texts[i].size() : width;
    if (dims.size() > 2) out += pageLabel(dims, page) + "\n";
    for (size_t r = 0; r < rows; ++r) {
      for (size_t c = 0; c < columns; ++c) {
        const std::string& text = texts[base + c * rows + r];
        out += std::string(2 + width - text.size(), ' ') + text;
      }
      out += "\n";
    }
  }
  return out;
}

}  // namespace kelocli
