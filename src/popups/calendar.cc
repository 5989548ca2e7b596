/*
 * Runs the calendar pop-up in a framed window on screen columns 59 to 80. It opens the quarter on
 * the working date and moves the highlighted day by keys until F or Esc. A chosen day is turned
 * into the user's date text before the pop-up is left.
 */
#include "popups/calendar.h"

#include "popups/calendar_quarter.h"
#include "popups/calendar_view.h"
#include "popups/key_wait.h"
#include "screen/colour_scheme.h"
#include "screen/window_stack.h"

namespace zul {
namespace {

// The calendar's own keys, each to itself: the arrows, PgDn, PgUp, Home, End, Alt+F and Esc.
constexpr char kOwnKeys[] = "4d00,4b00,5000,4800,5100,4900,4700,4f00,2100,1b";

}  // namespace

std::string Calendar(const PopupContext& context) {
  EnterPopup(context, "+ea", kOwnKeys);
  PushWindow(context.screen, 1, 59, 24, 80);
  DrawFrame(context.screen, 1);
  QuarterCalendar calendar = OpenCalendar(context.settings.SystemDate, context.clock.Today());
  DrawQuarter(context, calendar);

  std::string result;
  for (bool done = false; !done;) {
    ApplyAttrCode(context.screen, "+u");
    DrawDay(context, calendar);
    const int16_t key = WaitKey(context.screen.console, context.keys);
    // The day is rewritten in the normal colour before the key is applied, because the key moves
    // the day and the old cell would otherwise keep its highlight.
    ApplyAttrCode(context.screen, "-");
    DrawDay(context, calendar);
    switch (ApplyCalendarKey(calendar, key)) {
      case CalendarAction::kNone:
        break;
      case CalendarAction::kDrawQuarter:
        DrawQuarter(context, calendar);
        break;
      case CalendarAction::kFinishDate:
        result =
            UserDate(context, PackedDateOf(calendar.year, calendar.month, calendar.day), 0, "dma");
        done = true;
        break;
      case CalendarAction::kFinishEmpty:
        done = true;
        break;
    }
  }

  LeavePopup(context);
  return result;
}

}  // namespace zul
