// Command-line tool: escaping and the caret line of bad-operand messages.
#include "message_text.h"

#include <vector>

namespace kelocli {
namespace {

// Columns of text kept on each side of the culprit in a long literal.
constexpr size_t kContext = 36;

void appendEscaped(unsigned char byte, std::string* out) {
  switch (byte) {
    case '\n': *out += "\\n"; return;
    case '\r': *out += "\\r"; return;
    case '\t': *out += "\\t"; return;
    case '\\': *out += "\\\\"; return;
    default: break;
  }
  if (byte >= 0x20 && byte < 0x7F) {
    *out += static_cast<char>(byte);
    return;
  }
  const char* hex = "0123456789abcdef";
  *out += "\\x";
  *out += hex[byte >> 4];
  *out += hex[byte & 0xF];
}

}  // namespace

std::string escapedText(const std::string& text) {
  std::string out;
  for (char c : text) appendEscaped(static_cast<unsigned char>(c), &out);
  return out;
}

std::string pointAt(const std::string& text, size_t column) {
  // starts[i]: where byte i begins in the escaped text; starts[size] its end.
  std::string escaped;
  std::vector<size_t> starts;
  for (char c : text) {
    starts.push_back(escaped.size());
    appendEscaped(static_cast<unsigned char>(c), &escaped);
  }
  starts.push_back(escaped.size());
  const size_t at = column == 0 ? 0 : column - 1 < text.size() ? column - 1 : text.size();
  const size_t caret = starts[at];
  size_t first = 0;
  size_t last = text.size();
  if (escaped.size() > 2 * kContext) {
    while (first < at && caret - starts[first] > kContext) ++first;
    while (last > at && starts[last] - caret > kContext + 1) --last;
  }
  const bool cutBefore = first > 0;
  const bool cutAfter = last < text.size();
  std::string shown = (cutBefore ? "..." : "") +
                      escaped.substr(starts[first], starts[last] - starts[first]) +
                      (cutAfter ? "..." : "");
  const size_t caretColumn = caret - starts[first] + (cutBefore ? 3 : 0);
  return "  " + shown + "\n  " + std::string(caretColumn, ' ') + "^\n";
}

}  // namespace kelocli
