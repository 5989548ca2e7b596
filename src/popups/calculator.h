#ifndef ZUL_POPUPS_CALCULATOR_H_
#define ZUL_POPUPS_CALCULATOR_H_

#include <string>

#include "session/session.h"

namespace zul {

// The pop-up calculator; returns the text to type into the waiting screen (possibly empty).
std::string Calculator(Session& session);

}  // namespace zul

#endif  // ZUL_POPUPS_CALCULATOR_H_
