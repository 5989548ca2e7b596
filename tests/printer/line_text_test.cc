/*
 * Checks AppendFill against a table of cases. Each case copies its text, fills it toward the width
 * with the pattern, counting from the given column, and compares the whole string. Texts already
 * at or past the width are covered too.
 */
#include "printer/line_text.h"

#include <gtest/gtest.h>

#include <string>

namespace zul {
namespace {

using namespace std::string_literals;

TEST(AppendFill, FillsUpToTheWidth) {
  // The column counts against the width: "ab" at column 2 with width 10 gets six dots, ending at 8
  // bytes, not 10.
  struct Case {
    std::string text;
    int16_t width;
    std::string pattern;
    int16_t column;
    std::string expected;
  };
  const Case kCases[] = {
      {"Total", 40, ".", 0, "Total..................................."},
      {"Total", 40, "-=", 0, "Total -=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-="},
      {"ab", 10, ".", 2, "ab......"},
      {"Total", 5, ".", 0, "Total"},
      // Too long for the width: no pattern, but the remainder blanks of the gap.
      {"Totals", 4, "..", 0, "Totals"},
      {"Totals", 4, "abc", 0, "Totals "},
      {"Totals", 0, "abcd", 0, "Totals  "},
      {"", 3, "\f", 0, "\f\f\f"},
      {"x", 1, "..", 5, "x "},
  };
  for (const Case& c : kCases) {
    // Several cases share a text, so the pattern is traced too to name a failing row.
    SCOPED_TRACE(c.text + "|" + c.pattern);
    std::string text = c.text;
    AppendFill(text, c.width, c.pattern, c.column);
    EXPECT_EQ(text, c.expected);
  }
}

}  // namespace
}  // namespace zul
