#ifndef ZUL_POPUPS_CALCULATOR_KEYS_H_
#define ZUL_POPUPS_CALCULATOR_KEYS_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "popups/calculator_state.h"

namespace zul {

// What the window must do after a key.
enum class CalculatorAction {
  kNone,         // the display line alone changed
  kDraw,         // the tape changed: draw the window again
  kReopen,       // moved or tape emptied: put the screen back and open the window again
  kFinishValue,  // leave, typing the value
  kFinishEmpty,  // leave, typing nothing
};

struct CalculatorStep {
  CalculatorAction action = CalculatorAction::kNone;
  bool alert = false;  // the key was refused (a division by zero, a value beyond the range)
};

// The text form of a key number: beyond 255 either way its two bytes, low byte first; otherwise
// the character, upper-cased.
std::string KeyText(int16_t key);

// Acts on one key (its text form). The state's values stay finite: an operation whose result
// would not be is refused with an alert and changes nothing.
CalculatorStep ApplyCalculatorKey(CalculatorState& state, std::string_view key);

// The value typed into the waiting screen on leaving with "F": hundredths, any further decimals
// after a point, no sign (12.34 gives "1234", 1.234 gives "123.4").
std::string FinishText(const CalculatorState& state);

}  // namespace zul

#endif  // ZUL_POPUPS_CALCULATOR_KEYS_H_
