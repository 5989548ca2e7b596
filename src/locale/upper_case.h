#ifndef ZUL_LOCALE_UPPER_CASE_H_
#define ZUL_LOCALE_UPPER_CASE_H_

#include <string>
#include <string_view>

namespace zul {

// `text` with its code page 850 lower-case letters upper-cased, accents kept, through a fixed
// table: a..z and 28 accented letters. Every other byte, ø þ ÿ ß ı µ among them, is kept. The
// result has the length of `text`.
std::string UpperCaseOem(std::string_view text);

}  // namespace zul

#endif  // ZUL_LOCALE_UPPER_CASE_H_
