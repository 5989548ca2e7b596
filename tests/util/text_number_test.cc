/*
 * Checks reading the number at the start of a text, then rounding it half to even into sixteen
 * bits, with two ways of handling values out of range.
 */
#include "util/text_number.h"

#include <gtest/gtest.h>

#include <string>

namespace zul {
namespace {

TEST(TextToNumber, ReadsTheLeadingNumber) {
  struct Case {
    std::string text;
    double expected;
  };
  // D serves as an exponent letter like E, and an exponent without digits is ignored; &H, &O or
  // &Q, and &B read hexadecimal, octal and binary, stopping at the first digit outside the base,
  // as in "&b102".
  const Case kCases[] = {
      {"", 0},      {"word", 0},    {"42", 42},     {"  \t\r\n7", 7}, {"-3.25", -3.25},
      {"+8", 8},    {"1.5e2", 150}, {"1.5D2", 150}, {"2d-1", 0.2},    {"3E", 3},
      {"3e+", 3},   {"12abc", 12},  {"5 ", 5},      {" 5", 5},        {"1 2", 1},
      {".5", 0.5},  {"-", 0},       {".", 0},       {"&H1F", 31},     {"&hff", 255},
      {"&O17", 15}, {"&Q17", 15},   {"&B101", 5},   {"&b102", 2},     {"&HZ", 0},
      {"&X1", 0},   {"  &H10", 16}, {"1,5", 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_DOUBLE_EQ(TextToNumber(c.text), c.expected);
  }
}

TEST(TextToNumber, RoundsHalfToEvenIntoSixteenBits) {
  struct Case {
    std::string text;
    int16_t clamped;
    int16_t wrapped;
  };
  // Out of range, TextToInt16 gives -32768 on either side, while the wrapped form works modulo
  // 65536: 131071 - 131072 = -1.
  const Case kCases[] = {
      {"0.5", 0, 0},
      {"1.5", 2, 2},
      {"2.5", 2, 2},
      {"-0.5", 0, 0},
      {"-1.5", -2, -2},
      {"2.4999", 2, 2},
      {"32767", 32767, 32767},
      {"32767.5", -32768, -32768},
      {"32768", -32768, -32768},
      {"65537", -32768, 1},
      {"-32769", -32768, 32767},
      {"-32768", -32768, -32768},
      {"1e300", -32768, 0},
      {"65536", -32768, 0},
      {"131071", -32768, -1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TextToInt16(c.text), c.clamped);
    EXPECT_EQ(TextToInt16Wrapped(c.text), c.wrapped);
  }
}

}  // namespace
}  // namespace zul
