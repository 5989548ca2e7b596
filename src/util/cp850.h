#ifndef ZUL_UTIL_CP850_H_
#define ZUL_UTIL_CP850_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace zul {

// The Unicode character of a code page 850 byte, as the code page defines it: bytes below 128
// are ASCII, control codes included.
char32_t Cp850Character(uint8_t byte);

// The byte the suite shows, prints and types as the euro sign, in place of the code page's own
// character there (dotless i).
inline constexpr uint8_t kEuroByte = 213;
inline constexpr char32_t kEuroSign = U'\u20AC';

// The character the suite shows for a byte: the code page's, with the euro sign at kEuroByte.
inline char32_t ShownCharacter(uint8_t byte) {
  return byte == kEuroByte ? kEuroSign : Cp850Character(byte);
}

// The UTF-8 bytes of a character of the Basic Multilingual Plane.
std::string Utf8Of(char32_t c);

// UTF-8 text as code page 850: each character the code page has becomes its byte (the euro sign
// kEuroByte), any other character "?", and so does each byte that begins no well-formed character.
std::string Cp850FromUtf8(std::string_view utf8);

}  // namespace zul

#endif  // ZUL_UTIL_CP850_H_
