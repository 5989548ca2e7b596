/*
 * Drives PageInterpreter with byte streams and compares what it reports to a PageSink against
 * expected event lines. RecordingSink turns each DrawText and EndPage into one string. Interpret
 * builds a fresh interpreter for each stream, feeds the stream whole and then finishes it. The
 * cases cover pitch and style sequences taken from a profile, line and page ends, sequences cut
 * across Feed calls, empty or zero-filled profiles, and a line that never ends.
 */
#include "render/page_interpreter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zul {
namespace {

// Writes each drawing as one line: "line x advance flags 'text'", a page end as "--".
class RecordingSink : public PageSink {
 public:
  void DrawText(const PrintedText& t) override {
    // Flags keep the fixed order W, B, U, I. A run with none shows "-", so every event line has
    // the same five fields.
    std::string flags = std::string(t.double_width ? "W" : "") + (t.bold ? "B" : "") +
                        (t.underline ? "U" : "") + (t.italic ? "I" : "");
    events.push_back(std::to_string(t.line) + " " + std::to_string(t.x) + " " +
                     std::to_string(t.advance) + " " + (flags.empty() ? "-" : flags) + " '" +
                     std::string(t.text) + "'");
  }
  void EndPage() override { events.push_back("--"); }
  std::vector<std::string> events;
};

// Sequences in the shape of a common dot-matrix printer; ESC W 1 and ESC W 0 share a prefix, and
// the page start is a prefix of nothing.
PrinterProfile DotMatrix() {
  PrinterProfile p;
  p[ProfileSlot::kPitch10] = "\x1bP";
  p[ProfileSlot::kPitch12] = "\x1bM";
  p[ProfileSlot::kPitch17] = "\x1bP\x0f";  // longer than pitch 10, which it starts with
  p[ProfileSlot::kDoubleWidthOn] = "\x1bW1";
  p[ProfileSlot::kDoubleWidthOff] = "\x1bW0";
  p[ProfileSlot::kUnderlineOn] = "\x1b-1";
  p[ProfileSlot::kUnderlineOff] = "\x1b-0";
  p[ProfileSlot::kBoldOn] =
      "\x1b"
      "E";
  p[ProfileSlot::kBoldOff] =
      "\x1b"
      "F";
  p[ProfileSlot::kItalicOn] =
      "\x1b"
      "4";
  p[ProfileSlot::kItalicOff] =
      "\x1b"
      "5";
  p[ProfileSlot::kPageStart] = "\x1b@";
  return p;
}

std::vector<std::string> Interpret(const PrinterProfile& profile, std::string_view stream) {
  RecordingSink sink;
  PageInterpreter interpreter(profile, sink);
  interpreter.Feed(stream);
  // Finish comes after the last Feed so that a run or sequence still pending is drawn and the open
  // page ends.
  interpreter.Finish();
  return sink.events;
}

using Events = std::vector<std::string>;

TEST(PageInterpreter, DrawsModesAtTheirPositions) {
  struct Case {
    const char* name;
    std::string stream;
    Events events;
  };
  // Advances follow the pitch: 12 at pitch 10, 10 at pitch 12 and 7 at pitch 17. After "ab" at
  // pitch 12 the next run starts at 20, and two pitch 17 cells later at 20+14=34. Double-width
  // "bc" starts at 12 and advances 24 per cell, so "d" lands at 12+48=60. The two blanks after
  // "AB" move the head to 4*12=48.
  const Case kCases[] = {
      {"plain text, blanks move the head",
       "AB  CD E\r\n",
       {"0 0 12 - 'AB'", "0 48 12 - 'CD E'", "--"}},
      {"pitches 12 and 17 (the longest sequence wins)",
       "\x1bMab\x1bP\x0f"
       "cd\x1bPef",
       {"0 0 10 - 'ab'", "0 20 7 - 'cd'", "0 34 12 - 'ef'", "--"}},
      {"double width doubles the advance",
       "a\x1bW1"
       "bc\x1bW0"
       "d",
       {"0 0 12 - 'a'", "0 12 24 W 'bc'", "0 60 12 - 'd'", "--"}},
      {"styles on and off; underlined blanks are drawn",
       "\x1b"
       "E\x1b-1"
       "a b  \x1b-0\x1b"
       "F\x1b"
       "4i",
       {"0 0 12 BU 'a b  '", "0 60 12 I 'i'", "--"}},
      {"modes last across lines and pages",
       "\x1b"
       "Ea\r\n\fb",
       {"0 0 12 B 'a'", "--", "0 0 12 B 'b'", "--"}},
      {"CR returns, LF alone keeps the column",
       "abc\rX\ny",
       {"0 0 12 - 'abc'", "0 0 12 - 'X'", "1 12 12 - 'y'", "--"}},
      {"the page start and unknown controls are dropped without moving",
       "\x1b@a\x01\x1b"
       "b\x7f"
       "c",
       {"0 0 12 - 'abc'", "--"}},
      {"code page 850 bytes print",
       "\xc9\xcd\xbb \x82\xff",
       {"0 0 12 - '\xc9\xcd\xbb \x82\xff'", "--"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Interpret(DotMatrix(), c.stream), c.events);
  }
}

TEST(PageInterpreter, EndsPagesAtFormFeedsAnd66Lines) {
  struct Case {
    const char* name;
    std::string stream;
    Events events;
  };
  std::string lines66;
  for (int i = 0; i < 66; ++i) lines66 += "\r\n";
  const Case kCases[] = {
      {"nothing: no page", "", {}},
      {"modes and returns only: no page",
       "\x1b"
       "E\r",
       {}},
      {"a form feed ejects even a blank page", "\f\f", {"--", "--"}},
      {"line ends alone make a page", "\r\n", {"--"}},
      {"the 66th line ends the page; the next text starts the next",
       lines66 + "x",
       {"--", "0 0 12 - 'x'", "--"}},
      {"66 lines then a form feed eject a blank page too", lines66 + "\f", {"--", "--"}},
      {"line 65 is the last of a page", lines66.substr(0, 130) + "z", {"65 0 12 - 'z'", "--"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Interpret(DotMatrix(), c.stream), c.events);
  }
}

TEST(PageInterpreter, SequencesSplitAcrossFeedsStillMatch) {
  const std::string stream =
      "a\x1bW1"
      "b\x1bP\x0f"
      "c\x1bP";
  // The extra "d" settles the trailing ESC P, which could still grow into the pitch 17 sequence.
  // The cuts fall at every byte, so each sequence is split at every point.
  const Events whole = Interpret(DotMatrix(), stream + "d");
  for (size_t cut = 1; cut < stream.size(); ++cut) {
    SCOPED_TRACE(cut);
    RecordingSink sink;
    PageInterpreter interpreter(DotMatrix(), sink);
    interpreter.Feed(stream.substr(0, cut));
    interpreter.Feed(stream.substr(cut));
    interpreter.Feed("d");
    interpreter.Finish();
    EXPECT_EQ(sink.events, whole);
  }
}

TEST(PageInterpreter, AnUnfinishedSequenceAtTheEndIsPlainBytes) {
  // ESC W could still become double width; at the end it is an ESC (dropped) and a W.
  EXPECT_EQ(Interpret(DotMatrix(), "a\x1bW"), (Events{"0 0 12 - 'aW'", "--"}));
}

TEST(PageInterpreter, WithoutAProfileEverythingIsPitch10Text) {
  EXPECT_EQ(Interpret(PrinterProfile(),
                      "\x1b"
                      "Ea\x1bW1"
                      "b\r\n"),
            (Events{"0 0 12 - 'EaW1b'", "--"}));
}

TEST(PageInterpreter, ZeroFilledSequencesOfADamagedProfileMatchZeroBytes) {
  PrinterProfile profile;
  // Two NULs turn bold on. The lone NUL after "b" matches nothing and is dropped as a control
  // without moving the head, so "bc" stays one bold run at 12.
  profile[ProfileSlot::kBoldOn] = std::string(2, '\0');
  EXPECT_EQ(Interpret(profile, std::string("a\0\0b\0c", 6)),
            (Events{"0 0 12 - 'a'", "0 12 12 B 'bc'", "--"}));
}

TEST(PageInterpreter, TextFarBeyondAnySheetIsDropped) {
  // A stream without line ends must not grow one run without bound.
  RecordingSink sink;
  PageInterpreter interpreter(PrinterProfile(), sink);
  // A million bytes arrive on one line. Only the first 200 are drawn, as a single run, and the
  // page end that follows is the second event.
  for (int i = 0; i < 1000; ++i) interpreter.Feed(std::string(1000, 'x'));
  interpreter.Finish();
  ASSERT_EQ(sink.events.size(), 2u);
  EXPECT_EQ(sink.events[0], "0 0 12 - '" + std::string(200, 'x') + "'");
}

}  // namespace
}  // namespace zul
