/*
 * Decodes packed dates into year, month and day and does calendar arithmetic on them: leap years,
 * month lengths, differences in days, months or years, and the weekday, which DayOfWeek finds by
 * counting days from 1 January of the date's own year with DateDiff.
 */
#include "locale/calendar_arithmetic.h"

namespace zul {
namespace {

int FieldValue(std::string_view packed, size_t index) {
  if (index >= packed.size()) return 0;
  return (static_cast<unsigned char>(packed[index]) & 127) % 100;
}

// Days from the earlier date to the later, month by month within the end years.
int32_t DaysBetween(const DateParts& earlier, const DateParts& later) {
  int32_t total = 0;
  for (int year = earlier.year + 1; year < later.year; ++year) {
    total += IsLeapYear(year) ? 366 : 365;
  }
  if (earlier.year < later.year) {
    // The rest of the earlier year counts every month from earlier.month on, and the day
    // adjustment below takes off the days already gone: 2023-12-30 to 2024-01-02 gives 31 + 2 - 30
    // = 3.
    for (int month = earlier.month; month <= 12; ++month) {
      total += MonthLength(month, earlier.year);
    }
    for (int month = 1; month < later.month; ++month) total += MonthLength(month, later.year);
  } else {
    for (int month = earlier.month; month < later.month; ++month) {
      total += MonthLength(month, earlier.year);
    }
  }
  return total + later.day - earlier.day;
}

int FloorMod7(int value) { return (value % 7 + 7) % 7; }

}  // namespace

DateParts DecodePackedDate(std::string_view packed) {
  return {FieldValue(packed, 0) * 100 + FieldValue(packed, 1), FieldValue(packed, 2),
          FieldValue(packed, 3)};
}

bool IsLeapYear(int year) {
  if (year < 1582) return year % 4 == 0;
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int MonthLength(int month, int year) {
  // (1 + (month + 1) % 9) % 2 is 1 for months 1, 3, 5, 7, 8, 10 and 12, so August gives 30 + (1 +
  // 0) % 2 = 31; February then drops to 28 or 29.
  int length = 30 + (1 + (month + 1) % 9) % 2;
  if (month == 2) length -= IsLeapYear(year) ? 1 : 2;
  return length;
}

int32_t DateDiff(std::string_view a, std::string_view b, std::string_view unit) {
  if (unit.size() != 1) return 0;
  // Packed dates compare in date order byte by byte (string_view compares unsigned bytes).
  const bool a_first = a < b;
  const DateParts earlier = DecodePackedDate(a_first ? a : b);
  const DateParts later = DecodePackedDate(a_first ? b : a);
  switch (unit[0]) {
    case 'D':
    case 'd':
      return DaysBetween(earlier, later);
    case 'M':
    case 'm':
      return (later.year - earlier.year) * 12 + later.month - earlier.month;
    case 'A':
    case 'a': {
      const bool short_of_anniversary =
          earlier.month > later.month || (earlier.month == later.month && earlier.day > later.day);
      // 2000-05-10 to 2010-05-09 gives 9, one day short of the tenth anniversary.
      return later.year - earlier.year - (short_of_anniversary ? 1 : 0);
    }
    default:
      return 0;
  }
}

int16_t DayOfWeek(std::string_view date) {
  constexpr std::string_view kReform = "\x8f\xd2\x8a\x85";  // 1582-10-05
  const int y = DecodePackedDate(date).year - 1;
  // The year's bytes followed by the packed "0101".
  char january_first[4];
  const size_t head = date.copy(january_first, 2);
  january_first[head] = '\x81';
  january_first[head + 1] = '\x81';
  const std::string_view first(january_first, head + 2);
  // n is -1 for 1 January itself.
  const int n = DateDiff(date, first, "D") - 1;
  int weekday;
  if (date < kReform) {
    weekday = FloorMod7(FloorMod7(y + y / 4) + 6 + n);
  } else {
    // For 2024-01-01, y is 2023 and n is -1; the sum 2023 + 505 - 20 + 5 = 2513 is 0 mod 7, and 0
    // + 1 - 1 gives weekday 0, returned as 1, Monday.
    weekday = FloorMod7(FloorMod7(y + y / 4 - y / 100 + y / 400) + 1 + n);
  }
  return static_cast<int16_t>(weekday + 1);
}

}  // namespace zul
