/*
 * Drives the calendar pop-up through the shared pop-up fixture. Keys are queued as raw inputs,
 * Alt+C opens the calendar from inside WaitKey, and every key read keeps a screen frame that the
 * tests inspect by row, column and attribute. One test draws every quarter of four years and
 * checks each day against a weekday computed independently. The others check the frame, the
 * highlighted day, the text typed back into TypeAhead, the user's date format and the language of
 * the names. They also check that closing restores the screen, the colours and the key table.
 */
#include "popups/calendar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "popup_test.h"
#include "popups/calendar_quarter.h"
#include "popups/calendar_view.h"
#include "popups/key_wait.h"
#include "screen/window_stack.h"

namespace zul {
namespace {

using namespace std::string_literals;
using testing::FrameConsole;

// Each two-byte key text is a zero byte followed by a scan code, the form KeyNumberOf turns into
// 0xNN00; kAltC is the calendar's hot key.
const std::string kAltC = "\0."s;
const std::string kRight = "\0M"s;
const std::string kDown = "\0P"s;
const std::string kPageDown = "\0Q"s;

// Monday 1 .. Sunday 7 of a Gregorian date, counted from a known Monday (1 January 1900) by the
// days-from-civil method: independent of the code under test.
int Weekday(int year, int month, int day) {
  // January and February count as months 11 and 12 of the previous year, so a leap day falls at
  // the end of the counted year.
  const int y = month <= 2 ? year - 1 : year;
  const int era = y / 400;
  const int yoe = y - era * 400;
  // This is the day of a year that starts on 1 March. For March, (0 + 2) / 5 = 0, so doy is day -
  // 1; for January, (153 * 10 + 2) / 5 = 306.
  const int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const long days = era * 146097L + yoe * 365 + yoe / 4 - yoe / 100 + doy;  // from 0000-03-01
  const long monday_1900 = 693901;  // 1900-01-01 counted the same way
  // Adding 7 before the second modulo keeps dates before 1900 in range. For 1900-01-01, days
  // equals monday_1900 and the result is 1, Monday.
  return static_cast<int>(((days - monday_1900) % 7 + 7) % 7) + 1;
}

using CalendarTest = testing::PopupTest;

TEST_F(CalendarTest, MonthsSitUnderTheirWeekdays) {
  // The window spans row 1, column 59 to row 24, column 80 and holds the calendar's frame;
  // DrawQuarter then fills the inside.
  PushWindow(t_.screen, 1, 59, 24, 80);
  DrawFrame(t_.screen, 1);
  for (int year : {1900, 2000, 2024, 2100}) {
    // first takes the values 1, 4, 7 and 10, the first months of the four quarters.
    for (int first = 1; first <= 10; first += 3) {
      DrawQuarter(t_.popups, OpenCalendar(PackedDateOf(year, first, 1), 0));
      for (int month = first; month < first + 3; ++month) {
        SCOPED_TRACE(std::to_string(year) + "-" + std::to_string(month));
        // Six week rows of 20 columns, each day under its weekday.
        std::vector<std::string> weeks(6, std::string(20, ' '));
        // This shortened leap rule is correct only for the four years tested.
        const int length = month == 2
                               ? (year % 4 == 0 && year != 1900 && year != 2100 ? 29 : 28)
                               : (month == 4 || month == 6 || month == 9 || month == 11 ? 30 : 31);
        const int offset = Weekday(year, month, 1) - 1;
        for (int day = 1; day <= length; ++day) {
          // Weeks start on Monday, so a month whose 1st is a Thursday has offset 3 and puts its
          // 1st in cell 3, at text column 9 of the week row.
          const int cell = offset + day - 1;
          char number[12];
          std::snprintf(number, sizeof number, "%2d", day);
          weeks[static_cast<size_t>(cell / 7)].replace(static_cast<size_t>(3 * (cell % 7)), 2,
                                                       number, 2);
        }
        // Each month takes seven rows, its title and six weeks, starting at row 3 under the
        // frame's top and the weekday header. For example, the third month's title is on row 17.
        const int top = 1 + (month - first) * 7 + 2;  // the title's screen row
        for (int week = 0; week < 6; ++week) {
          EXPECT_EQ(console_.screen().RowText(top + 1 + week).substr(59, 20),
                    weeks[static_cast<size_t>(week)]);
        }
      }
    }
  }
}

TEST_F(CalendarTest, ShowsTheQuarterOfTheWorkingDateAndTypesTheChosenDay) {
  t_.settings.SystemDate = PackedDateOf(2024, 3, 15);
  FillScreen();
  const FrameConsole::Frame before = console_.Now();
  // Alt+C opens on 15 March, Right moves to 16, Down moves to 23, and F finishes by typing
  // day/month/year with a trailing space.
  Keys({kAltC, kRight, kDown, "F"});
  EXPECT_EQ(WaitKey(console_, t_.keys), 0x2E00);
  EXPECT_EQ(t_.keys.TypeAhead, "23/3/2024 ");

  // A frame is kept at each key read, so frames[1] shows the calendar as it first waits, and
  // frames[3] shows it after Right and Down.
  const FrameConsole::Frame& open = console_.frames[1];
  EXPECT_EQ(open.Row(1).substr(58),
            "\xDA" + std::string(7, '\xC4') + " 2024 " + std::string(7, '\xC4') + "\xBF");
  EXPECT_EQ(open.Row(2).substr(58),
            "\xB3"
            "DL DT DC DJ DV DS DG"
            "\xB3");
  EXPECT_EQ(open.Row(3).substr(59, 20), "       GENER        ");
  EXPECT_EQ(open.Row(10).substr(59, 20), "       FEBRER       ");
  EXPECT_EQ(open.Row(17).substr(59, 20), "        MAR\x80        ");
  EXPECT_EQ(open.Row(24).substr(58), "\xC0" + std::string(20, '\xC4') + "\xD9");
  // Row 25 lies below the window, so it keeps the letter FillScreen wrote there.
  EXPECT_EQ(open.Row(25), std::string(80, 'Y'));
  // 15 March 2024, a Friday in the third week, highlighted; its neighbours are not.
  EXPECT_EQ(open.Row(20).substr(59, 20), "11 12 13 14 15 16 17");
  // Per the fixture, 0x50 is palette entry 4 and 0x1F is entry 0. Attr columns are 1-based, so 15
  // at text offset 12 fills columns 72 and 73.
  EXPECT_EQ(open.Attr(20, 72), 0x50);
  EXPECT_EQ(open.Attr(20, 73), 0x50);
  EXPECT_EQ(open.Attr(20, 69), 0x1F);
  // 0x27, palette entry 1, colours the month title row.
  EXPECT_EQ(open.Attr(17, 70), 0x27);
  // Right then Down: 23 March highlighted, 15 March plain again.
  const FrameConsole::Frame& moved = console_.frames[3];
  EXPECT_EQ(moved.Attr(21, 75), 0x50);
  EXPECT_EQ(moved.Attr(20, 72), 0x1F);

  // Closing leaves the screen, the colour state and the key table as they were before Alt+C.
  EXPECT_EQ(console_.Now(), before);
  EXPECT_EQ(t_.colours.current, 0);
  EXPECT_TRUE(t_.colours.saved.empty());
  EXPECT_TRUE(t_.keys.FromKeys.empty());
}

TEST_F(CalendarTest, TheDateFollowsTheUsersOrderAndSeparator) {
  t_.env.Set("ZULROOT", "/user/");
  // Varo.ini under ZULROOT sets '-' as the separator and year, month, day as the order.
  t_.files.AddFile("/user/Varo.ini", "[Usuari]\r\nDatCaracter=-\r\nDatOrdre=AMD\r\n");
  t_.settings.SystemDate = PackedDateOf(2024, 3, 15);
  Keys({kAltC, "F"});
  WaitKey(console_, t_.keys);
  EXPECT_EQ(t_.keys.TypeAhead, "2024-3-15 ");
}

TEST_F(CalendarTest, HeaderAndMonthNamesFollowTheLanguage) {
  struct Case {
    std::string language;
    std::string header;
    std::string title;
  };
  const Case kCases[] = {
      {"SPA", " L  M  X  J  V  S  D", "     SEPTIEMBRE     "},
      {"GLG", " L  M  X  J  V  S  D", "      SETEMBRO      "},
      {"OCI", "DL DT DC DJ DD DS DG", "       SETEME       "},
      {"CAT", "DL DT DC DJ DV DS DG", "      SETEMBRE      "},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.language);
    t_.settings.Language = LanguageOfCode(c.language);
    t_.settings.SystemDate = PackedDateOf(2024, 9, 1);
    Keys({kAltC, "\x1b"});
    // Frames from earlier languages are dropped, so frames[1] is this language's opened calendar.
    // Row 17 holds the title of September, the third month of its quarter.
    console_.frames.clear();
    EXPECT_EQ(WaitKey(console_, t_.keys), 0x2E00);
    EXPECT_EQ(t_.keys.TypeAhead, "");
    EXPECT_EQ(console_.frames[1].Row(2).substr(59, 20), c.header);
    EXPECT_EQ(console_.frames[1].Row(17).substr(59, 20), c.title);
  }
}

TEST_F(CalendarTest, AQuarterStepRedrawsAndAnEmptyDateOpensOnToday) {
  // SystemDate is left unset, so the calendar opens on the clock's 30 November 2023. PgDn moves to
  // February 2024 and cuts day 30 to 29.
  t_.clock.SetToday(20231130);
  Keys({kAltC, kPageDown, "F"});
  EXPECT_EQ(WaitKey(console_, t_.keys), 0x2E00);
  EXPECT_EQ(t_.keys.TypeAhead, "29/2/2024 ");
  // frames[2] is taken at the read after PgDn, so it shows the redrawn quarter.
  const FrameConsole::Frame& next = console_.frames[2];
  EXPECT_EQ(next.Row(1).substr(66, 6), " 2024 ");
  EXPECT_EQ(next.Row(10).substr(59, 20), "       FEBRER       ");
  // February 2024 starts on a Thursday and ends on Thursday 29, highlighted.
  EXPECT_EQ(next.Row(11).substr(59, 20), "          1  2  3  4");
  EXPECT_EQ(next.Row(15).substr(59, 20), "26 27 28 29         ");
  EXPECT_EQ(next.Attr(15, 69), 0x50);
}

}  // namespace
}  // namespace zul
