// Command-line tool: result text. Reads the array only through the host's
// mx* queries, so what is printed is what a plug-in handed back. Each page
// is read twice, once for its column width and once to write it, so no
// text is held beyond one block.
#include "result_printer.h"

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <vector>

#include "number_text.h"

namespace kelocli {
namespace {

// Prints an array as a header line followed by its pages, a short summary, or a note that its
// values are not shown. printArray fetches the planes once, elementText turns one element at a
// time into text in a small buffer, and the page and summary loops pass that text to writeText. A
// TextSink with a file writes its text out once this many bytes are held; without a file it keeps
// the text, which describeArray returns. A failed write marks the sink and later text is dropped,
// so finishText must come last, both to push out the remainder and to report the failure.
constexpr size_t kBlockBytes = size_t{1} << 16;
// Room for one element: two numbers, a sign, "i" or ",".
constexpr size_t kElementCapacity = 2 * kNumberTextCapacity + 2;
// Elements shown at each end of the storage order by --summary.
constexpr size_t kSummaryEnds = 3;

// Char has a name here although printable() refuses it: the header then still tells the class when
// the values are withheld.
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

// The planes of C, fetched once.
struct ElementSource {
  // Selects the element type both planes are read as. The planes belong to the array, which must
  // outlive this struct.
  mxClassID classId;
  const void* re;
  const void* im;  // null for a real array
};

template <typename Integer>
size_t integerAt(const void* plane, size_t i, char* out) {
  const Integer value = static_cast<const Integer*>(plane)[i];
  // The longest 64-bit value, -9223372036854775808, takes 20 characters, so 24 is enough. The
  // 8-bit types come out as numbers, not as characters.
  return static_cast<size_t>(std::to_chars(out, out + 24, value).ptr - out);
}

// Element i of an integer plane; 0 for a class that is not integer.
size_t integerText(mxClassID classId, const void* plane, size_t i, char* out) {
  switch (classId) {
    case mxINT8_CLASS: return integerAt<int8_t>(plane, i, out);
    case mxUINT8_CLASS: return integerAt<uint8_t>(plane, i, out);
    case mxINT16_CLASS: return integerAt<int16_t>(plane, i, out);
    case mxUINT16_CLASS: return integerAt<uint16_t>(plane, i, out);
    case mxINT32_CLASS: return integerAt<int32_t>(plane, i, out);
    case mxUINT32_CLASS: return integerAt<uint32_t>(plane, i, out);
    case mxINT64_CLASS: return integerAt<int64_t>(plane, i, out);
    case mxUINT64_CLASS: return integerAt<uint64_t>(plane, i, out);
    default: return 0;
  }
}

// Must agree with elementText: a class accepted here without a case there or in integerText would
// yield no digits.
bool printable(mxClassID classId) {
  switch (classId) {
    case mxDOUBLE_CLASS: case mxSINGLE_CLASS: case mxLOGICAL_CLASS:
    case mxINT8_CLASS: case mxUINT8_CLASS: case mxINT16_CLASS:
    case mxUINT16_CLASS: case mxINT32_CLASS: case mxUINT32_CLASS:
    case mxINT64_CLASS: case mxUINT64_CLASS:
      return true;
    default:
      return false;
  }
}

// "RE,IM" in the bit form, "RE+IMi" otherwise.
template <typename Float>
size_t floatElement(const ElementSource& source, size_t i, bool bits,
                    size_t (*writeReal)(Float, char*),
                    size_t (*writeBits)(Float, char*),
                    size_t (*writeComplexPair)(Float, Float, char*), char* out) {
  // The caller supplies the writers that match Float, so one body serves double and single in both
  // styles.
  const Float re = static_cast<const Float*>(source.re)[i];
  if (source.im == nullptr) return bits ? writeBits(re, out) : writeReal(re, out);
  const Float im = static_cast<const Float*>(source.im)[i];
  if (!bits) return writeComplexPair(re, im, out);
  // For the double 1+2i this gives 0x3ff0000000000000,0x4000000000000000, which is 18 + 1 + 18 =
  // 37 characters.
  size_t length = writeBits(re, out);
  out[length++] = ',';
  return length + writeBits(im, out + length);
}

// The text of element i at out; the class is one printable() accepts.
size_t elementText(const ElementSource& source, size_t i,
                   const PrintOptions& options, char* out) {
  switch (source.classId) {
    case mxDOUBLE_CLASS:
      return floatElement<double>(source, i, options.bits, writeDouble,
                                  writeDoubleBits, writeComplex, out);
    case mxSINGLE_CLASS:
      return floatElement<float>(source, i, options.bits, writeSingle,
                                 writeSingleBits, writeComplexSingle, out);
    // Every byte value is shown, so a logical other than 0/1 is visible.
    case mxLOGICAL_CLASS: return integerAt<uint8_t>(source.re, i, out);
    default: break;
  }
  size_t length = integerText(source.classId, source.re, i, out);
  if (source.im == nullptr) return length;
  // The imaginary part goes to its own buffer so that its first character can be seen before
  // joining: 3 and -4 give 3-4i, while 3 and 4 need the added plus and give 3+4i.
  char imag[kNumberTextCapacity];
  const size_t imagLength = integerText(source.classId, source.im, i, imag);
  if (imag[0] != '-') out[length++] = '+';
  for (size_t k = 0; k < imagLength; ++k) out[length++] = imag[k];
  out[length++] = 'i';
  return length;
}

void writeString(TextSink* sink, const std::string& text) {
  writeText(sink, text.data(), text.size());
}

// The "(:,:,k,l)" label of page p for the extents beyond the second.
std::string pageLabel(const std::vector<size_t>& dims, size_t page) {
  std::string label = "(:,:";
  // The third extent varies fastest. With dims 2x3x4x5, page 5 gives 5 % 4 + 1 = 2, then 5 / 4 = 1
  // and 1 % 5 + 1 = 2, so the label is (:,:,2,2).
  for (size_t d = 2; d < dims.size(); ++d) {
    label += "," + std::to_string(page % dims[d] + 1);
    page /= dims[d];
  }
  return label + ")\n";
}

void printPage(const ElementSource& source, size_t base, size_t rows,
               size_t columns, const PrintOptions& options, TextSink* sink) {
  char element[kElementCapacity];
  size_t width = 0;
  // First pass: finds the longest text on this page, so column widths can differ from page to
  // page.
  for (size_t i = base; i < base + rows * columns; ++i) {
    const size_t length = elementText(source, i, options, element);
    if (length > width) width = length;
  }
  // Right-aligns with at least two blanks between columns. At width 3 a one-character element gets
  // 5 - 1 = 4 blanks.
  const std::string padding(2 + width, ' ');
  for (size_t r = 0; r < rows && !sink->failed; ++r) {
    for (size_t c = 0; c < columns; ++c) {
      // Storage runs down the columns while output runs along a row, so the next column is rows
      // elements further on. The text must equal that of the first pass, or the padding
      // subtraction below could wrap.
      const size_t length = elementText(source, base + c * rows + r, options, element);
      writeText(sink, padding.data(), padding.size() - length);
      writeText(sink, element, length);
    }
    writeText(sink, "\n", 1);
  }
}

void printSummary(const ElementSource& source, size_t count,
                  const PrintOptions& options, TextSink* sink) {
  // Seven elements is the smallest count that is cut: 1 to 3 and 5 to 7 are shown.
  const bool elided = count > 2 * kSummaryEnds;
  const std::string ends = std::to_string(kSummaryEnds);
  writeString(sink, "  " + std::to_string(count) +
                        (count == 1 ? " element:\n"
                         : elided   ? " elements, the first " + ends +
                                        " and the last " + ends +
                                        " in storage order:\n"
                                    : " elements in storage order:\n"));
  char element[kElementCapacity];
  for (size_t i = 0; i < count; ++i) {
    if (elided && i == kSummaryEnds) {
      writeString(sink, "  ...\n");
      // Jumps to the tail and prints its first element in this same turn. With 10 elements i goes
      // from 3 to 7, so C(8) follows the dots; as the tail starts beyond kSummaryEnds, the jump
      // happens once.
      i = count - kSummaryEnds;
    }
    writeString(sink, "  C(" + std::to_string(i + 1) + ") = ");
    writeText(sink, element, elementText(source, i, options, element));
    writeText(sink, "\n", 1);
  }
}

}  // namespace

namespace {

void failSink(TextSink* sink) {
  // Setting the flag makes writeText ignore what follows. errno is saved before the clear, ahead
  // of further library calls that might change it.
  sink->failed = true;
  sink->error = errno;
  sink->text.clear();
}

void writeHeld(TextSink* sink) {
  // Zeroed first so that a stale code from earlier work is not reported if the write fails without
  // setting errno.
  errno = 0;
  if (std::fwrite(sink->text.data(), 1, sink->text.size(), sink->file) !=
      sink->text.size())
    return failSink(sink);
  sink->text.clear();
}

}  // namespace

void writeText(TextSink* sink, const char* text, size_t length) {
  if (sink->failed) return;
  sink->text.append(text, length);
  // The size is tested after appending, so a block can exceed kBlockBytes by part of the last
  // piece; pieces are not split here.
  if (sink->file != nullptr && sink->text.size() >= kBlockBytes) writeHeld(sink);
}

bool finishText(TextSink* sink) {
  // Without a file there is nothing to push out, and the text stays in the sink for its owner.
  if (sink->file == nullptr || sink->failed) return !sink->failed;
  if (!sink->text.empty()) writeHeld(sink);
  if (sink->failed) return false;
  errno = 0;
  // The flush alone is not enough: it can succeed while the stream's error flag still stands from
  // an earlier write.
  if (std::fflush(sink->file) != 0 || std::ferror(sink->file)) failSink(sink);
  return !sink->failed;
}

std::string sizeText(const mxArray* array) {
  const mwSize* dims = mxGetDimensions(array);
  std::string text;
  for (mwSize d = 0; d < mxGetNumberOfDimensions(array); ++d)
    text += (d ? "x" : "") + std::to_string(dims[d]);
  return text;
}

void printArray(const mxArray* array, const std::string& note,
                const PrintOptions& options, TextSink* sink) {
  const size_t count = mxGetNumberOfElements(array);
  const ElementSource source{mxGetClassID(array), mxGetData(array),
                             mxIsComplex(array) ? mxGetImagData(array) : nullptr};
  writeString(sink, "C: " + sizeText(array) + " " + className(source.classId) +
                        (source.im ? " complex" : "") +
                        (note.empty() ? "" : " (" + note + ")") +
                        (count == 0 ? " (empty)\n" : "\n"));
  // Must come before the page loop: a 0x3 array has a page size of 0, and the division there would
  // be by zero.
  if (count == 0) return;
  if (!printable(source.classId)) {
    writeString(sink, "  (values of this class are not shown)\n");
    return;
  }
  if (options.summary) {
    printSummary(source, count, options, sink);
    return;
  }
  std::vector<size_t> dims;
  const mwSize* extents = mxGetDimensions(array);
  for (mwSize d = 0; d < mxGetNumberOfDimensions(array); ++d)
    dims.push_back(static_cast<size_t>(extents[d]));
  const size_t pageSize = dims[0] * dims[1];
  // A 2x3x4 array has 24 / 6 = 4 pages, starting at elements 0, 6, 12 and 18. A two-dimensional
  // array is a single page and gets no label.
  for (size_t page = 0; page < count / pageSize && !sink->failed; ++page) {
    if (dims.size() > 2) writeString(sink, pageLabel(dims, page));
    printPage(source, page * pageSize, dims[0], dims[1], options, sink);
  }
}

std::string describeArray(const mxArray* array, const std::string& note,
                          const PrintOptions& options) {
  // The sink's file is not set, so the whole text gathers in memory and finishText is not needed.
  TextSink sink;
  printArray(array, note, options, &sink);
  return sink.text;
}

}  // namespace kelocli
