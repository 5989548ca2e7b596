/*
 * Turns each key of the adding machine into a change of CalculatorState and tells the caller
 * whether to redraw, reopen the window, finish or sound an alert. KeyText maps a 16-bit key code
 * to the text that ApplyCalculatorKey dispatches on. Digits build the display number. An operator
 * applies the pending one to the accumulator, logs an entry on the tape, normalises the display
 * and becomes pending itself. FinishText formats the final value in hundredths.
 */
#include "popups/calculator_keys.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "util/text_number.h"

namespace zul {
namespace {

constexpr int kSignificantDigits = 15;

double PowerOfTen(int exponent) {
  double power = 1;
  for (int i = 0; i < exponent; ++i) power *= 10;
  return power;
}

// Entries move up by one, the oldest falls off; an empty operator makes a result line.
void AddTapeEntry(CalculatorState& state, std::string_view op) {
  if (state.first_shown > 2) --state.first_shown;
  std::move(state.tape.begin() + 1, state.tape.end(), state.tape.begin());
  state.tape.back() = {state.display, state.point, state.decimals, op.empty() ? ' ' : op[0]};
}

// Limits the display to 15 significant digits and sets its point and decimals.
void Normalise(CalculatorState& state) {
  int integer_digits = 0;
  // Counts the digits before the point; for example, 2.5 gives 1, which leaves room for up to 14
  // decimals.
  for (double t = state.display; std::trunc(t) > 0; t /= 10) ++integer_digits;
  double t = state.display;
  int decimals = 0;
  // Scales up until the number is whole or 15 digits are used: 2.5 becomes 25 with decimals 1.
  while (std::trunc(t) != t && decimals + integer_digits < kSignificantDigits) {
    t *= 10;
    ++decimals;
  }
  // The last fraction rounds to the nearest whole number, an exact half toward zero.
  const double fraction = t - std::trunc(t);
  t = std::trunc(t) + (fraction > 0.5 ? 1 : fraction < -0.5 ? -1 : 0);
  while (decimals > 0 && t / 10 == std::trunc(t / 10)) {
    t = std::trunc(t / 10);
    --decimals;
  }
  state.display = t / PowerOfTen(decimals);
  state.point = decimals > 0;
  state.decimals = static_cast<int16_t>(decimals);
}

void StartEntry(CalculatorState& state) {
  // The display is reset only when no number is being entered, so further digits extend the
  // current number.
  if (state.entering) return;
  state.display = 0;
  state.point = false;
  state.decimals = 0;
}

CalculatorStep Refused() { return {CalculatorAction::kNone, true}; }

CalculatorStep Digit(CalculatorState& state, int digit) {
  StartEntry(state);
  if (!state.point) {
    const double next = 10 * state.display + digit;
    if (!std::isfinite(next)) return Refused();
    state.display = next;
  } else {
    // Decimals beyond what the display and the tape file keep would be lost anyway.
    if (state.decimals >= kMaxDecimals) return Refused();
    ++state.decimals;
    state.display += digit / PowerOfTen(state.decimals);
  }
  state.entering = true;
  return {};
}

CalculatorStep DecimalPoint(CalculatorState& state) {
  StartEntry(state);
  if (!state.point) {
    state.point = true;
    state.decimals = 0;
  }
  state.entering = true;
  return {};
}

CalculatorStep Backspace(CalculatorState& state) {
  if (!state.point) {
    state.display = std::trunc(state.display / 10);
  } else if (--state.decimals < 0) {
    state.point = false;
    state.decimals = 0;
  } else {
    const double scale = PowerOfTen(state.decimals);
    state.display = std::trunc(scale * state.display) / scale;
  }
  // Backspacing down to zero counts as having nothing entered, so = and Enter are then ignored.
  state.entering = state.display != 0;
  return {};
}

// The accumulator after the pending operator; nothing when the result would not be finite.
std::optional<double> Applied(const CalculatorState& state) {
  const double acc = state.accumulator;
  const double value = state.display;
  double result = acc;
  // With no operator pending, the display itself becomes the result, as for the first number of a
  // sum.
  if (state.pending.empty()) {
    result = value;
  } else if (state.pending == "+") {
    result = acc + value;
  } else if (state.pending == "-") {
    result = acc - value;
  } else if (state.pending == "*") {
    result = acc * value;
  } else if (state.pending == "/") {
    if (value == 0) return std::nullopt;
    result = acc / value;
  }
  if (!std::isfinite(result)) return std::nullopt;
  return result;
}

CalculatorStep OperatorStep(CalculatorState& state, std::string_view op) {
  const std::optional<double> result = Applied(state);
  if (!result) return Refused();
  state.accumulator = *result;
  AddTapeEntry(state, op);
  state.display = state.accumulator;
  Normalise(state);
  const bool equals = op == "=";
  if (equals) {
    state.last_key.clear();
    AddTapeEntry(state, "");
  }
  state.entering = false;
  state.cleared = false;
  // last_key was just cleared, so after = nothing is pending and the next operator starts from the
  // result shown.
  state.pending = equals ? state.last_key : std::string(op);
  return {CalculatorAction::kDraw, false};
}

CalculatorStep Percent(CalculatorState& state) {
  // With + or - pending, the percentage is taken of the accumulator: 200 + 10 % shows 20;
  // otherwise 50 % shows 0.5.
  const double percent = state.pending == "+" || state.pending == "-"
                             ? state.accumulator / 100 * state.display
                             : state.display / 100;
  if (!std::isfinite(percent)) return Refused();
  AddTapeEntry(state, "%");
  state.display = percent;
  Normalise(state);
  return {CalculatorAction::kDraw, false};
}

// To cents, an exact half to the even cent; negative values as their magnitude.
CalculatorStep Round(CalculatorState& state) {
  const double cents = std::fabs(state.display) * 100;
  if (std::isfinite(cents)) {
    double whole = std::trunc(cents);
    const double fraction = cents - whole;
    // An exact half goes to the even cent: 0.125 gives 12.5 cents and stays 0.12, while 0.375
    // rises to 0.38.
    if (fraction > 0.5 || (fraction == 0.5 && RemainderOfWhole(whole, 2.0) != 0)) whole += 1;
    state.display = std::copysign(whole / 100, state.display);
  }  // a value that large has no cents
  state.accumulator = state.display;
  state.point = true;
  state.decimals = 2;
  AddTapeEntry(state, "R");
  return {CalculatorAction::kDraw, false};
}

CalculatorStep Clear(CalculatorState& state) {
  // Repeated presses go in three stages. The first drops the number being entered and goes back to
  // the accumulator; the second zeroes the display and accumulator; the third empties the shown
  // tape and reopens the window.
  if (state.entering) {
    state.entering = false;
    state.display = state.accumulator;
    state.point = false;
    state.decimals = 0;
    return {};
  }
  if (!state.cleared) {
    state.display = 0;
    state.point = false;
    state.decimals = 0;
    state.accumulator = 0;
    state.last_key.clear();
    state.cleared = true;
    return {};
  }
  state.first_shown = kNothingShown;
  return {CalculatorAction::kReopen, false};
}

CalculatorStep Move(CalculatorState& state, int by) {
  if (by < 0) {
    // Columns wrap around at both ends, and the window is reopened so that it is drawn at its new
    // place.
    state.column = state.column <= kFirstColumn ? kLastColumn : state.column - 1;
  } else {
    state.column = state.column >= kLastColumn ? kFirstColumn : state.column + 1;
  }
  return {CalculatorAction::kReopen, false};
}

}  // namespace

std::string KeyText(int16_t key) {
  const int number = key;
  // Codes beyond one byte are two-byte keys, low byte first, so a code whose low byte is zero
  // gives text that starts with a NUL, as the two-byte cases in ApplyCalculatorKey expect.
  if (number > 255 || number < -255) {
    const auto bits = static_cast<uint16_t>(key);
    return {static_cast<char>(bits & 0xFF), static_cast<char>(bits >> 8)};
  }
  char c = static_cast<char>(number & 0xFF);
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return std::string(1, c);
}

CalculatorStep ApplyCalculatorKey(CalculatorState& state, std::string_view key) {
  state.last_key = key;
  if (key.size() == 1) {
    const char c = key[0];
    if (c >= '0' && c <= '9') return Digit(state, c - '0');
    switch (c) {
      case '.':
        return DecimalPoint(state);
      case '\b':
        return Backspace(state);
      case '+':
      case '-':
      case '*':
      case '/':
        return OperatorStep(state, key);
      case '%':
        return Percent(state);
      case 'R':
        return Round(state);
      case 'C':
        return Clear(state);
      case '=':
      case '\r':
        // = and Enter act only on a number being entered, so pressing them twice does not repeat
        // the last operation.
        return state.entering ? OperatorStep(state, "=") : CalculatorStep{};
      case 'T':
        state.display = -state.display;
        return {};
      case 'F':
        return {CalculatorAction::kFinishValue, false};
      case '\x1b':
        return {CalculatorAction::kFinishEmpty, false};
      default:
        return {};
    }
  }
  // These two-byte codes move the window one column left; the next pair moves it right, and the
  // last one finishes like F.
  if (key == std::string_view("\0K", 2) || key == std::string_view("\0s", 2)) {
    return Move(state, -1);
  }
  if (key == std::string_view("\0M", 2) || key == std::string_view("\0t", 2)) {
    return Move(state, +1);
  }
  if (key == std::string_view("\0!", 2)) return {CalculatorAction::kFinishValue, false};
  return {};
}

std::string FinishText(const CalculatorState& state) {
  const int places = std::max<int>(state.decimals, 2);
  // A number being entered is returned as typed, otherwise the accumulator's result; the sign is
  // dropped either way.
  const double value = std::fabs(state.entering ? state.display : state.accumulator);
  const double scaled = value * PowerOfTen(places);
  char buffer[400];
  std::string digits;
  if (std::isfinite(scaled)) {
    // snprintf rather than std::to_chars, which would need the maths library in every run.
    std::snprintf(buffer, sizeof buffer, "%.0f", RoundHalfEven(scaled));
    digits = buffer;
  } else {
    // Too large to scale: the value is a whole number already.
    std::snprintf(buffer, sizeof buffer, "%.0f", value);
    digits = buffer;
    digits.append(static_cast<size_t>(places), '0');
  }
  // At least two places are used because the text is in hundredths: 0.125 with decimals 3 scales
  // to 125 and, with one digit behind the point, reads 12.5.
  const size_t after_point = static_cast<size_t>(places - 2);
  if (digits.size() < after_point) digits.insert(0, after_point - digits.size(), '0');
  std::string text = digits.substr(0, digits.size() - after_point);
  if (after_point > 0) text += '.' + digits.substr(digits.size() - after_point);
  return text;
}

}  // namespace zul
