/*
 * Holds the calendar's date logic apart from drawing. OpenCalendar builds a QuarterCalendar from a
 * packed date or a YYYYMMDD number, and ApplyCalendarKey moves its day by days, weeks, quarters,
 * or to January or December. Whenever the month leaves the shown quarter, first_month is reset to
 * that month's quarter and kDrawQuarter tells the caller to draw it. A step that would leave years
 * 1 to 9999 is undone whole.
 */
#include "popups/calendar_quarter.h"

#include <algorithm>

#include "popups/key_numbers.h"
#include "util/digits.h"
#include "util/text_number.h"

namespace zul {
namespace {

using key_number::kDown;
using key_number::kEnd;
using key_number::kEsc;
using key_number::kHome;
using key_number::kLeft;
using key_number::kPageDown;
using key_number::kPageUp;
using key_number::kRight;
using key_number::kUp;
constexpr int16_t kAltF = key_number::Alt('f');

// Reads `bytes` packed bytes from `from` as a number: the year is bytes 0 and 1, the month byte 2,
// the day byte 3.
int16_t Field(std::string_view packed, size_t from, size_t bytes) {
  return static_cast<int16_t>(TextToNumber(UnpackDigits(packed.substr(from, bytes))));
}

// Only picks the quarter to show, e.g. month 8 gives first_month 7; the drawing is the caller's.
void DrawQuarter(QuarterCalendar& calendar) { calendar.first_month = QuarterStart(calendar.month); }

// Month or year beyond either end after a quarter step; the day then fits the month.
void QuarterStep(QuarterCalendar& calendar, int months) {
  calendar.month = static_cast<int16_t>(calendar.month + months);
  if (calendar.month < 1) {
    calendar.month += 12;
    --calendar.year;
  } else if (calendar.month > 12) {
    calendar.month -= 12;
    ++calendar.year;
  }
  calendar.day = std::min(calendar.day, DaysInMonth(calendar.year, calendar.month));
  DrawQuarter(calendar);
}

CalendarAction DayStep(QuarterCalendar& calendar, int days) {
  bool redraw = false;
  QuarterCalendar& c = calendar;
  // Steps are at most a week and every month has 28 days or more, so one month carry either way
  // suffices. Going back, the month is lowered before the day is made positive, so it gets the
  // earlier month's length: March 3 minus 7 is -4, then February, -4 + 28 = 24. Going forward,
  // December 28 plus 7 is day 4 of month 13, which wraps to January of the next year with a new
  // quarter.
  c.day = static_cast<int16_t>(c.day + days);
  if (c.day < 1) --c.month;
  if (c.month < c.first_month) {
    if (c.month < 1) {
      c.month += 12;
      --c.year;
    }
    DrawQuarter(c);
    redraw = true;
  }
  if (c.day < 1) c.day = static_cast<int16_t>(c.day + DaysInMonth(c.year, c.month));
  if (c.day > DaysInMonth(c.year, c.month)) {
    c.day = static_cast<int16_t>(c.day - DaysInMonth(c.year, c.month));
    ++c.month;
  }
  if (c.month > c.first_month + 2) {
    if (c.month > 12) {
      c.month -= 12;
      ++c.year;
    }
    DrawQuarter(c);
    redraw = true;
  }
  return redraw ? CalendarAction::kDrawQuarter : CalendarAction::kNone;
}

CalendarAction Step(QuarterCalendar& calendar, int16_t key);

}  // namespace

int16_t DaysInMonth(int year, int month) {
  const int leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0) ? 1 : 0;
  // The parity of (month + 1) % 9 gives 31 days to months 1, 3, 5, 7, 8, 10 and 12, August
  // wrapping to 0. February starts from 30 and loses 2, or 1 in a leap year (2000 is one, 1900 is
  // not).
  int days = 30 + (1 + (month + 1) % 9) % 2;
  if (month == 2) days -= 2 - leap;
  return static_cast<int16_t>(days);
}

int16_t QuarterStart(int month) { return static_cast<int16_t>((month - 1) / 3 * 3 + 1); }

QuarterCalendar OpenCalendar(std::string_view packed_date, int32_t today) {
  QuarterCalendar calendar;
  int year = 0;
  int month = 0;
  int day = 0;
  if (packed_date.empty()) {
    year = today / 10000;
    month = today / 100 % 100;
    day = today % 100;
  } else {
    year = Field(packed_date, 0, 2);
    month = Field(packed_date, 2, 1);
    day = Field(packed_date, 3, 1);
  }
  // Year and month are clamped first because the day's upper bound depends on them: 31 February
  // 2023 opens on 28 February.
  calendar.year = static_cast<int16_t>(std::clamp(year, 1, 9999));
  calendar.month = static_cast<int16_t>(std::clamp(month, 1, 12));
  calendar.day =
      static_cast<int16_t>(std::clamp<int>(day, 1, DaysInMonth(calendar.year, calendar.month)));
  DrawQuarter(calendar);
  return calendar;
}

CalendarAction ApplyCalendarKey(QuarterCalendar& calendar, int16_t key) {
  const QuarterCalendar before = calendar;
  const CalendarAction action = Step(calendar, key);
  // Dates exist from year 1 to year 9999; a step beyond them is not taken.
  if (calendar.year < 1 || calendar.year > 9999) {
    calendar = before;
    return CalendarAction::kNone;
  }
  return action;
}

namespace {

CalendarAction Step(QuarterCalendar& calendar, int16_t key) {
  switch (key) {
    case kRight:
      return DayStep(calendar, 1);
    case kLeft:
      return DayStep(calendar, -1);
    case kDown:
      return DayStep(calendar, 7);
    case kUp:
      return DayStep(calendar, -7);
    case kPageDown:
      QuarterStep(calendar, 3);
      return CalendarAction::kDrawQuarter;
    case kPageUp:
      QuarterStep(calendar, -3);
      return CalendarAction::kDrawQuarter;
    case kHome:
      calendar.month = 1;
      if (calendar.month < calendar.first_month) {
        DrawQuarter(calendar);
        return CalendarAction::kDrawQuarter;
      }
      return CalendarAction::kNone;
    case kEnd:
      calendar.month = 12;
      if (calendar.month > calendar.first_month + 2) {
        DrawQuarter(calendar);
        return CalendarAction::kDrawQuarter;
      }
      return CalendarAction::kNone;
    case 'F':
    case 'f':
    case kAltF:
      return CalendarAction::kFinishDate;
    case kEsc:
      return CalendarAction::kFinishEmpty;
    default:
      return CalendarAction::kNone;
  }
}

}  // namespace

std::string PackedDateOf(int year, int month, int day) {
  return PackDigits(ZeroPad(year * 10000.0 + month * 100 + day, 8));
}

}  // namespace zul
