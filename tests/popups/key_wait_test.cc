#include "popups/key_wait.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/screen_buffer.h"
#include "support/test_session.h"

namespace zul {
namespace {

using namespace std::string_literals;

constexpr ModifierState kNone{};
constexpr ModifierState kLeftAlt{.left_alt = true};
constexpr ModifierState kRightAlt{.right_alt = true};
constexpr ModifierState kLeftCtrl{.left_ctrl = true};
constexpr ModifierState kRightCtrl{.right_ctrl = true};
constexpr ModifierState kShift{.shift = true};

class KeyWaitTest : public ::testing::Test {
 protected:
  void Queue(std::string key, ModifierState modifiers = kNone, int row = 0, int column = 0) {
    console_.QueueInput({std::move(key), modifiers, row, column});
  }
  std::vector<int16_t> WaitKeys(int count) {
    std::vector<int16_t> keys;
    for (int i = 0; i < count; ++i) keys.push_back(WaitKey(session_));
    return keys;
  }

  testing::BasicTestSession<ScreenBuffer> t_;
  ScreenBuffer& console_ = t_.console;
  Session& session_ = t_.session;
};

TEST(KeyNumberOf, ReadsTwoBytesLittleEndianSigned) {
  struct Case {
    std::string text;
    int16_t expected;
  };
  const Case kCases[] = {
      {"", 0},
      {"A", 65},
      {"\x1b", 27},
      {"\xD5", 213},
      {"\0\x48"s, 0x4800},
      {"\0\x2D"s, 0x2D00},
      {"\0\x85"s, -31488},
      {"\xff\xff\x08\x01", -1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::PrintToString(c.text));
    EXPECT_EQ(KeyNumberOf(c.text), c.expected);
  }
}

TEST_F(KeyWaitTest, TypeAheadComesFirstAndSkipsNul) {
  session_.keys.TypeAhead = "a\0\xD5"s;
  console_.QueueKeys("z");
  EXPECT_EQ(WaitKeys(3), (std::vector<int16_t>{'a', 213, 'z'}));
  EXPECT_TRUE(session_.keys.TypeAhead.empty());
}

TEST_F(KeyWaitTest, PollKeyReportsNothingWithoutWaiting) {
  console_.SetEscWhenExhausted(false);
  const PolledKey polled = PollKey(session_);
  EXPECT_EQ(polled.key, 0);
  EXPECT_EQ(polled.button, 0);
  EXPECT_EQ(polled.row, 0);
  EXPECT_EQ(polled.column, 0);
}

TEST_F(KeyWaitTest, TranslatesModifiedKeys) {
  struct Case {
    const char* name;
    std::string key;
    ModifierState held;
    int16_t expected;
  };
  const Case kCases[] = {
      {"F5", "\0\x3F"s, kNone, 0x3F00},
      {"Ctrl+F5", "\0\x3F"s, kLeftCtrl, 0x6200},
      {"right Ctrl+F1", "\0\x3B"s, kRightCtrl, 0x5E00},
      {"Ctrl+F10", "\0\x44"s, kLeftCtrl, 0x6700},
      {"Ctrl+Left", "\0\x4B"s, kLeftCtrl, 0x7300},
      {"Ctrl+Right", "\0\x4D"s, kRightCtrl, 0x7400},
      {"Ctrl+Home", "\0\x47"s, kLeftCtrl, 0x7700},
      {"Ctrl+Up", "\0\x48"s, kLeftCtrl, 0x4800},
      {"Ctrl+a", "\x01", kLeftCtrl, 1},
      {"Ctrl+F11", "\0\x85"s, kLeftCtrl, static_cast<int16_t>(0x8900)},
      {"Ctrl+F12", "\0\x86"s, kLeftCtrl, static_cast<int16_t>(0x8A00)},
      {"Alt+F1", "\0\x3B"s, kLeftAlt, 0x6800},
      {"right Alt+F10", "\0\x44"s, kRightAlt, 0x7100},
      {"Alt+F11", "\0\x85"s, kLeftAlt, static_cast<int16_t>(0x8B00)},
      {"Alt+F12", "\0\x86"s, kRightAlt, static_cast<int16_t>(0x8C00)},
      {"Alt+0x8400", "\0\x84"s, kRightAlt, static_cast<int16_t>(0x8400)},
      {"Alt+0x8700", "\0\x87"s, kRightAlt, static_cast<int16_t>(0x8700)},
      {"Shift+F1", "\0\x3B"s, kShift, 0x5400},
      {"Shift+F10", "\0\x44"s, kShift, 0x5D00},
      {"Shift+F11", "\0\x85"s, kShift, static_cast<int16_t>(0x8700)},
      {"Shift+F12", "\0\x86"s, kShift, static_cast<int16_t>(0x8800)},
      {"Shift+Left", "\0\x4B"s, kShift, 0x4B00},
      // Alt is tested before Ctrl, and Ctrl before Shift.
      {"Alt+Ctrl+Left", "\0\x4B"s, {.right_alt = true, .left_ctrl = true}, 0x4B00},
      {"Ctrl+Shift+F1", "\0\x3B"s, {.left_ctrl = true, .shift = true}, 0x5E00},
      {"AltGr+E", "\0\x12"s, kRightAlt, 213},
      {"left Alt+E", "\0\x12"s, kLeftAlt, 213},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Queue(c.key, c.held);
    EXPECT_EQ(WaitKey(session_), c.expected);
  }
}

TEST_F(KeyWaitTest, ComposesKeypadDigitsWhileLeftAltIsHeld) {
  struct Case {
    const char* name;
    std::vector<std::string> digits;  // keypad keys held with left Alt
    std::string ending;               // the input that ends the composition, Alt released
    ModifierState ending_held;
    int16_t expected;
  };
  const std::string kInsert = "\0\x52"s, kEnd = "\0\x4F"s, kDown = "\0\x50"s, kPgDn = "\0\x51"s;
  const std::string kLeft = "\0\x4B"s, kFive = "\0\x4C"s, kRight = "\0\x4D"s, kHome = "\0\x47"s;
  const std::string kUp = "\0\x48"s, kPgUp = "\0\x49"s;
  const Case kCases[] = {
      {"1 2 8", {kEnd, kDown, kUp}, "", kNone, 128},
      {"3 0 0 wraps", {kPgDn, kInsert, kInsert}, "", kNone, 44},
      {"4 5 6", {kLeft, kFive, kRight}, "", kNone, 456 % 256},
      {"7 9", {kHome, kPgUp}, "", kNone, 79},
      {"nothing read while held", {kEnd, "", kDown, ""}, "", kNone, 12},
      {"other key ends it and is lost", {kRight, kFive}, "x", kLeftAlt, 65},
      {"key after release is lost", {kPgUp, kRight}, "y", kNone, 96},
      {"no digits keep the key", {}, "\0\x3B"s, kLeftAlt, 0x6800},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    for (const std::string& digit : c.digits) Queue(digit, kLeftAlt);
    Queue(c.ending, c.ending_held);
    Queue("z");
    EXPECT_EQ(WaitKeys(2), (std::vector<int16_t>{c.expected, 'z'}));
  }
}

TEST_F(KeyWaitTest, RightAltDoesNotCompose) {
  Queue("\0\x4F"s, kRightAlt);
  Queue("\0\x50"s, kRightAlt);
  Queue("\0\x48"s, kRightAlt);
  EXPECT_EQ(WaitKeys(3), (std::vector<int16_t>{0x4F00, 0x5000, 0x4800}));
}

TEST_F(KeyWaitTest, MouseReleaseBecomesAKeyNumber) {
  console_.SetMousePresent(true);
  Queue("\xff\xff\x01\x00"s, kNone, 3, 4);   // moved
  Queue("\xff\xff\x04\x01", kNone, 5, 10);   // pressed
  Queue("\xff\xff\x08\x01", kNone, 5, 10);   // released, left
  Queue("\xff\xff\x08\x02", kNone, 25, 80);  // released, right
  EXPECT_EQ(WaitKeys(2), (std::vector<int16_t>{2629, 80 * 256 + 128 + 25}));
}

TEST_F(KeyWaitTest, MouseMoveAloneNeverEndsTheWait) {
  console_.SetMousePresent(true);
  Queue("\xff\xff\x01\x00"s, kNone, 3, 4);
  Queue("\xff\xff\x02\x01", kNone, 3, 4);  // a double click is no release either
  Queue("\xff\xff\x01\x00"s, kNone, 7, 8);
  Queue("k");
  EXPECT_EQ(WaitKey(session_), 'k');
}

TEST_F(KeyWaitTest, PollKeyGivesButtonAndPosition) {
  console_.SetMousePresent(true);
  Queue("\xff\xff\x01\x00"s, kNone, 3, 4);
  Queue("\xff\xff\x08\x01", kNone, 5, 10);

  PolledKey moved = PollKey(session_);
  EXPECT_EQ(moved.key, 0);
  EXPECT_EQ(moved.button, 0);
  EXPECT_EQ(moved.row, 3);
  EXPECT_EQ(moved.column, 4);

  PolledKey released = PollKey(session_);
  EXPECT_EQ(released.key, 0);
  EXPECT_EQ(released.button, 1);
  EXPECT_EQ(released.row, 5);
  EXPECT_EQ(released.column, 10);
}

TEST_F(KeyWaitTest, MouseReportingIsOnOnlyDuringAWait) {
  console_.SetMousePresent(true);
  console_.SetEscWhenExhausted(false);
  EXPECT_FALSE(console_.mouse_reporting());

  PollKey(session_);  // nothing pending: the wait goes on
  EXPECT_TRUE(console_.mouse_reporting());
  EXPECT_EQ(session_.keys.mouse, MouseState::kReporting);

  Queue("\xff\xff\x01\x00"s, kNone, 3, 4);
  PollKey(session_);
  EXPECT_TRUE(console_.mouse_reporting());

  Queue("q");
  EXPECT_EQ(PollKey(session_).key, 'q');
  EXPECT_FALSE(console_.mouse_reporting());
  EXPECT_EQ(session_.keys.mouse, MouseState::kIdle);

  Queue("\xff\xff\x08\x02", kNone, 2, 2);
  EXPECT_EQ(WaitKey(session_), 2 * 256 + 128 + 2);
  EXPECT_FALSE(console_.mouse_reporting());
}

TEST_F(KeyWaitTest, NoMouseMeansNoReporting) {
  console_.QueueKeys("q");
  EXPECT_EQ(WaitKey(session_), 'q');
  EXPECT_EQ(session_.keys.mouse, MouseState::kAbsent);
  EXPECT_FALSE(console_.mouse_reporting());

  console_.SetMousePresent(true);  // the check happens once
  console_.QueueKeys("r");
  EXPECT_EQ(WaitKey(session_), 'r');
  EXPECT_EQ(session_.keys.mouse, MouseState::kAbsent);
}

TEST_F(KeyWaitTest, HotKeyOpensItsPopUpAndIsReturnedOnce) {
  struct Case {
    const char* name;
    std::string key;
    int16_t expected;
  };
  const Case kCases[] = {
      {"Alt+X", "\0\x2D"s, 0x2D00},
      {"Alt+C", "\0\x2E"s, 0x2E00},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Nothing else queued: the pop-up leaves with the Esc of the exhausted input.
    Queue(c.key, kLeftAlt);
    EXPECT_EQ(WaitKey(session_), c.expected);
    EXPECT_FALSE(session_.keys.calculator_open);
    EXPECT_FALSE(session_.keys.calendar_open);
    EXPECT_TRUE(session_.keys.TypeAhead.empty());
    console_.QueueKeys("n");
    EXPECT_EQ(WaitKey(session_), 'n');
  }
}

TEST_F(KeyWaitTest, OpenPopUpIsNotOpenedAgain) {
  struct Case {
    const char* name;
    std::string key;
    bool KeyState::*open;
    int16_t expected;
  };
  const Case kCases[] = {
      {"Alt+X in the calculator", "\0\x2D"s, &KeyState::calculator_open, 0x2D00},
      {"Alt+C in the calendar", "\0\x2E"s, &KeyState::calendar_open, 0x2E00},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    session_.keys.*c.open = true;
    // A pop-up run would clear the flag and read the keys that follow.
    Queue(c.key, kLeftAlt);
    console_.QueueKeys("12");
    EXPECT_EQ(WaitKeys(3), (std::vector<int16_t>{c.expected, '1', '2'}));
    EXPECT_TRUE(session_.keys.*c.open);
    session_.keys.*c.open = false;
  }
}

TEST_F(KeyWaitTest, OtherPopUpStillOpens) {
  session_.keys.calendar_open = true;
  Queue("\0\x2D"s, kLeftAlt);
  EXPECT_EQ(WaitKey(session_), 0x2D00);
  EXPECT_TRUE(session_.keys.calendar_open);
  EXPECT_FALSE(session_.keys.calculator_open);
}

class KeyTableTest : public KeyWaitTest {
 protected:
  void ExpectTable(const std::string& from, const std::string& to) {
    EXPECT_EQ(session_.keys.FromKeys, from);
    EXPECT_EQ(session_.keys.ToKeys, to);
  }
};

TEST_F(KeyTableTest, PopUpOpeningAndClosingRestoresTheTable) {
  session_.keys.FromKeys = "\x01\x02";
  session_.keys.ToKeys = "\x03\x04";
  SetKeyTable(session_, "+ea", "4d00,4b00,5000,4800,5100,4900,4700,4f00,2100,1b");
  const std::string calendar_keys = "\0\x4D\0\x4B\0\x50\0\x48\0\x51\0\x49\0\x47\0\x4F\0\x21\x1B\0"s;
  ExpectTable(calendar_keys, calendar_keys);
  EXPECT_EQ(session_.keys.saved_level, 1);

  SetKeyTable(session_, "-", "");
  ExpectTable("\x01\x02", "\x03\x04");
  EXPECT_EQ(session_.keys.saved_level, 0);
  EXPECT_TRUE(session_.keys.saved_from_keys.empty());
  EXPECT_TRUE(session_.keys.saved_to_keys.empty());
}

TEST_F(KeyTableTest, NestedSaveKeepsTheOuterTable) {
  session_.keys.FromKeys = "\x01\x02";
  session_.keys.ToKeys = "\x03\x04";
  SetKeyTable(session_, "+e", "");  // calculator
  ExpectTable("", "");
  SetKeyTable(session_, "+ea", "1b");  // calendar inside it
  ExpectTable("\x1B\0"s, "\x1B\0"s);
  SetKeyTable(session_, "-", "");
  ExpectTable("\x01\x02", "\x03\x04");
  SetKeyTable(session_, "-", "");  // nothing saved any more
  ExpectTable("\x01\x02", "\x03\x04");
}

TEST_F(KeyTableTest, AddsItems) {
  struct Case {
    std::string list;
    std::string from;
    std::string to;
  };
  const Case kCases[] = {
      {"3b00=4400", "\0\x3B"s, "\0\x44"s},
      {"1b", "\x1B\0"s, "\x1B\0"s},
      {"3b00=4400,1b", "\0\x3B\x1B\0"s, "\0\x44\x1B\0"s},
      {"4D00", "\0\x4D"s, "\0\x4D"s},
      {",2100", "\0\0\0\x21"s, "\0\0\0\x21"s},
      {"=7", "\0\0"s, "\x07\0"s},
      {"1bq", "\x1B\0"s, "\x1B\0"s},
      {" 1b", "\0\0"s, "\0\0"s},
      {"8500", "\0\x85"s, "\0\x85"s},
      {"12345", "\x45\x23"s, "\x45\x23"s},
      {"", "", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.list);
    SetKeyTable(session_, "ea", c.list);
    ExpectTable(c.from, c.to);
  }
}

TEST_F(KeyTableTest, DeletesWholeEntriesOnly) {
  struct Case {
    std::string list;
    std::string from;
    std::string to;
  };
  // Entries 0x4D00, 0x004B, 0x4B4D, 0x4D00: the bytes 4D 4B also occur across the first two.
  const std::string kFrom = "\0\x4D\x4B\0\x4D\x4B\0\x4D"s;
  const std::string kTo = "\x01\x01\x02\x02\x03\x03\x04\x04";
  const Case kCases[] = {
      {"4b4d", "\0\x4D\x4B\0\0\x4D"s, "\x01\x01\x02\x02\x04\x04"},
      {"4d00", "\x4B\0\x4D\x4B\0\x4D"s, "\x02\x02\x03\x03\x04\x04"},
      {"4d00,4d00", "\x4B\0\x4D\x4B"s, "\x02\x02\x03\x03"},
      {"4b,9999", "\0\x4D\x4D\x4B\0\x4D"s, "\x01\x01\x03\x03\x04\x04"},
      {"9999", kFrom, kTo},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.list);
    session_.keys.FromKeys = kFrom;
    session_.keys.ToKeys = kTo;
    SetKeyTable(session_, "d", c.list);
    ExpectTable(c.from, c.to);
  }
}

TEST_F(KeyTableTest, SetsTheModeAndIgnoresOtherLetters) {
  session_.keys.FromKeys = "\x01\x02";
  session_.keys.ToKeys = "\x03\x04";
  SetKeyTable(session_, "h", "");
  EXPECT_EQ(session_.keys.table_mode, 88);
  SetKeyTable(session_, "xV?", "1b");
  EXPECT_EQ(session_.keys.table_mode, 0);
  ExpectTable("\x01\x02", "\x03\x04");
}

}  // namespace
}  // namespace zul
