/*
 * Builds PrintedLine objects step by step from text, blanks, markers and raw fill patterns, and
 * checks Translated. Translated turns each two-byte marker into a control sequence of kSequences,
 * blanks control bytes and cuts trailing blanks. It also closes a style still on at the end and
 * appends the asked-for line ends. Further tests cover blank(), the kMaxLine limit and Clear.
 */
#include "printer/printed_line.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace zul {
namespace {

using namespace std::string_literals;

// Readable sequences: marker 18 (Pitch10) stands for "[10]", 30 (BoldOn) for "[B+]", 28
// (BoldOff) for "[B-]", 19 (Pitch12) for "[12]", 17 (the reset) for the five reset sequences.
const ControlSequences kSequences(PrinterProfile{"[10]", "[12]", "[17]", "[W+]", "[W-]", "[U+]",
                                                 "[U-]", "[B+]", "[B-]", "[I+]", "[I-]", "[PS]"});

// Each case fills a fresh line through its own lambda, then checks Translated(0), which adds no
// line ends, and blank().
TEST(PrintedLine, IsTranslatedAsItGrows) {
  struct Case {
    const char* name;
    std::function<void(PrintedLine&)> build;
    std::string translated;
    bool blank;
  };
  // In the first case byte 0, tab, 0x1f, 0x7f, 0xff and 0x01 become blanks while 0x80 and 0xfe
  // pass through. A byte 0 given to AppendText is blanked, never read as a marker, and the last
  // 0x01 ends as a trailing blank that is cut.
  const Case kCases[] = {
      {"control bytes become blanks, trailing blanks are cut",
       [](PrintedLine& l) { l.AppendText("a\0b\tc\x1f\x7f\x80\xfe\xff z\x01"s); },
       "a b c  \x80\xfe  z", false},
      // Texts are blanked many bytes at a time: short, middling and long ones.
      {"short text",
       [](PrintedLine& l) {
         l.AppendText(
             "\x1f"
             "a\tb"s);
       },
       " a b", false},
      {"text of six bytes, blanked from both ends",
       [](PrintedLine& l) {
         l.AppendText(
             "\x7f"
             "ab\x01"
             "c\xff"s);
       },
       " ab c", false},
      {"long text",
       [](PrintedLine& l) {
         l.AppendText(
             "\x01"
             "abcdefghijklmnopq\x7f\xff\x80"s);
       },
       " abcdefghijklmnopq  \x80", false},
      {"text of control bytes is blank",
       [](PrintedLine& l) {
         // Blanks and a text of control bytes only leave the line blank, and Translated gives an
         // empty string.
         l.AppendBlanks(2);
         l.AppendText("\t\x01"s);
       },
       "", true},
      {"blanks between texts are kept",
       [](PrintedLine& l) {
         // The two blanks ending "a  " are kept because text follows, so 2 plus 20 blanks give the
         // 22 between a and b.
         l.AppendText("a  ");
         l.AppendBlanks(20);
         l.AppendText("b");
       },
       "a" + std::string(22, ' ') + "b", false},
      {"markers before and inside the text, the style closed at the end",
       [](PrintedLine& l) {
         // The pitch sequence goes out before the blanks. Bold is still on at the end, so its off
         // sequence is added after the trailing blanks are cut.
         l.AppendMarkers("\0\x12"s);
         l.AppendBlanks(2);
         l.AppendText("x");
         l.AppendMarkers("\0\x1e"s);
         l.AppendText("y  ");
       },
       "[10]  x[B+]y[B-]", false},
      {"a marker after the last text is sent, the blanks before it too",
       [](PrintedLine& l) {
         // The blank after x stays because the marker follows it; the three blanks after the
         // marker are trailing and cut.
         l.AppendText("x ");
         l.AppendMarkers("\0\x1c"s);
         l.AppendBlanks(3);
       },
       "x [B-]", false},
      {"a marker list alone is not blank", [](PrintedLine& l) { l.AppendMarkers("\0\x11"s); },
       "[10][W-][B-][U-][I-]", false},
      {"a style switched off needs no closing",
       [](PrintedLine& l) {
         // The line's own off marker ends bold, so no second [B-] is added at the end.
         l.AppendMarkers("\0\x1e"s);
         l.AppendText("x");
         l.AppendMarkers("\0\x1c"s);
       },
       "[B+]x[B-]", false},
      // A fill pattern is taken as it is: a byte 0 in it starts a marker whatever follows, even
      // another 0, and the code may come from what is placed next; a last byte 0 stands for
      // nothing.
      {"zeros in a fill pattern", [](PrintedLine& l) { l.AppendRaw("a\0\0\0"s); }, "a", false},
      {"a marker in a fill pattern", [](PrintedLine& l) { l.AppendRaw("\0\x1ex"s); }, "[B+]x[B-]",
       false},
      {"a pattern's last byte 0 takes the next text byte as its code",
       [](PrintedLine& l) {
         // The pattern's final byte 0 consumes the 0x1e that AppendText would otherwise blank, so
         // nothing shows for either byte.
         l.AppendRaw("a\0"s);
         l.AppendText(
             "\x1e"
             "bc");
       },
       "abc", false},
      {"... or the next blank",
       [](PrintedLine& l) {
         // The byte 0 consumes one of the two blanks, leaving a single blank between a and c.
         l.AppendRaw("a\0"s);
         l.AppendBlanks(2);
         l.AppendText("c");
       },
       "a c", false},
      {"... or the byte 0 of a marker, whose code is then a byte like any other",
       [](PrintedLine& l) {
         // The marker's byte 0 becomes the code of the pattern's byte 0, leaving 0x1e as a plain
         // byte that reaches the output unblanked.
         l.AppendRaw("a\0"s);
         l.AppendMarkers("\0\x1e"s);
         l.AppendText("c");
       },
       "a\x1e"
       "c",
       false},
      {"blanks of a pattern are trailing blanks",
       [](PrintedLine& l) {
         l.AppendText("a");
         // The blank after the dot is trailing and cut; the one before it stays.
         l.AppendRaw(" . ");
       },
       "a .", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    PrintedLine line(kSequences);
    c.build(line);
    EXPECT_EQ(line.Translated(0), c.translated);
    EXPECT_EQ(line.blank(), c.blank);
  }
}

TEST(PrintedLine, EndsWithItsLineEnds) {
  struct Case {
    int line_ends;
    std::string translated;
  };
  // One \r\n is appended per line end, while 0 and -1 both add none.
  const Case kCases[] = {
      {1, "[B+]x[B-]\r\n"},
      {3, "[B+]x[B-]\r\n\r\n\r\n"},
      {0, "[B+]x[B-]"},
      {-1, "[B+]x[B-]"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.line_ends);
    PrintedLine line(kSequences);
    line.AppendMarkers("\0\x1e"s);
    line.AppendText("x  ");
    EXPECT_EQ(line.Translated(c.line_ends), c.translated);
    // The line itself stays as it was.
    EXPECT_EQ(line.Translated(c.line_ends), c.translated);
  }
}

TEST(PrintedLine, ManyMarkersAreTranslatedAll) {
  PrintedLine line(kSequences);
  std::string expected;
  // Two hundred markers, each followed by text, check that none is dropped however many the line
  // holds.
  for (int i = 0; i < 200; ++i) {
    line.AppendMarkers("\0\x13"s);
    line.AppendText("x");
    expected += "[12]x";
  }
  EXPECT_EQ(line.Translated(0), expected);
}

TEST(PrintedLine, IsCutAtItsLimit) {
  PrintedLine line(kSequences);
  // Blanks one short of kMaxLine leave room for a single byte, so x is dropped as well. The blanks
  // stay in the output because a stored byte follows them, and the line is not blank.
  line.AppendBlanks(PrintedLine::kMaxLine - 1);
  line.AppendMarkers("\0\x1e"s);  // only its byte 0 fits: a marker without a code
  line.AppendText("x");
  EXPECT_EQ(line.Translated(0), std::string(PrintedLine::kMaxLine - 1, ' '));
  EXPECT_FALSE(line.blank());
}

TEST(PrintedLine, ClearStartsAfresh) {
  PrintedLine line(kSequences);
  // The dangling byte 0 would take the next byte as its code. After Clear the bold marker is gone
  // too, so the [B-] added later is sent as it is and no closing follows.
  line.AppendRaw("\0"s);
  line.AppendMarkers("\0\x1e"s);
  line.AppendText("old");
  line.Clear();
  EXPECT_TRUE(line.empty());
  EXPECT_TRUE(line.blank());
  EXPECT_EQ(line.Translated(0), "");
  line.AppendMarkers("\0\x1c"s);
  line.AppendText("new  ");
  EXPECT_EQ(line.Translated(0), "[B-]new");
}

}  // namespace
}  // namespace zul
