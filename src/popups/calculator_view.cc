/*
 * Draws the calculator window at screen column `state.column`, every row at a fixed screen row:
 * tape entry n on row n under a top frame on the row above the oldest shown entry, a divider on
 * row 23, the display on row 24 and the bottom frame on row 25. Each value goes through UserNumber
 * with a 22-character mask that CalculatorField builds. DrawDisplayLine repaints row 24 alone,
 * which is enough for a key that changes only the display.
 */
#include "popups/calculator_view.h"

#include <algorithm>

namespace zul {
namespace {

constexpr int kWidth = 26;
constexpr int kFieldWidth = 22;
constexpr int kTapeBottomRow = 22;
constexpr std::string_view kIntegerMask = "Z,ZZZ,ZZZ,ZZZ,ZZZ,ZZ9";

// Code page 850 box drawing.
constexpr char kTopLeft = '\xDA', kTopRight = '\xBF', kBottomLeft = '\xC0', kBottomRight = '\xD9';
constexpr char kLeftTee = '\xC3', kRightTee = '\xB4', kBar = '\xC4', kSide = '\xB3';

std::string Border(char left, char right) { return left + std::string(kWidth - 2, kBar) + right; }

void WriteRow(const PopupContext& context, int column, int row, const std::string& text) {
  context.screen.console.MoveCursor(row, column);
  context.screen.console.WriteText(text);
}

}  // namespace

std::string CalculatorField(const PopupContext& context, double value, bool point,
                            int16_t decimals) {
  // The integer part gives way to the decimals, so that the field always fits the window.
  const int fraction = point ? decimals + 1 : 0;
  // With a point, the fraction takes the point and its decimals, and the integer mask's tail gets
  // what is left of the 21 places after the leading '-': two decimals leave 18, giving
  // "-ZZ,ZZZ,ZZZ,ZZZ,ZZ9.99", and no point keeps all 21.
  const size_t integer_width = static_cast<size_t>(std::max(0, kFieldWidth - 1 - fraction));
  std::string mask = "-";
  mask += kIntegerMask.substr(kIntegerMask.size() - std::min(integer_width, kIntegerMask.size()));
  if (point) mask += '.' + std::string(static_cast<size_t>(decimals), '9');
  return UserNumber(context, mask, value);
}

void DrawCalculator(const PopupContext& context, const CalculatorState& state) {
  const int column = state.column;
  const bool shown = state.first_shown <= kTapeBottomRow;
  if (shown) WriteRow(context, column, state.first_shown - 1, Border(kTopLeft, kTopRight));
  for (int index = state.first_shown; index <= kTapeBottomRow; ++index) {
    const TapeEntry& entry = state.tape[static_cast<size_t>(index - 1)];
    WriteRow(context, column, index,
             kSide + CalculatorField(context, entry.value, entry.point, entry.decimals) + ' ' +
                 entry.op + kSide);
  }
  // With nothing of the tape shown, row 23 becomes the window's top frame instead of the divider.
  WriteRow(context, column, 23, shown ? Border(kLeftTee, kRightTee) : Border(kTopLeft, kTopRight));
  DrawDisplayLine(context, state);
  WriteRow(context, column, 25, Border(kBottomLeft, kBottomRight));
}

void DrawDisplayLine(const PopupContext& context, const CalculatorState& state) {
  WriteRow(
      context, state.column, 24,
      kSide + CalculatorField(context, state.display, state.point, state.decimals) + "  " + kSide);
}

}  // namespace zul
