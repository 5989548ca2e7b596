/*
 * Tests KeyDecoder, which turns bytes read from a terminal into queued inputs: text as single code
 * page bytes and special keys as a NUL followed by a code byte, each with the modifiers held, plus
 * mouse reports and replies to start-up queries. Bytes go in through Feed with a time in
 * milliseconds and come out through HasInput and TakeInput; Deadline and Settle drive the timers
 * for a lone ESC and held modifiers, and Finish ends the input.
 */
#include "console/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zul {
namespace {

// Only these four code points map to code page bytes, the euro sign to 213, the byte cp850.h shows
// as the euro sign; any other non-ASCII character is dropped, as "character CP850 lacks" shows.
TerminalCharset Utf8Charset() {
  TerminalCharset charset;
  charset.from_unicode = {{0xE7, 135}, {0xC7, 128}, {0x20AC, 213}, {0x2550, 205}};
  return charset;
}

ModifierState Mods(bool shift, bool left_alt, bool left_ctrl) {
  ModifierState state;
  state.shift = shift;
  state.left_alt = left_alt;
  state.left_ctrl = left_ctrl;
  return state;
}

const ModifierState kNone;
const ModifierState kShift = Mods(true, false, false);
const ModifierState kAlt = Mods(false, true, false);
const ModifierState kCtrl = Mods(false, false, true);

// Brace initialisation keeps the leading NUL, at which a C string literal handed to std::string
// would stop.
std::string Ext(int scan_code) { return std::string{'\0', static_cast<char>(scan_code)}; }

struct Key {
  std::string key;
  ModifierState modifiers;
};

// Inputs with empty key text, which mark modifier presses and releases, are kept so tests can
// expect them.
std::vector<Key> DecodeAll(KeyDecoder& decoder) {
  std::vector<Key> keys;
  while (decoder.HasInput()) {
    DecodedInput input = decoder.TakeInput();
    keys.push_back({input.key, input.modifiers});
  }
  return keys;
}

void ExpectKeys(const std::vector<Key>& actual, const std::vector<Key>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < actual.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(actual[i].key, expected[i].key);
    EXPECT_EQ(actual[i].modifiers, expected[i].modifiers);
  }
}

struct Case {
  const char* name;
  std::string bytes;
  std::vector<Key> keys;
};

// DEL and BS both give 0x08, a lone NUL and malformed UTF-8 give nothing, and an unknown sequence
// such as ESC [99~ is dropped whole. An xterm modifier parameter m gives m - 1 as bits, shift 1,
// alt 2, ctrl 4, so ";6" is Ctrl+Shift. ESC before a letter or digit gives that key with Alt as an
// extended key, a capital adding Shift; ESC before ESC or CR is the Escape key alone.
TEST(KeyDecoder, DecodesLegacySequencesAndText) {
  const std::vector<Case> cases = {
      {"plain letters", "aZ", {{"a", kNone}, {"Z", kNone}}},
      {"enter", "\r", {{"\r", kNone}}},
      {"backspace as DEL", "\x7f", {{"\x08", kNone}}},
      {"backspace as BS", "\x08", {{"\x08", kNone}}},
      {"ctrl+c", "\x03", {{"\x03", kNone}}},
      {"lone NUL dropped", std::string("\0", 1), {}},
      {"utf-8 c cedilla", "\xc3\xa7", {{"\x87", kNone}}},
      {"utf-8 euro", "\xe2\x82\xac", {{"\xd5", kNone}}},
      {"utf-8 box drawing", "\xe2\x95\x90", {{"\xcd", kNone}}},
      {"character CP850 lacks",
       "\xe2\x82\xbf"
       "b",
       {{"b", kNone}}},
      {"broken utf-8 dropped", "\xc3(", {{"(", kNone}}},
      {"stray continuation byte", "\x80x", {{"x", kNone}}},
      {"xterm up", "\x1b[A", {{Ext(0x48), kNone}}},
      {"xterm down", "\x1b[B", {{Ext(0x50), kNone}}},
      {"xterm right", "\x1b[C", {{Ext(0x4D), kNone}}},
      {"xterm left", "\x1b[D", {{Ext(0x4B), kNone}}},
      {"xterm home", "\x1b[H", {{Ext(0x47), kNone}}},
      {"xterm end", "\x1b[F", {{Ext(0x4F), kNone}}},
      {"xterm keypad 5", "\x1b[E", {{Ext(0x4C), kNone}}},
      {"application cursor up", "\x1bOA", {{Ext(0x48), kNone}}},
      {"application home", "\x1bOH", {{Ext(0x47), kNone}}},
      {"ss3 F1", "\x1bOP", {{Ext(0x3B), kNone}}},
      {"ss3 F4", "\x1bOS", {{Ext(0x3E), kNone}}},
      {"insert", "\x1b[2~", {{Ext(0x52), kNone}}},
      {"delete", "\x1b[3~", {{Ext(0x53), kNone}}},
      {"page up", "\x1b[5~", {{Ext(0x49), kNone}}},
      {"page down", "\x1b[6~", {{Ext(0x51), kNone}}},
      {"vt220 home", "\x1b[1~", {{Ext(0x47), kNone}}},
      {"vt220 end", "\x1b[4~", {{Ext(0x4F), kNone}}},
      {"rxvt home", "\x1b[7~", {{Ext(0x47), kNone}}},
      {"vt220 F1", "\x1b[11~", {{Ext(0x3B), kNone}}},
      {"F5", "\x1b[15~", {{Ext(0x3F), kNone}}},
      {"F6", "\x1b[17~", {{Ext(0x40), kNone}}},
      {"F10", "\x1b[21~", {{Ext(0x44), kNone}}},
      {"F11", "\x1b[23~", {{Ext(0x85), kNone}}},
      {"F12", "\x1b[24~", {{Ext(0x86), kNone}}},
      {"linux console F1", "\x1b[[A", {{Ext(0x3B), kNone}}},
      {"linux console F5", "\x1b[[E", {{Ext(0x3F), kNone}}},
      {"linux console keypad 5", "\x1b[G", {{Ext(0x4C), kNone}}},
      {"ctrl+F5", "\x1b[15;5~", {{Ext(0x3F), kCtrl}}},
      {"shift+F1", "\x1b[1;2P", {{Ext(0x3B), kShift}}},
      {"alt+F12", "\x1b[24;3~", {{Ext(0x86), kAlt}}},
      {"ctrl+left", "\x1b[1;5D", {{Ext(0x4B), kCtrl}}},
      {"ctrl+shift+home", "\x1b[1;6H", {{Ext(0x47), Mods(true, false, true)}}},
      {"old xterm ss3 with modifier", "\x1bO5P", {{Ext(0x3B), kCtrl}}},
      {"shift+tab", "\x1b[Z", {{Ext(0x0F), kShift}}},
      {"alt+x", "\x1bx", {{Ext(0x2D), kAlt}}},
      {"alt+c",
       "\x1b"
       "c",
       {{Ext(0x2E), kAlt}}},
      {"alt+f",
       "\x1b"
       "f",
       {{Ext(0x21), kAlt}}},
      {"alt+e",
       "\x1b"
       "e",
       {{Ext(0x12), kAlt}}},
      {"alt+shift+q", "\x1bQ", {{Ext(0x10), Mods(true, true, false)}}},
      {"alt+1",
       "\x1b"
       "1",
       {{Ext(0x78), kAlt}}},
      {"alt+0",
       "\x1b"
       "0",
       {{Ext(0x81), kAlt}}},
      {"esc esc", "\x1b\x1b[A", {{"\x1b", kNone}, {Ext(0x48), kNone}}},
      {"esc then enter", "\x1b\r", {{"\x1b", kNone}, {"\r", kNone}}},
      {"keypad application digits", "\x1bOq\x1bOM", {{"1", kNone}, {"\r", kNone}}},
      {"unknown sequence dropped", "\x1b[99~x", {{"x", kNone}}},
      {"modifier after alt key cleared", "\x1bxa", {{Ext(0x2D), kAlt}, {"a", kNone}}},
  };
  const TerminalCharset charset = Utf8Charset();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh decoder per case, so no pending sequence or held modifier carries over.
    KeyDecoder decoder(charset);
    decoder.Feed(c.bytes, 0);
    ExpectKeys(DecodeAll(decoder), c.keys);
  }
}

// A partial sequence is kept between reads: ESC and "[1;5" give nothing until the final "C", and
// the UTF-8 lead byte 0xC3 waits for its continuation byte in the next read.
TEST(KeyDecoder, SequenceSplitAcrossReadsIsOneKey) {
  const TerminalCharset charset = Utf8Charset();
  KeyDecoder decoder(charset);
  decoder.Feed("\x1b", 0);
  decoder.Feed("[1;5", 10);
  EXPECT_FALSE(decoder.HasInput());
  decoder.Feed("C\xc3", 20);
  decoder.Feed("\xa7", 30);
  ExpectKeys(DecodeAll(decoder), {{Ext(0x4D), kCtrl}, {"\x87", kNone}});
}

// A lone ESC may begin a sequence, so it is held until its arrival time plus kEscTimeoutMillis, as
// Deadline reports; a millisecond earlier it stays pending, and at the deadline it becomes the
// Escape key and Deadline returns -1, no timer pending.
TEST(KeyDecoder, LoneEscIsSettledAfterTimeout) {
  const TerminalCharset charset = Utf8Charset();
  KeyDecoder decoder(charset);
  decoder.Feed("\x1b", 1000);
  EXPECT_FALSE(decoder.HasInput());
  EXPECT_EQ(decoder.Deadline(), 1000 + KeyDecoder::kEscTimeoutMillis);
  decoder.Settle(1000 + KeyDecoder::kEscTimeoutMillis - 1);
  EXPECT_FALSE(decoder.HasInput());
  decoder.Settle(1000 + KeyDecoder::kEscTimeoutMillis);
  ExpectKeys(DecodeAll(decoder), {{"\x1b", kNone}});
  EXPECT_EQ(decoder.Deadline(), -1);
}

// At Finish a pending ESC [ comes back as the Escape key and "[" as text, while an unfinished
// UTF-8 character gives no input.
TEST(KeyDecoder, CutOffSequenceIsEscThenItsBytes) {
  const TerminalCharset charset = Utf8Charset();
  KeyDecoder decoder(charset);
  decoder.Feed("\x1b[", 0);
  decoder.Finish();
  ExpectKeys(DecodeAll(decoder), {{"\x1b", kNone}, {"[", kNone}});
  decoder.Feed("\xe2\x82", 0);  // a character cut off at the end of input is dropped
  decoder.Finish();
  EXPECT_FALSE(decoder.HasInput());
}

// ESC [ with 200 digits is dropped without emitting its digits, and the next read's "x" is plain
// text.
TEST(KeyDecoder, OverlongSequenceIsDropped) {
  const TerminalCharset charset = Utf8Charset();
  KeyDecoder decoder(charset);
  decoder.Feed("\x1b[" + std::string(200, '1'), 0);
  decoder.Feed("x", 0);
  ExpectKeys(DecodeAll(decoder), {{"x", kNone}});
}

TEST(KeyDecoder, ControlStringsAreSkippedWhole) {
  const std::string big(100000, 'x');
  const std::vector<Case> cases = {
      {"OSC ended by BEL", "a\x1b]11;rgb:ffff/ffff/ffff\aq", {{"a", kNone}, {"q", kNone}}},
      {"OSC ended by ESC \\", "\x1b]52;c;aGVsbG8=\x1b\\q", {{"q", kNone}}},
      {"DCS reply", "\x1bP1$r0m\x1b\\q", {{"q", kNone}}},
      {"APC", "\x1b_Gi=1;OK\x1b\\q", {{"q", kNone}}},
      {"PM and SOS", "\x1b^private\a\x1bXstart of string\x1b\\q", {{"q", kNone}}},
      {"Esc inside a string ends it", "\x1b]0;title\x1b[A", {{Ext(0x48), kNone}}},
      {"oversized OSC", "\x1b]52;c;" + big + "\aq", {{"q", kNone}}},
      {"string past the size limit ends there",
       "\x1b]" + std::string(KeyDecoder::kMaxStringBytes, 'x') + "q",
       {{"q", kNone}}},
  };
  const TerminalCharset charset = Utf8Charset();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KeyDecoder decoder(charset);
    decoder.Feed(c.bytes, 0);
    ExpectKeys(DecodeAll(decoder), c.keys);
    // The same bytes a few at a time.
    KeyDecoder split(charset);
    for (size_t at = 0; at < c.bytes.size(); at += 3) split.Feed(c.bytes.substr(at, 3), 0);
    ExpectKeys(DecodeAll(split), c.keys);
  }
}

TEST(KeyDecoder, CutOffControlStringGivesNoKey) {
  const TerminalCharset charset = Utf8Charset();
  KeyDecoder decoder(charset);
  // Cut off before its terminator: settled after the timeout, without a key.
  decoder.Feed("\x1b]0;a title", 1000);
  EXPECT_EQ(decoder.Deadline(), 1000 + KeyDecoder::kEscTimeoutMillis);
  decoder.Settle(1000 + KeyDecoder::kEscTimeoutMillis);
  EXPECT_FALSE(decoder.HasInput());
  decoder.Feed("q", 2000);
  ExpectKeys(DecodeAll(decoder), {{"q", kNone}});
  // Cut off between the ESC and the backslash of its terminator, then the input ends.
  decoder.Feed("\x1bP1$r0m\x1b", 3000);
  decoder.Finish();
  EXPECT_FALSE(decoder.HasInput());
  EXPECT_EQ(decoder.Deadline(), -1);
}

// With utf8 false each byte is looked up in from_byte: 0xE7 becomes 135, 0xA4, absent from the
// table, gives nothing, and "q" passes unchanged.
TEST(KeyDecoder, SingleByteCharsetMapsThroughTable) {
  TerminalCharset charset;
  charset.utf8 = false;
  charset.from_byte = {{0xE7, 135}};
  KeyDecoder decoder(charset);
  decoder.Feed("\xe7\xa4q", 0);
  ExpectKeys(DecodeAll(decoder), {{"\x87", kNone}, {"q", kNone}});
}

// After a legacy sequence with a modifier, the modifier counts as held for kModifierHoldMillis; at
// that deadline the decoder queues an empty key with no modifiers to mark its release.
TEST(KeyDecoder, LegacyModifiersAreReleasedAfterHoldTime) {
  const TerminalCharset charset = Utf8Charset();
  KeyDecoder decoder(charset);
  decoder.Feed("\x1b[1;3F", 500);  // Alt+End: keypad 1 held with Alt
  ExpectKeys(DecodeAll(decoder), {{Ext(0x4F), kAlt}});
  EXPECT_EQ(decoder.Deadline(), 500 + KeyDecoder::kModifierHoldMillis);
  decoder.Settle(500 + KeyDecoder::kModifierHoldMillis);
  ExpectKeys(DecodeAll(decoder), {{"", kNone}});
  EXPECT_EQ(decoder.Deadline(), -1);
}

// ExpectCursorReport makes ESC [12;34R a cursor position reply, stored as row 12, column 34,
// rather than Shift F3. The keyboard flags and device attributes replies set their flags in
// replies(), and none of the three queues an input.
TEST(KeyDecoder, RepliesToStartUpQueries) {
  const TerminalCharset charset = Utf8Charset();
  KeyDecoder decoder(charset);
  decoder.ExpectCursorReport();
  decoder.Feed("\x1b[?1u\x1b[12;34R\x1b[?62;22c", 0);
  EXPECT_FALSE(decoder.HasInput());
  EXPECT_TRUE(decoder.replies().keyboard_flags);
  EXPECT_TRUE(decoder.replies().device_attributes);
  EXPECT_EQ(decoder.replies().cursor_row, 12);
  EXPECT_EQ(decoder.replies().cursor_column, 34);
  // Once the report came, the same form is a modified F3 again.
  decoder.Feed("\x1b[1;2R", 0);
  ExpectKeys(DecodeAll(decoder), {{Ext(0x3D), kShift}});

  // A terminal that answers only the device attributes: the cursor report is no longer awaited.
  KeyDecoder silent(charset);
  silent.ExpectCursorReport();
  silent.Feed("\x1b[?62c\x1b[1;2R", 0);
  ExpectKeys(DecodeAll(silent), {{Ext(0x3D), kShift}});
}

// Reports are ESC [< button;column;row, ending M for a press or move and m for a release. Moves
// and left or right releases queue 0xFF, 0xFF, a kind (1 move, 8 release) and a button (0 none, 1
// left, 2 right), the position clamped to 25 rows and 80 columns: 120;40 gives row 25, column 80.
TEST(KeyDecoder, SgrMouseMovesAndReleases) {
  struct MouseCase {
    const char* name;
    std::string bytes;
    std::string key;  // empty: nothing reported
    int row;
    int column;
  };
  const std::vector<MouseCase> cases = {
      {"move without button", "\x1b[<35;10;5M", {'\xff', '\xff', 1, 0}, 5, 10},
      {"move with left held", "\x1b[<32;3;4M", {'\xff', '\xff', 1, 1}, 4, 3},
      {"left release", "\x1b[<0;10;5m", {'\xff', '\xff', 8, 1}, 5, 10},
      {"right release", "\x1b[<2;80;25m", {'\xff', '\xff', 8, 2}, 25, 80},
      {"release beyond the screen is clamped", "\x1b[<0;120;40m", {'\xff', '\xff', 8, 1}, 25, 80},
      {"left press not reported", "\x1b[<0;10;5M", "", 0, 0},
      {"middle release not reported", "\x1b[<1;10;5m", "", 0, 0},
      {"wheel not reported", "\x1b[<64;10;5M", "", 0, 0},
  };
  const TerminalCharset charset = Utf8Charset();
  for (const MouseCase& c : cases) {
    SCOPED_TRACE(c.name);
    KeyDecoder decoder(charset);
    decoder.Feed(c.bytes, 0);
    if (c.key.empty()) {
      EXPECT_FALSE(decoder.HasInput());
      continue;
    }
    ASSERT_TRUE(decoder.HasInput());
    DecodedInput input = decoder.TakeInput();
    EXPECT_EQ(input.key, c.key);
    EXPECT_TRUE(input.mouse);
    EXPECT_EQ(input.mouse_row, c.row);
    EXPECT_EQ(input.mouse_column, c.column);
    EXPECT_FALSE(decoder.HasInput());
  }
}

// kAlt sets only left_alt, so this state compares unequal to it.
ModifierState RightAlt() {
  ModifierState state;
  state.right_alt = true;
  return state;
}

// Reports are ESC [ key ; modifiers : event ; text u, modifiers being 1 plus shift 1, alt 2, ctrl
// 4 and num lock 128, and event 3 a release. A release queues an empty key, a repeat (event 2) the
// key. Given text wins: 97;2;65 gives "A", and 231 goes through the charset to 0x87. Keypad codes
// give their text with num lock and an extended key without; lock keys and F13 queue nothing.
TEST(KeyDecoder, KeyboardProtocolKeys) {
  const std::vector<Case> cases = {
      {"text key with text", "\x1b[97;;97u", {{"a", kNone}}},
      {"shifted text", "\x1b[97;2;65u", {{"A", kShift}}},
      {"non-ASCII text", "\x1b[231;;231u", {{"\x87", kNone}}},
      {"release not reported", "\x1b[97;1:3u", {{"", kNone}}},
      {"repeat reported", "\x1b[97;1:2;97u", {{"a", kNone}}},
      {"enter", "\x1b[13u", {{"\r", kNone}}},
      {"escape", "\x1b[27u", {{"\x1b", kNone}}},
      {"backspace", "\x1b[127u", {{"\x08", kNone}}},
      {"tab", "\x1b[9u", {{"\t", kNone}}},
      {"shift+tab", "\x1b[9;2u", {{Ext(0x0F), kShift}}},
      {"ctrl+c", "\x1b[99;5u", {{"\x03", kCtrl}}},
      {"alt+x", "\x1b[120;3u", {{Ext(0x2D), kAlt}}},
      {"alt+shift+c", "\x1b[99:67;4u", {{Ext(0x2E), Mods(true, true, false)}}},
      {"up", "\x1b[A", {{Ext(0x48), kNone}}},
      {"ctrl+F5 press", "\x1b[15;5:1~", {{Ext(0x3F), kCtrl}}},
      {"F3 in protocol form", "\x1b[13~", {{Ext(0x3D), kNone}}},
      {"insert release", "\x1b[2;1:3~", {{"", kNone}}},
      {"keypad begin", "\x1b[1;1E", {{Ext(0x4C), kNone}}},
      {"keypad 7 with num lock", "\x1b[57406;129;55u", {{"7", kNone}}},
      {"keypad 7 without num lock", "\x1b[57406u", {{Ext(0x47), kNone}}},
      {"keypad decimal without num lock", "\x1b[57409u", {{Ext(0x53), kNone}}},
      {"keypad plus", "\x1b[57413;;43u", {{"+", kNone}}},
      {"keypad enter", "\x1b[57414u", {{"\r", kNone}}},
      {"keypad end key", "\x1b[57424u", {{Ext(0x4F), kNone}}},
      {"caps lock key ignored", "\x1b[57358u", {}},
      {"F13 ignored", "\x1b[57376u", {}},
      {"text without key", "\x1b[0;;8364u", {{"\xd5", kNone}}},
  };
  const TerminalCharset charset = Utf8Charset();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KeyDecoder decoder(charset);
    // With it, a held modifier ends at its release report rather than at a hold timer, as the -1
    // Deadline in the left Alt keypad test checks.
    decoder.SetReleasesReported(true);
    decoder.Feed(c.bytes, 0);
    ExpectKeys(DecodeAll(decoder), c.keys);
  }
}

// Keypad digits with Alt and num lock (131) give extended cursor keys, not digit text. The Alt
// key's press and release and each keypad release queue an empty key, and Alt stays held from its
// press report to its release report.
TEST(KeyDecoder, KeyboardProtocolKeypadWithLeftAltGivesCursorKeys) {
  const TerminalCharset charset = Utf8Charset();
  KeyDecoder decoder(charset);
  decoder.SetReleasesReported(true);
  // Left Alt down, keypad 1, 2, 8 with Num Lock on (pressed and released), left Alt up.
  decoder.Feed(
      "\x1b[57443;3u"
      "\x1b[57400;131u\x1b[57400;131:3u"
      "\x1b[57401;131u\x1b[57401;131:3u"
      "\x1b[57407;131u\x1b[57407;131:3u"
      "\x1b[57443;129:3u",
      0);
  // Num lock leaves no trace in ModifierState, so the held state equals plain kAlt.
  ModifierState alt_num = kAlt;
  ExpectKeys(DecodeAll(decoder), {{"", alt_num},
                                  {Ext(0x4F), alt_num},
                                  {"", alt_num},
                                  {Ext(0x50), alt_num},
                                  {"", alt_num},
                                  {Ext(0x48), alt_num},
                                  {"", alt_num},
                                  {"", kNone}});
  EXPECT_EQ(decoder.modifiers(), kNone);
  EXPECT_EQ(decoder.Deadline(), -1);  // the release ended it, not a timer
}

// Keypad codes run from 57399 for 0 to 57408 for 9; with Alt held, 7 gives 57406 and then 0x47,
// the key keypad 7 gives without num lock.
TEST(KeyDecoder, KeyboardProtocolKeypadDigitsToCursorKeys) {
  const int expected[] = {0x52, 0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49};
  const TerminalCharset charset = Utf8Charset();
  for (int digit = 0; digit <= 9; ++digit) {
    SCOPED_TRACE(digit);
    KeyDecoder decoder(charset);
    decoder.SetReleasesReported(true);
    decoder.Feed("\x1b[57443;3u\x1b[" + std::to_string(57399 + digit) + ";3u", 0);
    ExpectKeys(DecodeAll(decoder), {{"", kAlt}, {Ext(expected[digit]), kAlt}});
  }
}

// The ISO level 3 shift (57453) and the right Alt key (57449) both set right_alt, whatever the Alt
// bit; releasing either clears it. Text stays text under right_alt, 8364 becoming the euro byte
// 0xD5.
TEST(KeyDecoder, KeyboardProtocolTellsAltSidesApart) {
  const TerminalCharset charset = Utf8Charset();
  KeyDecoder decoder(charset);
  decoder.SetReleasesReported(true);
  // AltGr down (reported as ISO level 3 shift, no Alt bit), AltGr+E gives the euro sign.
  decoder.Feed("\x1b[57453u\x1b[101;;8364u", 0);
  ExpectKeys(DecodeAll(decoder), {{"", RightAlt()}, {"\xd5", RightAlt()}});
  // Right Alt key up, then the right Alt key with the Alt bit, keypad 1 stays a cursor key.
  decoder.Feed("\x1b[57453;1:3u\x1b[57449;3u\x1b[57400;3u\x1b[57449;3:3u", 0);
  ExpectKeys(DecodeAll(decoder),
             {{"", kNone}, {"", RightAlt()}, {Ext(0x4F), RightAlt()}, {"", kNone}});
}

// Right Ctrl (57448) sets right_ctrl, and the legacy-form ESC [15;5~ that follows takes that side
// from the held key; alone the same sequence gives left_ctrl, as the ctrl+F5 legacy case shows.
TEST(KeyDecoder, KeyboardProtocolCtrlSides) {
  const TerminalCharset charset = Utf8Charset();
  KeyDecoder decoder(charset);
  decoder.SetReleasesReported(true);
  ModifierState right_ctrl;
  right_ctrl.right_ctrl = true;
  decoder.Feed("\x1b[57448;5u\x1b[15;5~\x1b[57448;5:3u", 0);
  ExpectKeys(DecodeAll(decoder), {{"", right_ctrl}, {Ext(0x3F), right_ctrl}, {"", kNone}});
}

}  // namespace
}  // namespace zul
