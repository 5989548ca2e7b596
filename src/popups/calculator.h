#ifndef ZUL_POPUPS_CALCULATOR_H_
#define ZUL_POPUPS_CALCULATOR_H_

#include <string>

#include "popups/popup_context.h"

namespace zul {

// The pop-up adding machine with its paper tape. Opens as the tape file in TerminalDir left it,
// runs until "F" (the value in hundredths is returned) or Esc (the empty text), puts the screen
// back and saves its whole state to the tape file. A tape file that cannot be read or written
// costs the saved state only.
std::string Calculator(const PopupContext& context);

}  // namespace zul

#endif  // ZUL_POPUPS_CALCULATOR_H_
