#ifndef ZUL_POPUPS_CALENDAR_H_
#define ZUL_POPUPS_CALENDAR_H_

#include <string>

#include "session/session.h"

namespace zul {

// The pop-up quarter calendar; returns the chosen date to type into the waiting screen.
std::string Calendar(Session& session);

}  // namespace zul

#endif  // ZUL_POPUPS_CALENDAR_H_
