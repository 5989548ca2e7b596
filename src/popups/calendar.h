#ifndef ZUL_POPUPS_CALENDAR_H_
#define ZUL_POPUPS_CALENDAR_H_

#include <string>

#include "popups/popup_context.h"

namespace zul {

// The pop-up quarter calendar at the right edge of the screen, opened on the working date (the
// nearest valid date; today when there is none). Runs until "F" (the chosen date in figures, in
// the user's order and separator, blank-filled to 10 characters) or Esc (the empty text), and
// puts the screen back.
std::string Calendar(const PopupContext& context);

}  // namespace zul

#endif  // ZUL_POPUPS_CALENDAR_H_
