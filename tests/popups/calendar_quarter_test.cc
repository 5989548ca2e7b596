/*
 * Checks the quarter calendar's logic without a screen. ApplyCalendarKey moves a QuarterCalendar
 * in place and returns the CalendarAction its caller must take; OpenCalendar turns a packed date
 * into a valid starting day; DaysInMonth gives month lengths. A QuarterCalendar is written here as
 * year, month, day and the first month of the quarter shown, which is 1, 4, 7 or 10. Each table
 * case starts from a calendar, applies one input, and compares both the action and the whole
 * calendar afterwards.
 */
#include "popups/calendar_quarter.h"

#include <gtest/gtest.h>

#include <string>

namespace zul {
namespace {

using namespace std::string_literals;

// These are extended keys in the form KeyNumberOf reads them: a zero byte and then the scan code,
// so the scan code lands in the high byte.
constexpr int16_t kRight = 0x4D00, kLeft = 0x4B00, kDown = 0x5000, kUp = 0x4800;
constexpr int16_t kPageDown = 0x5100, kPageUp = 0x4900, kHome = 0x4700, kEnd = 0x4F00;

// Passes 0 as today's date, since every caller here gives a real packed date.
QuarterCalendar On(int year, int month, int day) {
  return OpenCalendar(PackedDateOf(year, month, day), 0);
}

TEST(CalendarQuarter, KeysMoveTheDayAndChangeQuarterAtItsEdges) {
  struct Case {
    const char* name;
    QuarterCalendar start;
    int16_t key;
    QuarterCalendar expected;
    CalendarAction action;
  };
  using A = CalendarAction;
  // A move returns kNone while the quarter stays the same, and kDrawQuarter when the quarter
  // changes. For example, Down from 26 February 2024 adds 7 days: 26 + 7 = 33, less February's 29,
  // gives 4 March, which is still in the January quarter. PgUp and PgDn step three months and cut
  // the day to the target month's length. Home and End go to January and December. F, f, Alt+F and
  // Esc finish, any other key does nothing, and no move leaves years 1 to 9999.
  const Case kCases[] = {
      {"Right in the quarter", On(2024, 1, 31), kRight, {2024, 2, 1, 1}, A::kNone},
      {"Right out of the quarter", On(2024, 3, 31), kRight, {2024, 4, 1, 4}, A::kDrawQuarter},
      {"Left out of the quarter", On(2024, 4, 1), kLeft, {2024, 3, 31, 1}, A::kDrawQuarter},
      {"Up into the last year", On(2024, 1, 3), kUp, {2023, 12, 27, 10}, A::kDrawQuarter},
      {"Down into the next year", On(2023, 12, 28), kDown, {2024, 1, 4, 1}, A::kDrawQuarter},
      {"Down in February of a leap year", On(2024, 2, 26), kDown, {2024, 3, 4, 1}, A::kNone},
      {"PgDn to a leap February", On(2023, 11, 30), kPageDown, {2024, 2, 29, 1}, A::kDrawQuarter},
      {"PgDn to a common February", On(2024, 11, 30), kPageDown, {2025, 2, 28, 1}, A::kDrawQuarter},
      {"PgUp from May", On(2024, 5, 31), kPageUp, {2024, 2, 29, 1}, A::kDrawQuarter},
      {"PgUp into the last year", On(2024, 2, 10), kPageUp, {2023, 11, 10, 10}, A::kDrawQuarter},
      {"Home from August", On(2024, 8, 31), kHome, {2024, 1, 31, 1}, A::kDrawQuarter},
      {"Home in the first quarter", On(2024, 2, 5), kHome, {2024, 1, 5, 1}, A::kNone},
      {"End from March", On(2024, 3, 31), kEnd, {2024, 12, 31, 10}, A::kDrawQuarter},
      {"End in the last quarter", On(2024, 11, 5), kEnd, {2024, 12, 5, 10}, A::kNone},
      {"nothing before year 1", On(1, 1, 1), kLeft, {1, 1, 1, 1}, A::kNone},
      {"nothing after year 9999", On(9999, 12, 20), kPageDown, {9999, 12, 20, 10}, A::kNone},
      {"F", On(2024, 3, 15), 'F', {2024, 3, 15, 1}, A::kFinishDate},
      {"f", On(2024, 3, 15), 'f', {2024, 3, 15, 1}, A::kFinishDate},
      {"Alt+F", On(2024, 3, 15), 0x2100, {2024, 3, 15, 1}, A::kFinishDate},
      {"Esc", On(2024, 3, 15), 27, {2024, 3, 15, 1}, A::kFinishEmpty},
      {"a digit", On(2024, 3, 15), '8', {2024, 3, 15, 1}, A::kNone},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    QuarterCalendar calendar = c.start;
    // ApplyCalendarKey changes the calendar it is given, so the test works on a copy and compares
    // that copy afterwards.
    EXPECT_EQ(ApplyCalendarKey(calendar, c.key), c.action);
    EXPECT_EQ(calendar, c.expected);
  }
}

TEST(CalendarQuarter, OpensOnTheNearestValidDate) {
  struct Case {
    const char* name;
    std::string packed;
    QuarterCalendar expected;
  };
  // Parts out of range are pulled in: day 31 of February 2023 becomes 28, month and day 0 become
  // 1, month 13 becomes 12, and year 0 becomes 1.
  const Case kCases[] = {
      {"a valid date", PackedDateOf(2024, 3, 15), {2024, 3, 15, 1}},
      {"day past the month", PackedDateOf(2023, 2, 31), {2023, 2, 28, 1}},
      {"day and month 0", PackedDateOf(2024, 0, 0), {2024, 1, 1, 1}},
      {"month 13", PackedDateOf(2024, 13, 5), {2024, 12, 5, 10}},
      {"year 0", PackedDateOf(0, 7, 4), {1, 7, 4, 7}},
      {"bytes that are no digits", "\x01\x02\x03"s, {102, 3, 1, 1}},
      {"empty: today", "", {2026, 12, 14, 10}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Today is given as one number holding year, month and day, 20261214, and only the empty date
    // opens on it.
    EXPECT_EQ(OpenCalendar(c.packed, 20261214), c.expected);
  }
}

// A century year is a leap year only when divisible by 400, so February has 28 days in 1900 and
// 2100 and 29 days in 2000.
TEST(CalendarQuarter, FebruaryFollowsTheGregorianRule) {
  EXPECT_EQ(DaysInMonth(1900, 2), 28);
  EXPECT_EQ(DaysInMonth(2000, 2), 29);
  EXPECT_EQ(DaysInMonth(2024, 2), 29);
  EXPECT_EQ(DaysInMonth(2100, 2), 28);
  const int16_t kLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (int month = 1; month <= 12; ++month)
    EXPECT_EQ(DaysInMonth(2023, month), kLengths[month - 1]);
}

}  // namespace
}  // namespace zul
