#ifndef ZUL_POPUPS_CALENDAR_VIEW_H_
#define ZUL_POPUPS_CALENDAR_VIEW_H_

#include <string>
#include <string_view>

#include "popups/calendar_quarter.h"
#include "popups/popup_context.h"

namespace zul {

// Draws the year, the weekday header and the three months of the quarter into the current
// window (its inside 22 rows of 20 columns).
void DrawQuarter(const PopupContext& context, const QuarterCalendar& calendar);

// Writes the highlighted day's number at its place, in the current colour.
void DrawDay(const PopupContext& context, const QuarterCalendar& calendar);

}  // namespace zul

#endif  // ZUL_POPUPS_CALENDAR_VIEW_H_
