#include "popups/calendar.h"

#include "locale/format_characters.h"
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

std::string Calendar(Session& session) {
  Console& console = session.platform.console;
  SetKeyTable(session, "+ea", kOwnKeys);
  ApplyAttrCode(session, "+n");
  console.ShowCursor(false);
  PushWindow(session, 1, 59, 24, 80);
  DrawFrame(session, 1);
  QuarterCalendar calendar =
      OpenCalendar(session.settings.SystemDate, session.platform.clock.Today());
  DrawQuarter(session, calendar);

  std::string result;
  for (bool done = false; !done;) {
    ApplyAttrCode(session, "+u");
    DrawDay(session, calendar);
    const int16_t key = WaitKey(session);
    ApplyAttrCode(session, "-");
    DrawDay(session, calendar);
    switch (ApplyCalendarKey(calendar, key)) {
      case CalendarAction::kNone:
        break;
      case CalendarAction::kDrawQuarter:
        DrawQuarter(session, calendar);
        break;
      case CalendarAction::kFinishDate:
        result = FormatDate(session.formats, session.platform.env, session.platform.files,
                            PackedDateOf(calendar.year, calendar.month, calendar.day), 0, "dma",
                            session.settings.Language);
        done = true;
        break;
      case CalendarAction::kFinishEmpty:
        done = true;
        break;
    }
  }

  PopWindow(session);
  console.ShowCursor(true);
  ApplyAttrCode(session, "-");
  SetKeyTable(session, "-", "");
  return result;
}

}  // namespace zul
