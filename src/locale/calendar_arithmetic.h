#ifndef ZUL_LOCALE_CALENDAR_ARITHMETIC_H_
#define ZUL_LOCALE_CALENDAR_ARITHMETIC_H_

#include <cstdint>
#include <string_view>

namespace zul {

// Year, month and day of a packed date, each read from its byte as (byte AND 127) mod 100;
// missing bytes read as 0. Nothing is validated.
struct DateParts {
  int year = 0;
  int month = 0;
  int day = 0;
};
DateParts DecodePackedDate(std::string_view packed);

// Julian rule (every fourth year) before 1582, Gregorian from 1582 on.
bool IsLeapYear(int year);

// Days of month `month` of `year` (a formula, not a table: any month number gives 30 or 31).
int MonthLength(int month, int year);

// Whole days ("D"), months ("M") or years ("A") between two packed dates, in either order; the
// unit's ASCII letters in any case. Any other unit gives 0. The ten days dropped in October 1582
// are counted like any others.
int32_t DateDiff(std::string_view a, std::string_view b, std::string_view unit);

// 1 Monday .. 7 Sunday: Julian weekdays before 1582-10-05, Gregorian from that date on. Always
// within 1..7, also for dates outside the years 1 to 9999 or any bytes at all.
int16_t DayOfWeek(std::string_view date);

}  // namespace zul

#endif  // ZUL_LOCALE_CALENDAR_ARITHMETIC_H_
