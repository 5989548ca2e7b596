#ifndef ZUL_POPUPS_CALCULATOR_VIEW_H_
#define ZUL_POPUPS_CALCULATOR_VIEW_H_

#include <string>

#include "popups/calculator_state.h"
#include "session/session.h"

namespace zul {

// A value as the calculator shows it: 22 characters through the user's number characters.
std::string CalculatorField(Session& session, double value, bool point, int16_t decimals);

// The window from the top of the shown tape down to row 25, in the current colour.
void DrawCalculator(Session& session, const CalculatorState& state);
// Row 24: the display.
void DrawDisplayLine(Session& session, const CalculatorState& state);

}  // namespace zul

#endif  // ZUL_POPUPS_CALCULATOR_VIEW_H_
