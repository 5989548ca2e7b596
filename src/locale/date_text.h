#ifndef ZUL_LOCALE_DATE_TEXT_H_
#define ZUL_LOCALE_DATE_TEXT_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace zul {

// The name of month 1..12 in the language of the three-character LanguageCode `language`
// ("SPA", "GLG", "OCI", anything else Catalan), as code page 850 bytes; the empty text for any
// other month.
std::string_view MonthName(int month, std::string_view language);

// A packed date as text. `style` -1 (or below) gives YYYY-MM-DD; 0 numbers, 1 numbers with the
// month abbreviated, each blank-filled or cut to the width the fields need; 2 or more the month's
// full name with the language's particles. `fields` names the fields wanted by the letters d, m
// and a in any case; `order` (three letters "D", "M", "A", capitals only) sets their order and
// `separator` links them in styles 0 and 1. A date whose month and day are both zero gives no
// date words. Only the date's first four bytes count; any bytes are safe.
std::string FormatDate(std::string_view date, int16_t style, std::string_view fields,
                       std::string_view language, char separator, std::string_view order);

}  // namespace zul

#endif  // ZUL_LOCALE_DATE_TEXT_H_
