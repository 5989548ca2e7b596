#include "popups/calculator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "popup_test.h"
#include "popups/key_wait.h"

namespace zul {
namespace {

using namespace std::string_literals;
using testing::FrameConsole;

const std::string kAltX = "\0-"s;
const std::string kAltC = "\0."s;
const std::string kLeft = "\0K"s;
constexpr char kTape[] = "/term/ZULCALC.TMP";

// Box drawing in code page 850.
const std::string kTop = "\xDA" + std::string(24, '\xC4') + "\xBF";
const std::string kMiddle = "\xC3" + std::string(24, '\xC4') + "\xB4";
const std::string kBottom = "\xC0" + std::string(24, '\xC4') + "\xD9";
const std::string kSide = "\xB3";

// A tape or display row: the value right-aligned in 22 characters, then its operator.
std::string Line(const std::string& value, const std::string& op) {
  return kSide + std::string(22 - value.size(), ' ') + value + op + kSide;
}

class CalculatorTest : public testing::PopupTest {
 protected:
  CalculatorTest() {
    t_.settings.TerminalDir = "/term/";
    t_.files.AddDirectory("/term/");
    FillScreen();
    console_.MoveCursor(7, 9);
  }

  // What the waiting screen receives: the hot key, then the typed result.
  std::vector<int16_t> WaitKeys(int count) {
    std::vector<int16_t> keys;
    for (int i = 0; i < count; ++i) keys.push_back(WaitKey(console_, t_.keys));
    return keys;
  }
};

TEST_F(CalculatorTest, AddsOnTheTapeTypesTheResultAndPutsTheScreenBack) {
  const FrameConsole::Frame before = console_.Now();
  Keys({kAltX, "5", "+", "3", "=", "F"});
  EXPECT_EQ(WaitKeys(4), (std::vector<int16_t>{0x2D00, '8', '0', '0'}));

  // The screen while "F" was awaited: the window at column 1, the tape growing upward.
  const FrameConsole::Frame& open = console_.frames[5];
  const std::vector<std::string> kWindow = {
      kTop, Line("5", " +"), Line("3", " ="), Line("8", "  "), kMiddle, Line("8", "  "), kBottom};
  for (int row = 19; row <= 25; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(open.Row(row).substr(0, 26), kWindow[static_cast<size_t>(row - 19)]);
    EXPECT_EQ(open.Row(row).substr(26), std::string(54, static_cast<char>('A' + row - 1)));
    for (int column = 1; column <= 26; ++column) EXPECT_EQ(open.Attr(row, column), 0x27);
  }
  EXPECT_EQ(open.Row(18), std::string(80, 'R'));

  const FrameConsole::Frame after = console_.Now();
  EXPECT_EQ(after, before);
  EXPECT_EQ(console_.CursorRow(), 7);
  EXPECT_EQ(console_.CursorColumn(), 9);
  EXPECT_TRUE(console_.screen().cursor_visible());
  EXPECT_EQ(t_.colours.current, 0);
  EXPECT_TRUE(t_.colours.saved.empty());
  EXPECT_FALSE(t_.files.Exists("/session/tmp/WinPush.tmp"));

  std::string expected_tape = "1,20,8,8\r\n0,0,0,0\r\n\"F\",\"\"\r\n";
  for (int i = 0; i < 19; ++i) expected_tape += "0,0,0,\"\0\"\r\n"s;
  expected_tape += "5,0,0,\"+\"\r\n3,0,0,\"=\"\r\n8,0,0,\" \"\r\n";
  EXPECT_EQ(t_.files.Contents(kTape), expected_tape);
}

TEST_F(CalculatorTest, ReopensExactlyAsItWasLeft) {
  Keys({kAltX, kLeft, "2", "*", "1", "0", ".", "2", "5", "\x1b"});
  EXPECT_EQ(WaitKey(console_, t_.keys), 0x2D00);
  EXPECT_TRUE(t_.keys.TypeAhead.empty());  // Esc types nothing
  const FrameConsole::Frame left = console_.frames.back();
  // Moved from column 1 to column 55, the display showing the number being typed.
  EXPECT_EQ(left.Row(24).substr(54), Line("10'25", "  "));
  EXPECT_EQ(left.Row(22).substr(54), Line("2", " *"));
  EXPECT_EQ(left.Row(24).substr(0, 54), std::string(54, 'X'));

  Keys({kAltX, "="});
  WaitKey(console_, t_.keys);
  EXPECT_EQ(console_.frames[console_.frames.size() - 2], left);
  EXPECT_EQ(console_.frames.back().Row(24).substr(54), Line("20'5", "  "));
}

TEST_F(CalculatorTest, DisplaysFifteenSignificantDigitsAndRefusesDivisionByZero) {
  Keys({kAltX, "1", "0", "/", "3", "=", "/", "0", "=", "C", "C", "C", "F"});
  WaitKeys(1);
  EXPECT_EQ(console_.frames[6].Row(24).substr(0, 26), Line("3'33333333333333", "  "));
  EXPECT_EQ(console_.alerts(), 1);
  // After the refused "=", the tape ends with the "/" and the display keeps the typed 0.
  EXPECT_EQ(console_.frames[9].Row(22).substr(0, 26), Line("3'33333333333333", " /"));
  EXPECT_EQ(console_.frames[9].Row(24).substr(0, 26), Line("0", "  "));
  // Three clears: the entry, everything, then the tape; the screen above the window is back.
  EXPECT_EQ(console_.frames[11].Row(24).substr(0, 26), Line("0", "  "));
  EXPECT_EQ(console_.frames[11].Row(22).substr(0, 26), Line("3'33333333333333", " /"));
  EXPECT_EQ(console_.frames[12].Row(23).substr(0, 26), kTop);
  EXPECT_EQ(console_.frames[12].Row(22), std::string(80, 'V'));
  EXPECT_EQ(t_.keys.TypeAhead, "0");
}

TEST_F(CalculatorTest, OpensTheCalendarWhoseDateIsTypedIn) {
  t_.settings.SystemDate = "\x94\x98\x84\x85";  // 2024-04-05
  Keys({kAltX, "7", kAltX, "+", kAltC, "F", "F"});
  EXPECT_EQ(WaitKey(console_, t_.keys), 0x2D00);
  // "5/4/2024  " arrived as keys: 7 + 5, / 4, / then 2024.
  EXPECT_EQ(t_.keys.TypeAhead, "202400");
  const std::string tape = t_.files.Contents(kTape);
  EXPECT_NE(tape.find("7,0,0,\"+\"\r\n5,0,0,\"/\"\r\n4,0,0,\"/\"\r\n"), std::string::npos) << tape;
  EXPECT_TRUE(t_.keys.FromKeys.empty());
  EXPECT_EQ(t_.keys.saved_level, 0);
  for (const HotKey& hot_key : t_.keys.hot_keys) EXPECT_FALSE(hot_key.open);
}

TEST_F(CalculatorTest, ShowsNumbersWithTheUsersCharacters) {
  t_.env.Set("ZULROOT", "/user/");
  t_.files.AddFile("/user/Varo.ini", "[Usuari]\r\nDecCaracter=,\r\nMilCaracter=.\r\n");
  Keys({kAltX, "1", "2", "3", "4", "5", ".", "5", "\x1b"});
  WaitKey(console_, t_.keys);
  EXPECT_EQ(console_.frames.back().Row(24).substr(0, 26), Line("12.345,5", "  "));
}

TEST_F(CalculatorTest, AFullDiskKeepsTheTapeAsItWas) {
  Keys({kAltX, "5", "+", "F"});
  EXPECT_EQ(WaitKeys(4), (std::vector<int16_t>{0x2D00, '5', '0', '0'}));
  const std::string tape = t_.files.Contents(kTape);
  ASSERT_NE(tape.find("5,0,0,\"+\""), std::string::npos) << tape;

  // Every write from here on finds the disk full and takes 10 bytes at most.
  t_.files.FailWrite({.write_number = t_.files.writes() + 1,
                      .bytes_taken = 10,
                      .times = MemoryFileSystem::kEveryWrite});
  Keys({kAltX, "3", "=", "F"});
  EXPECT_EQ(WaitKeys(4), (std::vector<int16_t>{0x2D00, '8', '0', '0'}));
  EXPECT_EQ(t_.files.Contents(kTape), tape);
}

TEST_F(CalculatorTest, KeepsWorkingWhenTheTapeFileCannotBeWritten) {
  t_.settings.TerminalDir = "/no such folder/";
  Keys({kAltX, "4", "F"});
  EXPECT_EQ(WaitKeys(4), (std::vector<int16_t>{0x2D00, '4', '0', '0'}));
}

}  // namespace
}  // namespace zul
