#ifndef ZUL_POPUPS_CALCULATOR_VIEW_H_
#define ZUL_POPUPS_CALCULATOR_VIEW_H_

#include <string>

#include "popups/calculator_state.h"
#include "popups/popup_context.h"

namespace zul {

// A value as the calculator shows it: 22 characters through the user's number characters.
std::string CalculatorField(const PopupContext& context, double value, bool point,
                            int16_t decimals);

// The window from the top of the shown tape down to row 25, in the current colour.
void DrawCalculator(const PopupContext& context, const CalculatorState& state);
// Row 24: the display.
void DrawDisplayLine(const PopupContext& context, const CalculatorState& state);

}  // namespace zul

#endif  // ZUL_POPUPS_CALCULATOR_VIEW_H_
