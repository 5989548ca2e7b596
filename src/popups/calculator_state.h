#ifndef ZUL_POPUPS_CALCULATOR_STATE_H_
#define ZUL_POPUPS_CALCULATOR_STATE_H_

#include <array>
#include <cstdint>
#include <string>

namespace zul {

// One line of the paper tape. An entry never filled has the operator NUL.
struct TapeEntry {
  double value = 0;
  bool point = false;
  int16_t decimals = 0;
  char op = '\0';  // '+', '-', '*', '/', '%', 'R', '=', ' ' (a result line) or NUL
  bool operator==(const TapeEntry&) const = default;
};

inline constexpr int kTapeEntries = 22;
inline constexpr int16_t kFirstColumn = 1;
inline constexpr int16_t kLastColumn = 55;  // the window's 26 columns end at column 80
inline constexpr int16_t kNothingShown = 23;
inline constexpr int16_t kMaxDecimals = 15;

// Everything the calculator keeps between uses, tape included. Values are always finite.
struct CalculatorState {
  int16_t column = kFirstColumn;        // left screen column of the window, 1..55
  int16_t first_shown = kNothingShown;  // tape index (1-based) of the oldest entry on screen
  double display = 0;
  double accumulator = 0;
  bool cleared = true;  // a "C" now empties the tape
  bool entering = false;
  bool point = false;
  int16_t decimals = 0;                        // shown on the display line, 0..15
  std::string last_key;                        // text form of the last key read
  std::string pending;                         // "", "+", "-", "*" or "/"
  std::array<TapeEntry, kTapeEntries> tape{};  // tape[21] is the newest
  bool operator==(const CalculatorState&) const = default;
};

}  // namespace zul

#endif  // ZUL_POPUPS_CALCULATOR_STATE_H_
