// Command-line tool: user text shown inside a one-line message. Control
// characters and bytes beyond ASCII are escaped, so a message never splits
// and a caret can be placed under the byte it points at.
#ifndef KELO_CLI_MESSAGE_TEXT_H
#define KELO_CLI_MESSAGE_TEXT_H

#include <cstddef>
#include <string>

namespace kelocli {

// Printable ASCII as it is; \n, \r, \t and \\ as those escapes; every
// other byte as \xHH.
std::string escapedText(const std::string& text);

// Two lines, each indented by two spaces: the escaped text, cut to a window
// of about 72 columns around the culprit when longer, and a caret under the
// byte at the 1-based column (one past the end for "end of the literal").
std::string pointAt(const std::string& text, size_t column);

}  // namespace kelocli

#endif
