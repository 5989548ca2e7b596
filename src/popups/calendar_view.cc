/*
 * Draws the quarter into the current window: the year on row 0, the weekday header on row 1, then
 * each month in a block of seven rows (title, six weeks) starting at rows 2, 9 and 16. Weekday 1
 * to 7 lands in columns 1, 4, up to 19. DrawDay writes one day at the cell DrawMonth gives it, so
 * the caller can highlight it and later rewrite it plainly.
 */
#include "popups/calendar_view.h"

#include "locale/calendar_arithmetic.h"
#include "locale/system_texts.h"
#include "locale/upper_case.h"
#include "screen/colour_scheme.h"
#include "screen/window_stack.h"

namespace zul {
namespace {

constexpr int kMonthRows = 7;  // the title and six weeks
constexpr int kCells = 42;

// A number right-aligned in `width` places.
std::string RightAligned(int value, size_t width) {
  std::string text = std::to_string(value);
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

int Weekday(const QuarterCalendar& calendar, int month, int day) {
  return DayOfWeek(PackedDateOf(calendar.year, month, day));
}

int MonthTop(const QuarterCalendar& calendar, int month) {
  return (month - calendar.first_month) * kMonthRows + 2;
}

int DayColumn(int weekday) { return 3 * weekday - 2; }

void WriteAt(const PopupContext& context, int row, int column, std::string_view text) {
  MoveCursorInWindow(context.screen, row, column);
  context.screen.console.WriteText(text);
}

void DrawMonth(const PopupContext& context, const QuarterCalendar& calendar, int month, int width) {
  const int top = MonthTop(calendar, month);
  const std::string first_day = PackedDateOf(calendar.year, month, 1);
  ApplyAttrCode(context.screen, "n");
  MoveCursorInWindow(context.screen, top, 1);
  // The title row is blanked first so that a longer title of an earlier month leaves no letters
  // behind.
  context.screen.console.WriteBlanks(width);
  const std::string title = UpperCaseOem(UserDate(context, first_day, 2, "m"));
  WriteAt(context, top, (width - static_cast<int>(title.size())) / 2 + 1, title);

  ApplyAttrCode(context.screen, "h");
  const int first_weekday = DayOfWeek(first_day);
  const int length = DaysInMonth(calendar.year, month);
  for (int cell = 1; cell <= kCells; ++cell) {
    const int row = top + 1 + (cell - 1) / 7;
    // Cell 1 is the first week's weekday 1; with the 1st on weekday 3, cell 3 holds day 1. Cells
    // outside the month are blanked so that digits from the quarter drawn before vanish.
    const int day = cell - first_weekday + 1;
    if (day >= 1 && day <= length) {
      WriteAt(context, row, DayColumn(Weekday(calendar, month, day)), RightAligned(day, 2));
    } else {
      WriteAt(context, row, DayColumn((cell - 1) % 7 + 1), "  ");
    }
  }
}

}  // namespace

void DrawQuarter(const PopupContext& context, const QuarterCalendar& calendar) {
  const int width = WindowLastColumn(context.screen) - WindowFirstColumn(context.screen) + 1;
  ApplyAttrCode(context.screen, "n");
  WriteAt(context, 0, (width - 6) / 2 + 1, " " + RightAligned(calendar.year, 4) + " ");
  WriteAt(context, 1, 1, TextsIn(context.settings.Language).weekdays);
  for (int month = calendar.first_month; month < calendar.first_month + 3; ++month) {
    DrawMonth(context, calendar, month, width);
  }
}

void DrawDay(const PopupContext& context, const QuarterCalendar& calendar) {
  const int first_weekday = Weekday(calendar, calendar.month, 1);
  // The same cell as in DrawMonth: with the 1st on weekday 3, day 5 is cell 7 on row top + 1, day
  // 6 is cell 8 on row top + 2.
  const int row = (first_weekday + calendar.day - 2) / 7 + 1 + MonthTop(calendar, calendar.month);
  WriteAt(context, row, DayColumn(Weekday(calendar, calendar.month, calendar.day)),
          RightAligned(calendar.day, 2));
}

}  // namespace zul
