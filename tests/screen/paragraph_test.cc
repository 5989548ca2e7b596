#include "screen/paragraph.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zul {
namespace {

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line;
  return text;
}

TEST(FormatParagraph, BreaksAndAlignsLines) {
  struct Case {
    std::string text;
    int indent;
    int width;
    std::string alignment;
    std::vector<std::string> lines;
  };
  const Case kCases[] = {
      {"aaa bbb ccc", 0, 10, "L", {"aaa bbb   ", "ccc       "}},
      {"aaa bbb ccc", 0, 10, "E", {"aaa bbb   ", "ccc       "}},
      {"aaa bbb ccc", 0, 10, "i", {"aaa bbb   ", "ccc       "}},
      {"aaa bbb ccc", 0, 10, "R", {"   aaa bbb", "       ccc"}},
      {"aaa bbb ccc", 0, 10, "d", {"   aaa bbb", "       ccc"}},
      {"aaa bbb ccc", 0, 10, "C", {" aaa bbb  ", "   ccc    "}},
      {"aaa bbb ccc", 0, 10, "N", {"aaa bbb---", "ccc-------"}},
      {"aaa bbb ccc", 0, 10, "A", {"aaa    bbb", "ccc"}},
      {"aaa bbb ccc", 0, 10, "b", {"aaa    bbb", "ccc"}},
      {"aaa bbb ccc", 0, 10, "X", {"aaa bbb", "ccc"}},
      {"aaa bbb ccc", 0, 10, "LL", {"aaa bbb", "ccc"}},
      {"aaa bbb ccc", 0, 10, "", {"aaa bbb", "ccc"}},
      {"aaa bbb ccc", 3, 10, "L", {"   aaa bbb", "ccc       "}},
      {"aaa bbb ccc ddd", -3, 10, "L", {"aaa bbb   ", "   ccc ddd"}},
      {"abcdefghijklmno", 0, 10, "L", {"abcdefghij", "klmno     "}},
      {"aaa  bbb ccc", 0, 7, "R", {"   aaa ", "bbb ccc"}},
      {"a bb cc ddd", 0, 10, "A", {"a  bb   cc", "ddd"}},
      {"aa bb cc ddd", 0, 10, "A", {"aa  bb  cc", "ddd"}},
      // The first round of extra blanks starts after the first gap past the indent.
      {"aa bb cc dd ee ff", -2, 12, "A", {"aa bb  cc dd", "  ee ff"}},
      // A line without a gap after its indent is left as it is.
      {"abcde fghijklm", 0, 10, "A", {"abcde", "fghijklm"}},
      {"abcde fghijklm", 3, 10, "A", {"   abcde", "fghijklm"}},
      // Blanks before the end of the text are dropped; before a blank break they stay.
      {"aaa  ", 0, 5, "R", {"  aaa"}},
      {"aaa   ", 0, 5, "R", {"aaa  "}},
      // A control character takes no column, and one after a word stays with it.
      {"a\x0e"
       "aa bbb ccc",
       0,
       10,
       "L",
       {"a\x0e"
        "aa bbb   ",
        "ccc       "}},
      {"abcde\x0e fg", 0, 5, "L", {"abcde\x0e", "fg   "}},
      {"", 0, 10, "L", {}},
      {"   ", 0, 10, "L", {"          "}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::Message() << "\"" << c.text << "\" indent " << c.indent << " width "
                                      << c.width << " " << c.alignment);
    std::string text = c.text;
    FormatParagraph(text, c.indent, c.width, c.alignment);
    EXPECT_EQ(text, Joined(c.lines));
  }
}

TEST(FormatParagraph, WidthNotAboveTheIndentLeavesTheText) {
  std::string text = "aaa bbb";
  FormatParagraph(text, -5, 5, "L");
  EXPECT_EQ(text, "aaa bbb");
}

}  // namespace
}  // namespace zul
