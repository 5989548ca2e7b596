/*
 * Checks the byte-level text helpers: trimming a chosen set of blank bytes from both ends or
 * spaces from the end, case rules that touch only the letters a to z, and testing whether a string
 * holds one byte throughout. Each row is traced by its input, so a failing row names itself.
 */
#include "util/ascii_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace zul {
namespace {

using namespace std::string_literals;

TEST(AsciiText, TrimsBlanks) {
  struct Case {
    std::string text;
    std::string_view blanks;
    std::string both_ends;
    std::string at_end;  // WithoutTrailingBlanks, which trims spaces only
  };
  // The "s suffix keeps the NUL in the last row; NUL is no blank, so trimming from the end stops
  // at it.
  const Case kCases[] = {
      {"", " ", "", ""},
      {"   ", " ", "", ""},
      {"  a b  ", " ", "a b", "  a b"},
      {"\t a \t", " \t", "a", "\t a \t"},
      {"\t a \t", " ", "\t a \t", "\t a \t"},
      {"a\0 "s, " ", "a\0"s, "a\0"s},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::PrintToString(c.text));
    EXPECT_EQ(TrimBlanks(c.text, c.blanks), c.both_ends);
    EXPECT_EQ(WithoutTrailingBlanks(c.text), c.at_end);
  }
}

TEST(AsciiText, ComparesIgnoringOnlyAsciiCase) {
  EXPECT_TRUE(EqualIgnoringAsciiCase("Sistema", "SISTEMA"));
  EXPECT_TRUE(EqualIgnoringAsciiCase("", ""));
  EXPECT_FALSE(EqualIgnoringAsciiCase("Sistema", "Sistem"));
  EXPECT_FALSE(EqualIgnoringAsciiCase("Sessi\x82", "SESSI\x90"));  // é and É are not letters here
  EXPECT_FALSE(EqualIgnoringAsciiCase("@", "`"));                  // 0x40 and 0x60 differ by 32
  EXPECT_EQ(AsciiUpper('z'), 'Z');
  // '{' comes right after 'z' and stays as it is.
  EXPECT_EQ(AsciiUpper('{'), '{');
}

TEST(AsciiText, ConsistsOnlyOf) {
  EXPECT_TRUE(ConsistsOnlyOf("", ' '));
  EXPECT_TRUE(ConsistsOnlyOf("   ", ' '));
  EXPECT_FALSE(ConsistsOnlyOf("  x", ' '));
  EXPECT_TRUE(ConsistsOnlyOf("\xDB\xDB", 0xDB));  // bytes compare unsigned
  EXPECT_FALSE(ConsistsOnlyOf("\0"s, ' '));
}

}  // namespace
}  // namespace zul
