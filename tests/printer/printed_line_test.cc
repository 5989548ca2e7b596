#include "printer/printed_line.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace zul {
namespace {

using namespace std::string_literals;

// The walk written out: text runs in brackets, markers as <code>.
std::string Walked(const PrintedLine& line) {
  std::string walked;
  line.Walk([&](std::string_view text) { walked += "[" + std::string(text) + "]"; },
            [&](uint8_t code) { walked += "<" + std::to_string(code) + ">"; });
  return walked;
}

TEST(PrintedLine, KeepsItsStateAsItGrows) {
  struct Case {
    const char* name;
    std::function<void(PrintedLine&)> build;
    std::string bytes;
    bool blank;
    std::string walked;
  };
  const Case kCases[] = {
      {"control bytes become blanks",
       [](PrintedLine& l) { l.AppendText("a\0b\tc\x1f\x7f\x80\xfe\xff z\x01"s); },
       "a b c  \x80\xfe  z ", false, "[a b c  \x80\xfe  z]"},
      // Texts are blanked many bytes at a time: short, middling and long ones.
      {"short text",
       [](PrintedLine& l) {
         l.AppendText(
             "\x1f"
             "a\tb"s);
       },
       " a b", false, "[ a b]"},
      {"text of six bytes, blanked from both ends",
       [](PrintedLine& l) {
         l.AppendText(
             "\x7f"
             "ab\x01"
             "c\xff"s);
       },
       " ab c ", false, "[ ab c]"},
      {"long text",
       [](PrintedLine& l) {
         l.AppendText(
             "\x01"
             "abcdefghijklmnopq\x7f\xff\x80"s);
       },
       " abcdefghijklmnopq  \x80", false, "[ abcdefghijklmnopq  \x80]"},
      {"text of control bytes is blank",
       [](PrintedLine& l) {
         l.AppendBlanks(2);
         l.AppendText("\t\x01"s);
       },
       "    ", true, ""},
      {"markers before and inside the text",
       [](PrintedLine& l) {
         l.AppendMarkers("\0\x12"s);
         l.AppendBlanks(2);
         l.AppendText("x");
         l.AppendMarkers("\0\x1e"s);
         l.AppendText("y  ");
       },
       "\0\x12  x\0\x1ey  "s, false, "<18>[  x]<30>[y]"},
      {"a marker after the last text is sent",
       [](PrintedLine& l) {
         l.AppendText("x ");
         l.AppendMarkers("\0\x1c"s);
         l.AppendBlanks(3);
       },
       "x \0\x1c   "s, false, "[x ]<28>"},
      {"a marker list alone is not blank", [](PrintedLine& l) { l.AppendMarkers("\0\x11"s); },
       "\0\x11"s, false, "<17>"},
      // A fill pattern is taken as it is: a byte 0 in it starts a marker, even one whose code is
      // itself a 0, and a last byte 0 has no code.
      {"zeros in a fill pattern", [](PrintedLine& l) { l.AppendRaw("a\0\0\0"s); }, "a\0\0\0"s,
       false, "[a]<0>"},
      {"blanks of a pattern are trailing blanks",
       [](PrintedLine& l) {
         l.AppendText("a");
         l.AppendRaw(" . ");
       },
       "a . ", false, "[a .]"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    PrintedLine line;
    c.build(line);
    EXPECT_EQ(line.bytes(), c.bytes);
    EXPECT_EQ(line.blank(), c.blank);
    EXPECT_EQ(Walked(line), c.walked);
  }
}

TEST(PrintedLine, ManyMarkersAreFoundAll) {
  PrintedLine line;
  std::string expected;
  for (int i = 0; i < 20; ++i) {
    line.AppendMarkers("\0\x13"s);
    line.AppendText("x");
    expected += "<19>[x]";
  }
  EXPECT_EQ(Walked(line), expected);
}

TEST(PrintedLine, IsCutAtItsLimit) {
  PrintedLine line;
  line.AppendBlanks(PrintedLine::kMaxLine - 1);
  line.AppendMarkers("\0\x1e"s);  // only its byte 0 fits: a marker without a code
  line.AppendText("x");
  EXPECT_EQ(line.bytes().size(), PrintedLine::kMaxLine);
  EXPECT_EQ(Walked(line), "[" + std::string(PrintedLine::kMaxLine - 1, ' ') + "]");
}

TEST(PrintedLine, ClearStartsAfresh) {
  PrintedLine line;
  line.AppendMarkers("\0\x1e"s);
  line.AppendText("old");
  line.Clear();
  EXPECT_TRUE(line.empty());
  EXPECT_TRUE(line.blank());
  EXPECT_EQ(Walked(line), "");
  line.AppendMarkers("\0\x1c"s);
  line.AppendText("new  ");
  EXPECT_EQ(Walked(line), "<28>[new]");
}

}  // namespace
}  // namespace zul
