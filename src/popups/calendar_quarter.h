#ifndef ZUL_POPUPS_CALENDAR_QUARTER_H_
#define ZUL_POPUPS_CALENDAR_QUARTER_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace zul {

// The highlighted day of the calendar and the quarter on screen.
struct QuarterCalendar {
  int16_t year = 1;
  int16_t month = 1;
  int16_t day = 1;
  int16_t first_month = 1;  // 1, 4, 7 or 10
  bool operator==(const QuarterCalendar&) const = default;
};

enum class CalendarAction {
  kNone,         // only the highlight moves
  kDrawQuarter,  // another quarter (or year) is on screen now
  kFinishDate,
  kFinishEmpty,
};

// Days of a month by the Gregorian rule, for every year.
int16_t DaysInMonth(int year, int month);

// The first month of the quarter that holds `month`.
int16_t QuarterStart(int month);

// The calendar on a packed working date. A date that is no valid date opens on the nearest
// valid one (year 1..9999, month 1..12, day within the month); an empty one on `today`, a
// YYYYMMDD number.
QuarterCalendar OpenCalendar(std::string_view packed_date, int32_t today);

// Moves the highlighted day by one key number.
CalendarAction ApplyCalendarKey(QuarterCalendar& calendar, int16_t key);

// The packed date of a day: 128 plus two digits in each of four bytes.
std::string PackedDateOf(int year, int month, int day);

}  // namespace zul

#endif  // ZUL_POPUPS_CALENDAR_QUARTER_H_
