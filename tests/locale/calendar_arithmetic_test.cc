/*
 * Tests DayOfWeek and DateDiff against an independent Julian Day Number count. The tests sweep
 * every day of the Gregorian years 1583 to 2400 and of chosen Julian years, check known dates and
 * intervals in both argument orders, and pass malformed packed dates. Dates go in as four-byte
 * strings built by Packed.
 */
#include "locale/calendar_arithmetic.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace zul {
namespace {

// The packed date of year, month and day.
std::string Packed(int year, int month, int day) {
  // Each byte is 128 plus the century, the year within the century, the month and the day;
  // 1582-10-15 gives 143, 210, 138, 143.
  return {static_cast<char>(128 + year / 100), static_cast<char>(128 + year % 100),
          static_cast<char>(128 + month), static_cast<char>(128 + day)};
}

// An independent count: the Julian Day Number in either calendar.
int64_t JulianDayNumber(int year, int month, int day, bool gregorian) {
  // This integer formula counts from March, so February's leap day falls at the year's end.
  // Tracing 2000-01-01 in the Gregorian calendar: a=1, y=6799, m=10, days=2483641, and the result
  // is 2483641-67+16-32045=2451545.
  const int64_t a = (14 - month) / 12;
  const int64_t y = year + 4800 - a;
  const int64_t m = month + 12 * a - 3;
  const int64_t days = day + (153 * m + 2) / 5 + 365 * y + y / 4;
  return gregorian ? days - y / 100 + y / 400 - 32045 : days - 32083;
}

int DaysIn(int year, int month, bool gregorian) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap =
      gregorian ? (year % 4 == 0 && year % 100 != 0) || year % 400 == 0 : year % 4 == 0;
  return kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

// Checks every day of `year` against the day numbers of one calendar: the weekday, the days
// from 1 January, and the days from 31 December of the year before (which crosses a year end).
void CheckYear(int year, bool gregorian) {
  const int64_t january_first = JulianDayNumber(year, 1, 1, gregorian);
  const int64_t last_year_end = JulianDayNumber(year - 1, 12, 31, gregorian);
  for (int month = 1; month <= 12; ++month) {
    for (int day = 1; day <= DaysIn(year, month, gregorian); ++day) {
      SCOPED_TRACE(testing::Message() << year << "-" << month << "-" << day);
      const int64_t jdn = JulianDayNumber(year, month, day, gregorian);
      const std::string date = Packed(year, month, day);
      // jdn % 7 + 1 numbers the days Monday=1 to Sunday=7; 2451545 % 7 is 5, so 2000-01-01 gives
      // 6, a Saturday.
      ASSERT_EQ(DayOfWeek(date), jdn % 7 + 1);
      ASSERT_EQ(DateDiff(date, Packed(year, 1, 1), "D"), jdn - january_first);
      // Year 1 is skipped because there is no year 0 to give a previous 31 December.
      if (year > 1) {
        // The arguments are earlier-first here and later-first above, and a lowercase unit is
        // used, so both orders and both cases are covered.
        ASSERT_EQ(DateDiff(Packed(year - 1, 12, 31), date, "d"), jdn - last_year_end);
      }
    }
  }
}

TEST(DayOfWeek, MatchesTheGregorianDayCountFrom1583To2400) {
  // 1583 is the first whole year after the Gregorian reform.
  for (int year = 1583; year <= 2400; ++year) CheckYear(year, true);
}

TEST(DayOfWeek, MatchesTheJulianDayCountBeforeTheReform) {
  // The years include Julian leap centuries (100, 1000, 1300, 1500) and the last full Julian year,
  // 1581.
  for (int year : {1, 4, 100, 999, 1000, 1300, 1500, 1581}) CheckYear(year, false);
}

TEST(DateDiff, CountsWholeYearsLikeTheDayNumbers) {
  const int64_t anchor = JulianDayNumber(2000, 1, 1, true);
  for (int year = 1583; year <= 2400; ++year) {
    SCOPED_TRACE(year);
    // std::abs is needed because years before 2000 give a negative day-number difference, while
    // DateDiff reports a magnitude.
    ASSERT_EQ(DateDiff(Packed(year, 3, 1), Packed(2000, 1, 1), "D"),
              std::abs(JulianDayNumber(year, 3, 1, true) - anchor));
  }
  const int64_t julian_anchor = JulianDayNumber(1, 1, 1, false);
  // A stride of 7 samples the Julian years, keeping the test quick while still crossing leap
  // years.
  for (int year = 1; year <= 1581; year += 7) {
    SCOPED_TRACE(year);
    ASSERT_EQ(DateDiff(Packed(1, 1, 1), Packed(year, 8, 31), "D"),
              JulianDayNumber(year, 8, 31, false) - julian_anchor);
  }
}

TEST(DayOfWeek, KnownDates) {
  struct Case {
    int year, month, day, weekday;
  };
  // 1582-10-04 (Thursday) is followed directly by 1582-10-15 (Friday). 1582-10-05, inside the
  // dropped days, expects 2, the weekday counted backward from 10-15.
  const Case kCases[] = {
      {2024, 1, 1, 1},   {2024, 3, 15, 5}, {2000, 2, 29, 2}, {9999, 12, 31, 5}, {1582, 10, 4, 4},
      {1582, 10, 15, 5}, {1582, 10, 5, 2}, {1500, 3, 1, 7},  {1, 1, 1, 6},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
    EXPECT_EQ(DayOfWeek(Packed(c.year, c.month, c.day)), c.weekday);
  }
}

TEST(DateDiff, KnownIntervalsInEitherOrder) {
  struct Case {
    std::string a, b, unit;
    int32_t result;
  };
  const Case kCases[] = {
      {Packed(2024, 1, 1), Packed(2024, 3, 1), "D", 60},
      {Packed(2023, 12, 31), Packed(2024, 1, 1), "D", 1},
      {Packed(1500, 2, 28), Packed(1500, 3, 1), "D", 2},  // a Julian leap year
      {Packed(1700, 2, 28), Packed(1700, 3, 1), "D", 1},
      {Packed(1582, 10, 4), Packed(1582, 10, 15), "D", 11},  // the dropped days count
      {Packed(2024, 1, 31), Packed(2024, 2, 1), "M", 1},
      {Packed(2023, 11, 30), Packed(2025, 2, 1), "m", 15},
      {Packed(2024, 3, 15), Packed(2025, 3, 14), "A", 0},
      {Packed(2024, 3, 15), Packed(2025, 3, 15), "a", 1},
      {Packed(2024, 3, 15), Packed(2034, 2, 28), "A", 9},
      {Packed(2024, 3, 15), Packed(2024, 3, 15), "D", 0},
      {Packed(2024, 3, 15), Packed(2024, 3, 15), "M", 0},
      {Packed(2024, 3, 15), Packed(2024, 3, 15), "A", 0},
      {Packed(2024, 1, 1), Packed(2025, 1, 1), "x", 0},
      {Packed(2024, 1, 1), Packed(2025, 1, 1), "DD", 0},
      {Packed(2024, 1, 1), Packed(2025, 1, 1), "", 0},
  };
  // The rows show that "D" and "d" count days, counting the dropped days of 1582. "M" and "m"
  // count calendar months crossed: 2023-11 to 2025-02 is 24+2-11=15. "A" and "a" count whole
  // anniversaries, so one day short of a year gives 0. Any other unit, including an empty or
  // two-letter one, gives 0.
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "unit " << c.unit << " result " << c.result);
    EXPECT_EQ(DateDiff(c.a, c.b, c.unit), c.result);
    // The swapped call must match, so the result never depends on argument order.
    EXPECT_EQ(DateDiff(c.b, c.a, c.unit), c.result);
  }
}

TEST(DayOfWeek, StaysInItsRangeForDatesThatDoNotExist) {
  // The inputs include empty and short strings, zero fields, out-of-range fields, raw zero bytes
  // and trailing extra bytes. Only the 1 to 7 range is checked, not a particular weekday.
  const std::string kDates[] = {
      "",
      "\x94",
      "\x94\x98",
      Packed(0, 0, 0),
      Packed(0, 1, 1),
      Packed(2024, 0, 0),
      Packed(2024, 99, 99),
      Packed(99, 13, 40),
      std::string("\x00\x00\x00\x00", 4),
      "\xff\xff\xff\xff",
      Packed(2024, 3, 15) + "\x01\x02",
  };
  for (const std::string& date : kDates) {
    const int16_t weekday = DayOfWeek(date);
    EXPECT_GE(weekday, 1);
    EXPECT_LE(weekday, 7);
  }
}

}  // namespace
}  // namespace zul
