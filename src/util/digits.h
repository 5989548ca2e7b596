#ifndef ZUL_UTIL_DIGITS_H_
#define ZUL_UTIL_DIGITS_H_

#include <string>
#include <string_view>

namespace zul {

// Packs a digit text two digits per byte (128 + 10 * high + low); blanks and other characters
// count as 0, an odd length gets a 0 low digit in the last byte. Never fails.
std::string PackDigits(std::string_view digits);

// Two digits per byte of (byte AND 127), only the last two digits of values of 100 and more.
std::string UnpackDigits(std::string_view packed);

// The digits of the magnitude of a whole number, left-filled with "0" and cut on the left to
// `width` characters.
std::string ZeroPad(double value, int width);

}  // namespace zul

#endif  // ZUL_UTIL_DIGITS_H_
