#ifndef ZUL_LOCALE_NUMBER_MASK_H_
#define ZUL_LOCALE_NUMBER_MASK_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace zul {

// What a picture mask says before any number goes through it. Positions count from 1.
struct NumberMask {
  std::string_view text;
  bool is_signed = false;  // holds "-" or "+": the sign shows only there
  size_t point = 0;        // the first ".", 0 without one
  size_t after_point = 0;  // digit and sign positions after the point (0 without a point)
  size_t decimals = 0;     // the unbroken run of digit positions right after the point
};

NumberMask ParseNumberMask(std::string_view mask);

// `value` through the picture `mask`: "9" a digit or 0, "Z"/"z" a digit or a blank, "*" a digit
// or a star, "." the `decimal` character, "," the `thousands` character, "-" and "+" sign
// positions, anything else itself. Rounds half to even at the last decimal. A number too wide
// for the mask gives its plain digits right-aligned and cut on the right, or a row of "!" when
// even its integer part does not fit; an infinite or NaN value, or one whose scaled magnitude
// is beyond the 64-bit float range, gives a row of "!". The result always has the mask's length.
std::string FormatNumber(std::string_view mask, double value, char decimal, char thousands);

}  // namespace zul

#endif  // ZUL_LOCALE_NUMBER_MASK_H_
