#ifndef ZUL_UTIL_TEXT_NUMBER_H_
#define ZUL_UTIL_TEXT_NUMBER_H_

#include <cstdint>
#include <string_view>

namespace zul {

// The leading number of a text: blanks, tabs, CRs and LFs skipped, then an optional sign, digits,
// a decimal part and an exponent (E or D); or "&H", "&O", "&Q", "&B" and digits in base 16, 8, 8
// or 2. Reading stops at the first other character; a text without a number gives 0.
double TextToNumber(std::string_view text);

// The remainder of a whole number divided by a power of two, with the sign of `whole`, as fmod
// gives it (but for the sign of a zero); exact, and NaN for an infinity or NaN.
double RemainderOfWhole(double whole, double power_of_two);

// Nearest integer, a half going to the even neighbour.
double RoundHalfEven(double value);

// Rounded to 16 bits; a value outside -32768..32767 becomes -32768.
int16_t ToInt16Clamped(double value);
// Rounded to 16 bits; only the low 16 bits of the rounded value are kept.
int16_t ToInt16Wrapped(double value);

// The leading number of `text`, rounded to 16 bits as ToInt16Clamped does.
int16_t TextToInt16(std::string_view text);
inline int16_t TextToInt16Wrapped(std::string_view text) {
  return ToInt16Wrapped(TextToNumber(text));
}

}  // namespace zul

#endif  // ZUL_UTIL_TEXT_NUMBER_H_
