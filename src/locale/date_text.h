#ifndef ZUL_LOCALE_DATE_TEXT_H_
#define ZUL_LOCALE_DATE_TEXT_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "settings/language.h"

namespace zul {

// The name of month 1..12 in `language`, as code page 850 bytes; the empty text for any other
// month.
std::string_view MonthName(int month, Language language);

// A packed date as text. `style` -1 (or below) gives YYYY-MM-DD; 0 numbers, 1 numbers with the
// month abbreviated, each blank-filled or cut to the width the fields need; 2 or more the month's
// full name with the language's particles. `fields` names the fields wanted by the letters d, m
// and a in any case; `order` (three letters "D", "M", "A", capitals only) sets their order and
// `separator` links them in styles 0 and 1. A date whose month and day are both zero gives no
// date words. Only the date's first four bytes count; any bytes are safe.
std::string FormatDate(std::string_view date, int16_t style, std::string_view fields,
                       Language language, char separator, std::string_view order);

}  // namespace zul

#endif  // ZUL_LOCALE_DATE_TEXT_H_
