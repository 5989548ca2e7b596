/*
 * Tests FormatNumber, which lays a value into a picture mask. In these cases Z is a digit blanked
 * when leading, 9 a digit shown as 0, and * a digit filled with stars. ',' and '.' mark the
 * thousands and decimal places, printed with the caller's characters. A leading '+' or '-' or a
 * trailing '-' marks where the sign goes, and any other character is a literal kept in place. A
 * value that does not fit gives the plain number cut to the mask's width, or '!' in every
 * position.
 */
#include "locale/number_mask.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace zul {
namespace {

// The expected text keeps the mask's length, padded with spaces or fill.
struct Case {
  std::string mask;
  double value;
  std::string text;
};

void CheckAll(const Case* begin, const Case* end, char decimal, char thousands) {
  for (const Case* c = begin; c != end; ++c) {
    // The trace names the mask and value, so a failing row can be found in the table.
    SCOPED_TRACE(testing::Message() << "mask " << c->mask << " value " << c->value);
    EXPECT_EQ(FormatNumber(c->mask, c->value, decimal, thousands), c->text);
  }
}

TEST(FormatNumber, MasksWithTheDefaultCharacters) {
  // For example, 1234.5 in "ZZ,ZZ9.99" gives " 1.234'50": the leading Z stays blank, the comma
  // prints as '.', and the point as the apostrophe. Without a sign position, a minus sits just
  // left of the first digit shown; a trailing '-' takes the sign instead and shows a space for a
  // positive value. In "99,999", -12 gives "00.-12", because the sign takes a digit place.
  const Case kCases[] = {
      {"ZZ,ZZ9.99", 1234.5, " 1.234'50"},
      {"ZZ,ZZ9.99", 0, "     0'00"},
      {"ZZ,ZZ9.99", -12.345, "   -12'34"},
      {"ZZ,ZZ9.99", 0.375, "     0'38"},
      {"ZZ,ZZ9.99-", -12.345, "    12'34-"},
      {"ZZ,ZZ9.99-", 12.345, "    12'34 "},
      {"ZZ,ZZ9", 12345, "12.345"},
      {"ZZ,ZZ9", -345, "  -345"},
      {"ZZ,ZZ9", 1234567, "!!!!!!"},
      {"99,999", 345, "00.345"},
      {"99,999", -12, "00.-12"},
      {"9999", -12, "0-12"},
      {"ZZZ.ZZ", 1.5, "  1'5 "},
      {"ZZZ.ZZ", 1, "  1   "},
      {"ZZZ.ZZ", 0, "      "},
      {"ZZZ.ZZ", -0.05, "  -'05"},
      {"ZZZ", 0, "   "},
      {"ZZZ", 0.3, "  0"},
      {"ZZZ", 2.5, "  2"},
      {"ZZZ", 3.5, "  4"},
      {"**,**9.99", 345.1, "***345'10"},
      {"+ZZ9", 5, "+  5"},
      {"+ZZ9", -5, "-  5"},
      {"ZZ9", -12, "-12"},
      {"ZZ9", -123, "!!!"},
      {"9.99", 12.5, "12'5"},
      {"99/99/9999", 15032024, "15/03/2024"},
      {"-ZZ,ZZZ,ZZZ,ZZZ,ZZ9.99", -1234567.891, "-         1.234.567'89"},
      {"-ZZ,ZZZ,ZZZ,ZZZ,ZZ9.99", 42, "                 42'00"},
      // Ties go to the even neighbour of the scaled 64-bit float, with no decimal correction.
      {"ZZ9.99", 0.125, "  0'12"},
      {"ZZ9.99", 12.345, " 12'34"},
      {"ZZ9.99", 1.005, "  1'00"},
      {"zz9.99", 2.675, "  2'68"} /* 267.5 */,
      // Stars fill the integer side only.
      {"***.**", 0, "***'00"},
      {"**9", -5, "*-5"},
      // Literals stay in place, also where no digit reaches.
      {"$ZZ9", 7, "$  7"},
      {"Z9 kg", 3, " 3 kg"},
      // Too wide: the plain number, cut on the right, or "!" when even the integer part fails.
      {"ZZ9.9", -123.45, "-123'"},
      {"9.9", -1.25, "-1'"},
      {"99", -1.5, "-2"},
      {"9", -1, "!"},
      {"", 12, ""},
      {"", 0, ""},
  };
  // An apostrophe for the decimal and '.' for thousands keep the output characters distinct from
  // the mask's.
  CheckAll(std::begin(kCases), std::end(kCases), '\'', '.');
}

TEST(FormatNumber, UsesTheUsersDecimalAndThousandsCharacters) {
  // In the last row, seven digits plus the sign overflow "Z,ZZZ,ZZ9.9", so the plain number
  // appears without grouping, cut to 11 characters.
  const Case kCases[] = {
      {"ZZ,ZZ9.99", 1234.5, " 1.234,50"},
      {"9.99", 12.5, "12,5"},
      {"Z,ZZZ,ZZ9.9", -1234567.25, " -1234567,2"},
  };
  CheckAll(std::begin(kCases), std::end(kCases), ',', '.');
}

TEST(FormatNumber, CalculatorMask) {
  const std::string mask = "-Z,ZZZ,ZZZ,ZZZ,ZZZ,ZZ9.999999999999999";
  // With 15 decimals, 0.1 prints as 0'100000000000000 and -2/3 rounds its last digit up to 7;
  // -1e21 overflows even the fallback and fills all 22 places with '!'.
  const Case kCases[] = {
      {mask, 0.1, "                     0'100000000000000"},
      {mask, -2.0 / 3, "-                    0'666666666666667"},
      {mask, 1e20, "  99999999999999996863'366107917975552"},
      {"-Z,ZZZ,ZZZ,ZZZ,ZZZ,ZZ9", 9.9e15, " 9.900.000.000.000.000"},
      {"-Z,ZZZ,ZZZ,ZZZ,ZZZ,ZZ9", -1e21, "!!!!!!!!!!!!!!!!!!!!!!"},
  };
  CheckAll(std::begin(kCases), std::end(kCases), '\'', '.');
}

TEST(FormatNumber, HugeAndNonFiniteValues) {
  const double kInfinity = std::numeric_limits<double>::infinity();
  const double kNan = std::numeric_limits<double>::quiet_NaN();
  const double kSubnormal = std::numeric_limits<double>::denorm_min();
  // Infinity and NaN give '!' in every place, and an empty mask stays empty. The smallest
  // subnormal rounds to zero but keeps its sign, as "-'00". Values past 64-bit integers print the
  // float's own digits, with zero fill from 9 positions, as the 1e24 row shows.
  const Case kCases[] = {
      {"ZZ9.99", kInfinity, "!!!!!!"},
      {"ZZ9.99", -kInfinity, "!!!!!!"},
      {"ZZ9.99", kNan, "!!!!!!"},
      {"", kNan, ""},
      {"ZZ9.99", kSubnormal, "  0'00"},
      {"ZZ9.99", -kSubnormal, "  -'00"},
      // Beyond 64-bit integers: the exact digits of the float, no overflow.
      {std::string(25, '9'), 1e24, "0999999999999999983222784"},
      {std::string(20, '9'), 18446744073709551616.0, "18446744073709551616"},
      {std::string(21, '9'), 1e20, "100000000000000000000"},
      {std::string(309, 'Z'), 1e308,
       "100000000000000001097906362944045541740492309677311846336810"
       "682903157585404911491537163328978494688899061249669721172515"
       "611590283743140088328307009198146046031271664502933027185697"
       "489699588559043338384466165001178426897626212945177628091195"
       "786707458122783970171784415105291802893207873272974885715430"
       "223118336"},
      {"ZZ9", 1e308, "!!!"},
      // A scaled magnitude beyond the float range cannot be shown.
      {"9." + std::string(300, '9'), 1e10, std::string(302, '!')},
  };
  // The same characters as the default-mask test, so these rows read alike.
  CheckAll(std::begin(kCases), std::end(kCases), '\'', '.');
}

}  // namespace
}  // namespace zul
