/*
 * Checks packing digit strings two to a byte and back, and writing numbers zero-padded to a fixed
 * width.
 */
#include "util/digits.h"

#include <gtest/gtest.h>

#include <string>

namespace zul {
namespace {

TEST(PackDigits, PacksTwoDigitsPerByte) {
  struct Case {
    std::string digits;
    std::string packed;
  };
  // Each digit pair becomes 128 plus its value, so "20" is 0x94; a space or hyphen counts as 0,
  // and an odd count gets a trailing 0: "123" gives 12 and 30.
  const Case kCases[] = {
      {"20240315", "\x94\x98\x83\x8f"},
      {"0101", "\x81\x81"},
      {"15821005", "\x8f\xd2\x8a\x85"},
      {" 315", "\x83\x8f"},
      {"123", "\x8c\x9e"},
      {"2024 3 5", "\x94\x98\x83\x85"},
      {"2024-3-5", "\x94\x98\x83\x85"},
      {"", ""},
      {"00000000", "\x80\x80\x80\x80"},
      {"2024315", "\x94\x98\x9f\xb2"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.digits);
    EXPECT_EQ(PackDigits(c.digits), c.packed);
  }
}

TEST(UnpackDigits, WritesTwoDigitsPerByte) {
  EXPECT_EQ(UnpackDigits("\x94\x98\x83\x8f"), "20240315");
  EXPECT_EQ(UnpackDigits(PackDigits("123")), "1230");
  // The top bit is dropped and the rest written modulo 100: 0xe4 leaves 100, written 00, and 0x7f
  // leaves 127, written 27.
  EXPECT_EQ(UnpackDigits("\xe4"), "00");
  EXPECT_EQ(UnpackDigits("\x7f"), "27");
  EXPECT_EQ(UnpackDigits("\x05"), "05");
  EXPECT_EQ(UnpackDigits(""), "");
}

TEST(PackedDate, ComparesInDateOrder) {
  // With each byte being 128 plus a pair, byte order follows digit order, so packed dates sort
  // like the dates.
  EXPECT_LT(PackDigits("15821004"), PackDigits("15821005"));
  EXPECT_LT(PackDigits("20231231"), PackDigits("20240101"));
}

TEST(ZeroPad, FillsAndCutsOnTheLeft) {
  EXPECT_EQ(ZeroPad(20240315, 8), "20240315");
  EXPECT_EQ(ZeroPad(7, 2), "07");
  EXPECT_EQ(ZeroPad(123, 2), "23");
  EXPECT_EQ(ZeroPad(-5, 3), "005");
  EXPECT_EQ(ZeroPad(4025, 5), "04025");
  EXPECT_EQ(ZeroPad(5, 0), "");
  EXPECT_EQ(ZeroPad(999999999999999, 15), "999999999999999");
  // The sign is dropped and the fraction cut off.
  EXPECT_EQ(ZeroPad(-7.9, 2), "07");
  // Past what a 64-bit integer holds, the digits still come out whole.
  EXPECT_EQ(ZeroPad(1.5e18, 20), "01500000000000000000");
  EXPECT_EQ(ZeroPad(1e20, 21), "100000000000000000000");
  EXPECT_EQ(ZeroPad(1e20, 3), "000");
}

}  // namespace
}  // namespace zul
