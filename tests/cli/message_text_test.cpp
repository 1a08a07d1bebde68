// Command-line tool tests: user text inside one-line messages is escaped,
// and the caret stands under the byte it names in the escaped text.
#include <gtest/gtest.h>

#include "message_text.h"

namespace {

using kelocli::escapedText;
using kelocli::pointAt;

TEST(CliMessageText, ControlAndNonAsciiBytesAreEscaped) {
  static const struct {
    const char* text;
    const char* escaped;
  } cases[] = {
      {"[1 2; 3 4]", "[1 2; 3 4]"},                    // printable ASCII kept
      {"[1\n2]", "[1\\n2]"},                            // a raw newline
      {"\t1\r", "\\t1\\r"},
      {"a\\b", "a\\\\b"},                               // so \n stays unambiguous
      {"\xc3\xa9", "\\xc3\\xa9"},                       // both bytes of a UTF-8 é
      {"\x01\x1f\x7f\xff", "\\x01\\x1f\\x7f\\xff"},
  };
  for (const auto& c : cases) EXPECT_EQ(escapedText(c.text), c.escaped) << c.escaped;
  EXPECT_EQ(escapedText(std::string("1\0" "2", 3)), "1\\x002");
}

// The caret goes under the first character of the culprit's escape.
TEST(CliMessageText, CaretStandsUnderTheCulpritInTheEscapedText) {
  static const struct {
    const char* text;
    size_t column;
    const char* shown;
  } cases[] = {
      {"[1 x]", 4, "  [1 x]\n     ^\n"},
      {"[1\t\tx]", 5, "  [1\\t\\tx]\n        ^\n"},
      {"[1\nx]", 4, "  [1\\nx]\n      ^\n"},
      {"[\xc3\xa9]", 2, "  [\\xc3\\xa9]\n   ^\n"},
      {"[\xc3\xa9]", 3, "  [\\xc3\\xa9]\n       ^\n"},
      {"[1 2", 5, "  [1 2\n      ^\n"},     // one past the end: end of text
      {"", 1, "  \n  ^\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(pointAt(c.text, c.column), c.shown) << c.text;
}

// A long literal is cut to a window around the culprit, so the message
// stays a line; the caret keeps its place in what is shown.
TEST(CliMessageText, LongTextIsCutAroundTheCulprit) {
  const std::string text = std::string(200, '1') + "x" + std::string(200, '2');
  const std::string shown = pointAt(text, 201);
  const std::string expected = "  ..." + std::string(36, '1') + "x" +
                               std::string(36, '2') + "...\n  " +
                               std::string(39, ' ') + "^\n";
  EXPECT_EQ(shown, expected);
  // At the start only the end is cut, at the end only the start.
  EXPECT_EQ(pointAt(text, 1).substr(0, 6), "  1111");
  EXPECT_EQ(pointAt(text, 1).find("...\n"), 2 + 37u);
  EXPECT_EQ(pointAt(text, 402), "  ..." + std::string(36, '2') + "\n  " +
                                    std::string(39, ' ') + "^\n");
}

}  // namespace
