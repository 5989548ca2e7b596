/*
 * Exercises WaitKey and PollKey against a scripted console, together with KeyNumberOf, hot-key
 * pop-ups and SetKeyTable. Each queued input carries key text, the modifiers held and a mouse
 * position. WaitKey reads TypeAhead first, then the inputs, and turns modified keys, left-Alt
 * keypad digits and mouse releases into one 16-bit key number. Hot keys registered in the shared
 * KeyState open a pop-up inside the wait; the text the pop-up returns becomes TypeAhead for the
 * reads that follow. SetKeyTable edits the FromKeys and ToKeys pair of two-byte entries, and saves
 * or restores that pair around pop-ups.
 */
#include "popups/key_wait.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakes/scripted_console.h"

namespace zul {
namespace {

using namespace std::string_literals;

// Modifier sets are built with designated initializers, and any field not named stays false.
constexpr ModifierState kNone{};
constexpr ModifierState kLeftAlt{.left_alt = true};
constexpr ModifierState kRightAlt{.right_alt = true};
constexpr ModifierState kLeftCtrl{.left_ctrl = true};
constexpr ModifierState kRightCtrl{.right_ctrl = true};
constexpr ModifierState kShift{.shift = true};

class KeyWaitTest : public ::testing::Test {
 protected:
  // Queues one input: the key text, the modifiers held with it, and the mouse row and column.
  void Queue(std::string key, ModifierState modifiers = kNone, int row = 0, int column = 0) {
    console_.QueueInput({std::move(key), modifiers, row, column});
  }
  // Calls WaitKey count times in order; the shared keys_ carries TypeAhead and hot-key state from
  // one call to the next.
  std::vector<int16_t> WaitKeys(int count) {
    std::vector<int16_t> keys;
    for (int i = 0; i < count; ++i) keys.push_back(WaitKey(console_, keys_));
    return keys;
  }

  ScriptedConsole console_;
  KeyState keys_;
};

TEST(KeyNumberOf, ReadsTwoBytesLittleEndianSigned) {
  struct Case {
    std::string text;
    int16_t expected;
  };
  // The first byte is the low byte and the second the high byte, read as a signed 16-bit value, so
  // "\0\x85" is 0x8500, or -31488. Empty text gives 0, a single byte gives its unsigned value, and
  // bytes after the second are ignored, so the mouse text starting "\xff\xff" gives -1.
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
  // A NUL in TypeAhead is skipped and a high byte comes out unsigned, as 213. The console's "z" is
  // read only after TypeAhead runs out.
  keys_.TypeAhead = "a\0\xD5"s;
  console_.QueueKeys("z");
  EXPECT_EQ(WaitKeys(3), (std::vector<int16_t>{'a', 213, 'z'}));
  EXPECT_TRUE(keys_.TypeAhead.empty());
}

TEST_F(KeyWaitTest, PollKeyReportsNothingWithoutWaiting) {
  // An exhausted scripted console then reports nothing instead of Esc, so PollKey finds an empty
  // queue.
  console_.SetEscWhenExhausted(false);
  const PolledKey polled = PollKey(console_, keys_);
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
  // Function keys move with the modifier held. Ctrl adds 0x23 to the scan code, so F1 (0x3B)
  // becomes 0x5E; Alt adds 0x2D and Shift adds 0x19. F11 and F12 (0x85, 0x86) become 0x89/0x8A
  // with Ctrl, 0x8B/0x8C with Alt and 0x87/0x88 with Shift. A key with no mapping for the held
  // modifier, such as Ctrl+Up or Shift+Left, comes back unchanged.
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
    // Each case queues a single input, so the wait returns after reading just that input.
    Queue(c.key, c.held);
    EXPECT_EQ(WaitKey(console_, keys_), c.expected);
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
  // The keypad keys stand for digits: Insert 0, End 1, Down 2, PgDn 3, Left 4, the centre key 5,
  // Right 6, Home 7, Up 8, PgUp 9. The number is built in decimal and kept modulo 256, so 456
  // gives 200. An empty input while Alt is held adds no digit. A non-keypad key, whether Alt is
  // still held or already released, ends the composition and is dropped; with no digits, the Alt
  // key is translated as usual.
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
    // An empty ending text with no modifiers stands for the release of Alt.
    Queue(c.ending, c.ending_held);
    // "z" must come back as the second key, which shows that the composition ended and that no
    // dropped key lingers into the next case.
    Queue("z");
    EXPECT_EQ(WaitKeys(2), (std::vector<int16_t>{c.expected, 'z'}));
  }
}

TEST_F(KeyWaitTest, RightAltDoesNotCompose) {
  // With right Alt held, these keypad keys neither compose nor change.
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
  // Only releases end the wait. The left button at row 5, column 10 gives 10 * 256 + 64 + 5 =
  // 2629; the right button adds 128 in place of 64.
  EXPECT_EQ(WaitKeys(2), (std::vector<int16_t>{2629, 80 * 256 + 128 + 25}));
}

TEST_F(KeyWaitTest, MouseMoveAloneNeverEndsTheWait) {
  console_.SetMousePresent(true);
  Queue("\xff\xff\x01\x00"s, kNone, 3, 4);
  Queue("\xff\xff\x02\x01", kNone, 3, 4);  // a double click is no release either
  Queue("\xff\xff\x01\x00"s, kNone, 7, 8);
  Queue("k");
  EXPECT_EQ(WaitKey(console_, keys_), 'k');
}

TEST_F(KeyWaitTest, PollKeyGivesButtonAndPosition) {
  console_.SetMousePresent(true);
  Queue("\xff\xff\x01\x00"s, kNone, 3, 4);
  Queue("\xff\xff\x08\x01", kNone, 5, 10);

  // PollKey reports mouse events as a button and a position with key 0, where WaitKey folds a
  // release into a key number.
  PolledKey moved = PollKey(console_, keys_);
  EXPECT_EQ(moved.key, 0);
  EXPECT_EQ(moved.button, 0);
  EXPECT_EQ(moved.row, 3);
  EXPECT_EQ(moved.column, 4);

  PolledKey released = PollKey(console_, keys_);
  EXPECT_EQ(released.key, 0);
  EXPECT_EQ(released.button, 1);
  EXPECT_EQ(released.row, 5);
  EXPECT_EQ(released.column, 10);
}

TEST_F(KeyWaitTest, MouseReportingIsOnOnlyDuringAWait) {
  console_.SetMousePresent(true);
  console_.SetEscWhenExhausted(false);
  // Mouse reporting stays on while a wait is unfinished, that is after a poll that finds nothing
  // or only a move. A key, or a release returned by WaitKey, turns it off and sets the state back
  // to kIdle.
  EXPECT_FALSE(console_.mouse_reporting());

  PollKey(console_, keys_);  // nothing pending: the wait goes on
  EXPECT_TRUE(console_.mouse_reporting());
  EXPECT_EQ(keys_.mouse, MouseState::kReporting);

  Queue("\xff\xff\x01\x00"s, kNone, 3, 4);
  PollKey(console_, keys_);
  EXPECT_TRUE(console_.mouse_reporting());

  Queue("q");
  EXPECT_EQ(PollKey(console_, keys_).key, 'q');
  EXPECT_FALSE(console_.mouse_reporting());
  EXPECT_EQ(keys_.mouse, MouseState::kIdle);

  Queue("\xff\xff\x08\x02", kNone, 2, 2);
  EXPECT_EQ(WaitKey(console_, keys_), 2 * 256 + 128 + 2);
  EXPECT_FALSE(console_.mouse_reporting());
}

TEST_F(KeyWaitTest, NoMouseMeansNoReporting) {
  console_.QueueKeys("q");
  EXPECT_EQ(WaitKey(console_, keys_), 'q');
  // With no mouse, the first wait records kAbsent and never turns reporting on.
  EXPECT_EQ(keys_.mouse, MouseState::kAbsent);
  EXPECT_FALSE(console_.mouse_reporting());

  console_.SetMousePresent(true);  // the check happens once
  console_.QueueKeys("r");
  EXPECT_EQ(WaitKey(console_, keys_), 'r');
  EXPECT_EQ(keys_.mouse, MouseState::kAbsent);
}

// A pop-up that waits for one key of its own and types back a fixed text.
class FakePopup : public HotKeyPopup {
 public:
  FakePopup(Console& console, KeyState& keys, std::string typed)
      : console_(console), keys_(keys), typed_(std::move(typed)) {}
  // Open returns the text to type, and WaitKey puts that text into TypeAhead once the pop-up
  // closes.
  std::string Open() override {
    ++opened;
    // The pop-up reads through the same console and KeyState, so hot keys can open further pop-ups
    // inside it.
    keys_read.push_back(WaitKey(console_, keys_));
    return typed_;
  }
  int opened = 0;
  std::vector<int16_t> keys_read;

 private:
  Console& console_;
  KeyState& keys_;
  std::string typed_;
};

TEST_F(KeyWaitTest, HotKeyOpensItsPopUpWhoseTextIsTypedIn) {
  FakePopup calculator(console_, keys_, "42");
  RegisterHotKey(keys_, kCalculatorHotKey, calculator);
  Queue("\0\x2D"s, kLeftAlt);
  console_.QueueKeys("qn");
  // The hot key itself reaches the caller, then the pop-up's text, then the keys after it.
  EXPECT_EQ(WaitKeys(4), (std::vector<int16_t>{0x2D00, '4', '2', 'n'}));
  EXPECT_EQ(calculator.opened, 1);
  // The pop-up's own read took "q", so "q" never reaches the caller.
  EXPECT_EQ(calculator.keys_read, (std::vector<int16_t>{'q'}));
}

TEST_F(KeyWaitTest, HotKeysAreOrdinaryKeysWhereNothingCanBeDrawn) {
  FakePopup calculator(console_, keys_, "42");
  FakePopup calendar(console_, keys_, "7");
  RegisterHotKey(keys_, kCalculatorHotKey, calculator);
  RegisterHotKey(keys_, kCalendarHotKey, calendar);
  // With drawing off, both hot keys come back as plain key numbers and neither pop-up opens.
  console_.SetCanDraw(false);
  Queue("\0\x2D"s, kLeftAlt);
  Queue("\0\x2E"s, kLeftAlt);
  console_.QueueKeys("\r");
  EXPECT_EQ(WaitKeys(3), (std::vector<int16_t>{0x2D00, 0x2E00, '\r'}));
  EXPECT_EQ(calculator.opened, 0);
  EXPECT_EQ(calendar.opened, 0);
  EXPECT_EQ(keys_.TypeAhead, "");
}

TEST_F(KeyWaitTest, HotKeyWithoutPopUpIsOnlyReturned) {
  FakePopup calendar(console_, keys_, "x");
  RegisterHotKey(keys_, kCalendarHotKey, calendar);
  // Alt+X has no registered pop-up here, since only the calendar's key is registered.
  Queue("\0\x2D"s, kLeftAlt);
  console_.QueueKeys("n");
  EXPECT_EQ(WaitKeys(2), (std::vector<int16_t>{0x2D00, 'n'}));
  EXPECT_EQ(calendar.opened, 0);
}

TEST_F(KeyWaitTest, OpenPopUpIsNotOpenedAgainButAnotherOpensInsideIt) {
  FakePopup calculator(console_, keys_, "");
  FakePopup calendar(console_, keys_, "7");
  RegisterHotKey(keys_, kCalculatorHotKey, calculator);
  RegisterHotKey(keys_, kCalendarHotKey, calendar);
  const std::string alt_x = "\0\x2D"s, alt_c = "\0\x2E"s;
  // Alt+X opens the calculator, whose key wait reads Alt+X (no second calculator) ...
  Queue(alt_x, kLeftAlt);
  Queue(alt_x, kLeftAlt);
  EXPECT_EQ(WaitKey(console_, keys_), 0x2D00);
  EXPECT_EQ(calculator.opened, 1);
  EXPECT_EQ(calculator.keys_read, (std::vector<int16_t>{0x2D00}));
  // ... and Alt+C inside the calculator opens the calendar, whose text the calculator reads.
  Queue(alt_x, kLeftAlt);
  Queue(alt_c, kLeftAlt);
  console_.QueueKeys("d");
  EXPECT_EQ(WaitKey(console_, keys_), 0x2D00);
  // Each opening reads one key. The first opening read the repeated Alt+X; the second read Alt+C,
  // after the calendar that Alt+C opened had read "d".
  EXPECT_EQ(calculator.opened, 2);
  EXPECT_EQ(calendar.opened, 1);
  EXPECT_EQ(calendar.keys_read, (std::vector<int16_t>{'d'}));
  EXPECT_EQ(calculator.keys_read, (std::vector<int16_t>{0x2D00, 0x2E00}));
  // The calculator's own (empty) text replaces the calendar's "7" it left unread.
  EXPECT_EQ(keys_.TypeAhead, "");
  // Every hot key is marked closed again once its pop-up has returned.
  for (const HotKey& hot_key : keys_.hot_keys) EXPECT_FALSE(hot_key.open);
}

class KeyTableTest : public KeyWaitTest {
 protected:
  void ExpectTable(const std::string& from, const std::string& to) {
    EXPECT_EQ(keys_.FromKeys, from);
    EXPECT_EQ(keys_.ToKeys, to);
  }
};

TEST_F(KeyTableTest, PopUpOpeningAndClosingRestoresTheTable) {
  keys_.FromKeys = "\x01\x02";
  keys_.ToKeys = "\x03\x04";
  // "+" saves the current table and raises saved_level, "e" empties the table, and "a" adds the
  // listed hex keys. Each key is stored low byte first in FromKeys, and also in ToKeys when no "="
  // gives a target.
  SetKeyTable(keys_, "+ea", "4d00,4b00,5000,4800,5100,4900,4700,4f00,2100,1b");
  const std::string calendar_keys = "\0\x4D\0\x4B\0\x50\0\x48\0\x51\0\x49\0\x47\0\x4F\0\x21\x1B\0"s;
  ExpectTable(calendar_keys, calendar_keys);
  EXPECT_EQ(keys_.saved_level, 1);

  // "-" puts the saved table back and drops the saved copy.
  SetKeyTable(keys_, "-", "");
  ExpectTable("\x01\x02", "\x03\x04");
  EXPECT_EQ(keys_.saved_level, 0);
  EXPECT_TRUE(keys_.saved_from_keys.empty());
  EXPECT_TRUE(keys_.saved_to_keys.empty());
}

TEST_F(KeyTableTest, NestedSaveKeepsTheOuterTable) {
  keys_.FromKeys = "\x01\x02";
  keys_.ToKeys = "\x03\x04";
  SetKeyTable(keys_, "+e", "");  // calculator
  ExpectTable("", "");
  SetKeyTable(keys_, "+ea", "1b");  // calendar inside it
  ExpectTable("\x1B\0"s, "\x1B\0"s);
  SetKeyTable(keys_, "-", "");
  ExpectTable("\x01\x02", "\x03\x04");
  // A "-" with nothing saved leaves the table as it is.
  SetKeyTable(keys_, "-", "");  // nothing saved any more
  ExpectTable("\x01\x02", "\x03\x04");
}

TEST_F(KeyTableTest, AddsItems) {
  struct Case {
    std::string list;
    std::string from;
    std::string to;
  };
  // Entries are separated by commas and written as "from=to"; an entry on its own maps to itself.
  // An empty field counts as 0, reading stops at the first character that is not hex, and only the
  // low 16 bits are kept, so 12345 gives 0x2345.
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
    // Each case erases the table first, so no entries from earlier cases remain.
    SetKeyTable(keys_, "ea", c.list);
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
  // Deletion matches only whole two-byte entries at even offsets and removes the same entry from
  // ToKeys. Each listed key removes one entry, the first match, and keys that are absent are
  // ignored.
  const Case kCases[] = {
      {"4b4d", "\0\x4D\x4B\0\0\x4D"s, "\x01\x01\x02\x02\x04\x04"},
      {"4d00", "\x4B\0\x4D\x4B\0\x4D"s, "\x02\x02\x03\x03\x04\x04"},
      {"4d00,4d00", "\x4B\0\x4D\x4B"s, "\x02\x02\x03\x03"},
      {"4b,9999", "\0\x4D\x4D\x4B\0\x4D"s, "\x01\x01\x03\x03\x04\x04"},
      {"9999", kFrom, kTo},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.list);
    keys_.FromKeys = kFrom;
    keys_.ToKeys = kTo;
    SetKeyTable(keys_, "d", c.list);
    ExpectTable(c.from, c.to);
  }
}

TEST_F(KeyTableTest, SetsTheModeAndIgnoresOtherLetters) {
  keys_.FromKeys = "\x01\x02";
  keys_.ToKeys = "\x03\x04";
  // Flags without "h" set table_mode back to 0, and letters with no meaning leave the table
  // untouched even when a list is given.
  SetKeyTable(keys_, "h", "");
  EXPECT_EQ(keys_.table_mode, 88);
  SetKeyTable(keys_, "xV?", "1b");
  EXPECT_EQ(keys_.table_mode, 0);
  ExpectTable("\x01\x02", "\x03\x04");
}

}  // namespace
}  // namespace zul
