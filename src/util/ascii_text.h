#ifndef ZUL_UTIL_ASCII_TEXT_H_
#define ZUL_UTIL_ASCII_TEXT_H_

#include <string_view>

namespace zul {

// `text` without the characters of `blanks` at either end.
inline std::string_view TrimBlanks(std::string_view text, std::string_view blanks = " ") {
  size_t start = text.find_first_not_of(blanks);
  if (start == std::string_view::npos) return {};
  return text.substr(start, text.find_last_not_of(blanks) - start + 1);
}

// `text` without the blanks at its end.
inline std::string_view WithoutTrailingBlanks(std::string_view text) {
  const size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? text.substr(0, 0) : text.substr(0, last + 1);
}

// True when every byte of `text` equals `code`, and for the empty text.
inline bool ConsistsOnlyOf(std::string_view text, unsigned char code) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) != code) return false;
  }
  return true;
}

inline char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

// Equal when only the case of ASCII letters differs; other bytes compare exactly.
inline bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  }
  return true;
}

}  // namespace zul

#endif  // ZUL_UTIL_ASCII_TEXT_H_
