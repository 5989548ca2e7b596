#include "popups/calculator_keys.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace zul {
namespace {

using namespace std::string_literals;

struct Pressed {
  CalculatorState state;
  int alerts = 0;
  CalculatorAction last = CalculatorAction::kNone;
};

// Each character of `keys` is one key; the state starts at its defaults unless given.
Pressed Press(const std::string& keys, CalculatorState state = CalculatorState()) {
  Pressed pressed{state};
  for (char c : keys) {
    const CalculatorStep step = ApplyCalculatorKey(pressed.state, KeyText(c));
    pressed.alerts += step.alert;
    pressed.last = step.action;
  }
  return pressed;
}

// The newest `count` tape entries as "value op" texts, oldest first.
std::vector<std::string> Tape(const CalculatorState& state, int count) {
  std::vector<std::string> lines;
  for (size_t i = static_cast<size_t>(kTapeEntries - count); i < kTapeEntries; ++i) {
    char text[64];
    std::snprintf(text, sizeof text, "%.15g %c", state.tape[i].value, state.tape[i].op);
    lines.push_back(text);
  }
  return lines;
}

TEST(CalculatorKeys, KeyTextIsTwoBytesForExtendedKeysAndUpperCaseForCharacters) {
  EXPECT_EQ(KeyText(0x4B00), "\0K"s);
  EXPECT_EQ(KeyText(static_cast<int16_t>(0x8500)), "\0\x85"s);
  EXPECT_EQ(KeyText('r'), "R");
  EXPECT_EQ(KeyText(13), "\r");
}

TEST(CalculatorKeys, OperatorsPrintTheTapeAndFinishGivesHundredths) {
  struct Case {
    std::string keys;
    double display;
    std::vector<std::string> tape;  // the newest entries
    std::string finish;
  };
  const Case kCases[] = {
      {"5+3=", 8, {"5 +", "3 =", "8  "}, "800"},
      {"200+10%", 20, {"200 +", "10 %"}, "2000"},
      {"200+10%=", 220, {"200 +", "10 %", "20 =", "220  "}, "22000"},
      {"10/3=", 3.33333333333333, {"10 /", "3 =", "3.33333333333333  "}, "333.333333333333"},
      {"5++", 10, {"5 +", "5 +"}, "1000"},
      {"5*C3=", 0, {"5 *", "3 =", "0  "}, "0"},
      {"5+3C", 5, {"5 +"}, "500"},
      {"5-8=", -3, {"5 -", "8 =", "-3  "}, "300"},
      {"50%", 0.5, {"50 %"}, "50"},
      {"2.3", 2.3, {}, "230"},
      {"1234.5", 1234.5, {}, "123450"},
      {".0001", 0.0001, {}, ".01"},
      {"1.234", 1.234, {}, "123.4"},
      {"5T", -5, {}, "500"},
      {"5+=", 5, {"5 +"}, "500"},  // "=" acts only while a number is typed
      {"12.34\b", 12.3, {}, "1230"},
      {"12.\b\b", 1, {}, "100"},
      {"7\b", 0, {}, "0"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.keys);
    const Pressed pressed = Press(c.keys);
    EXPECT_EQ(pressed.state.display, c.display);
    EXPECT_EQ(pressed.alerts, 0);
    EXPECT_EQ(Tape(pressed.state, static_cast<int>(c.tape.size())), c.tape);
    EXPECT_EQ(pressed.state.first_shown, kNothingShown - static_cast<int>(c.tape.size()));
    EXPECT_EQ(FinishText(pressed.state), c.finish);
  }
}

TEST(CalculatorKeys, RoundGoesToTheEvenCentForEitherSign) {
  struct Case {
    std::string keys;
    double display;
  };
  const Case kCases[] = {{".125R", 0.12},   {".375R", 0.38},   {"1.236R", 1.24},
                         {".125TR", -0.12}, {".375TR", -0.38}, {"1.236TR", -1.24}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.keys);
    const Pressed pressed = Press(c.keys);
    EXPECT_EQ(pressed.state.display, c.display);
    EXPECT_EQ(pressed.state.accumulator, c.display);
    EXPECT_TRUE(pressed.state.point);
    EXPECT_EQ(pressed.state.decimals, 2);
    EXPECT_EQ(pressed.state.tape.back().op, 'R');
  }
}

TEST(CalculatorKeys, ClearEmptiesEntryThenEverythingThenTheTape) {
  Pressed pressed = Press("5+3=");
  pressed = Press("C", pressed.state);
  EXPECT_EQ(pressed.state.display, 0);
  EXPECT_EQ(pressed.state.accumulator, 0);
  EXPECT_EQ(pressed.state.first_shown, 20);
  EXPECT_EQ(pressed.last, CalculatorAction::kNone);
  pressed = Press("C", pressed.state);
  EXPECT_EQ(pressed.state.first_shown, kNothingShown);
  EXPECT_EQ(pressed.state.tape.back().value, 8);  // still in the file, no longer shown
  EXPECT_EQ(pressed.last, CalculatorAction::kReopen);
}

TEST(CalculatorKeys, RefusedOperationsChangeNothing) {
  const Pressed five_over = Press("5/");
  const Pressed by_zero = Press("0=", five_over.state);
  EXPECT_EQ(by_zero.alerts, 1);
  CalculatorState expected = Press("0", five_over.state).state;
  expected.last_key = "=";
  EXPECT_EQ(by_zero.state, expected);
  EXPECT_EQ(by_zero.last, CalculatorAction::kNone);

  // Digits past the largest value, then a product beyond it.
  const Pressed huge = Press(std::string(320, '9'));
  EXPECT_EQ(huge.alerts, 12);
  EXPECT_TRUE(std::isfinite(huge.state.display));
  const Pressed product = Press("*9=", huge.state);
  EXPECT_EQ(product.alerts, 1);
  EXPECT_EQ(product.state.accumulator, huge.state.display);
  EXPECT_TRUE(std::isfinite(product.state.accumulator));
  const std::string hundredths = FinishText(huge.state);
  EXPECT_EQ(hundredths.size(), 310u);
  EXPECT_EQ(hundredths.substr(0, 15), "999999999999999");
  EXPECT_EQ(hundredths.substr(308), "00");

  // More decimals than the display keeps.
  const Pressed decimals = Press("." + std::string(17, '1'));
  EXPECT_EQ(decimals.alerts, 2);
  EXPECT_EQ(decimals.state.decimals, 15);
}

TEST(CalculatorKeys, TheWindowWrapsBetweenTheScreenEdges) {
  CalculatorState state;
  EXPECT_EQ(ApplyCalculatorKey(state, "\0K"s).action, CalculatorAction::kReopen);
  EXPECT_EQ(state.column, 55);
  ApplyCalculatorKey(state, "\0t"s);  // Ctrl+Right
  EXPECT_EQ(state.column, 1);
  ApplyCalculatorKey(state, "\0M"s);
  EXPECT_EQ(state.column, 2);
}

TEST(CalculatorKeys, TheTapeKeepsTwentyTwoEntriesAndShowsTwentyOne) {
  const Pressed pressed = Press("1+2+3+4+5+6+7+8+9+1+2+3+4+5+6+7+8+9+1+2+3+4+5+");
  EXPECT_EQ(pressed.state.first_shown, 2);
  EXPECT_EQ(pressed.state.tape[0].value, 2);  // the first "1 +" fell off
  EXPECT_EQ(pressed.state.tape[21].value, 5);
}

TEST(CalculatorKeys, FinishAndEscapeLeave) {
  CalculatorState state;
  EXPECT_EQ(ApplyCalculatorKey(state, "F").action, CalculatorAction::kFinishValue);
  EXPECT_EQ(ApplyCalculatorKey(state, "\0!"s).action, CalculatorAction::kFinishValue);
  EXPECT_EQ(ApplyCalculatorKey(state, "\x1b").action, CalculatorAction::kFinishEmpty);
  EXPECT_EQ(state.last_key, "\x1b");
}

}  // namespace
}  // namespace zul
