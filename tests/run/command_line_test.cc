/*
 * Tests ParseCommandLine, which sorts one line of the print command file into a CommandLine kind
 * and fills in the fields of that kind. SEND is matched in any case and after leading spaces.
 * DEVICE, PAGE and * count only in capitals at the very start, and anything that is not a keyword
 * or blank is data. The numbers read from PAGE and data lines are rounded, then wrapped or limited
 * to sixteen bits.
 */
#include "run/command_line.h"

#include <gtest/gtest.h>

#include <string>

namespace zul {
namespace {

using Kind = CommandLine::Kind;

TEST(ParseCommandLine, TakesTheFirstFormThatFits) {
  struct Case {
    std::string line;
    Kind kind;
  };
  // "SeNdPAGE" is a SEND line, so SEND is tried before PAGE. "JUSTIFY" is a JUS line, so only the
  // first three letters must match. A line of spaces is blank, but a tab makes it data.
  const Case kCases[] = {
      {"SEND", Kind::kSend},     {"  send x", Kind::kSend},
      {"SeNdPAGE", Kind::kSend}, {"SEN", Kind::kData},
      {"DEVICE", Kind::kDevice}, {"DEVICEX,1", Kind::kDevice},
      {" DEVICE", Kind::kData},  {"device", Kind::kData},
      {"PAGE 66", Kind::kPage},  {"page 66", Kind::kData},
      {" PAGE 66", Kind::kData}, {"*B", Kind::kAttribute},
      {" *B", Kind::kData},      {"JUS N 40 \\.\\", Kind::kJus},
      {"JUSTIFY", Kind::kJus},   {"5,x,0", Kind::kData},
      {"", Kind::kBlank},        {"   ", Kind::kBlank},
      {"\t", Kind::kData},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(ParseCommandLine(c.line).kind, c.kind);
  }
}

TEST(ParseCommandLine, SendFieldIsCutAfterTheKeyword) {
  struct Case {
    std::string line;
    std::string field;
  };
  // The field is the first word after the keyword, ended by a space or a comma, with its case
  // kept: "SENDX" gives "X" and "SEND,x" gives "".
  const Case kCases[] = {
      {"SEND", ""},         {"SEND,x", ""},       {"SEND a@b.cat", "a@b.cat"},
      {"SEND  a , b", "a"}, {"   SEND x,y", "x"}, {"   send", ""},
      {"SENDX", "X"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(ParseCommandLine(c.line).send_field, c.field);
  }
}

TEST(ParseCommandLine, PageLengthWrapsToSixteenBits) {
  EXPECT_EQ(ParseCommandLine("PAGE 66").page_length, 66);
  EXPECT_EQ(ParseCommandLine("PAGE").page_length, 0);
  // 65537 is 65536 + 1, so it wraps to 1. No space is needed after PAGE.
  EXPECT_EQ(ParseCommandLine("PAGE65537").page_length, 1);
  // 59.5 rounds to 60; with 2.5 giving 2 and 1.5 giving 2 below, halves go to the even neighbour.
  EXPECT_EQ(ParseCommandLine("PAGE 59.5").page_length, 60);
}

TEST(ParseCommandLine, AttributeLettersAreTrimmed) {
  // Spaces around the letters are dropped; other characters such as '@' are kept.
  EXPECT_EQ(ParseCommandLine("* bu ").letters, "bu");
  EXPECT_EQ(ParseCommandLine("*").letters, "");
  EXPECT_EQ(ParseCommandLine("*@N").letters, "@N");
}

TEST(ParseCommandLine, JusSetsWidthAndPattern) {
  struct Case {
    std::string line;
    bool sets_fill;
    int width;
    std::string pattern;
  };
  // Only a capital N after JUS sets the fill. The width must stand apart from the N ("N40" gives
  // 0). The pattern lies between backslashes; if the second backslash is missing it runs to the
  // line's end, and anything after a closing backslash is ignored.
  const Case kCases[] = {
      {"JUS N 40 \\.\\", true, 40, "."},
      {"JUS    N 40 \\.\\", true, 40, "."},
      {"JUS N40 \\.\\", true, 0, "."},
      {"JUS N 35 \\-=\\ tail", true, 35, "-="},
      {"JUS N 20 \\ab", true, 20, "ab"},
      {"JUS N 20", true, 20, ""},
      {"JUS N", true, 0, ""},
      {"JUS n 40 \\.\\", false, 0, ""},
      {"JUS X 40 \\.\\", false, 0, ""},
      {"JUS", false, 0, ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.line);
    CommandLine command = ParseCommandLine(c.line);
    EXPECT_EQ(command.sets_fill, c.sets_fill);
    EXPECT_EQ(command.fill_width, c.width);
    EXPECT_EQ(command.fill_text, c.pattern);
  }
}

TEST(ParseCommandLine, DataLinesSplitIntoColumnTextAndCount) {
  struct Case {
    std::string line;
    bool has_column;
    int column;
    std::string text;
    int count;
  };
  // The column comes before the first comma and the count after the last comma, so commas inside
  // the text stay ("7,a,b,2" gives "a,b"). With a single comma the count is 1. "1,x,," splits off
  // an empty count, which gives 0 and leaves "x," as the text. Out-of-range numbers give -32768
  // (99999 and 40000), "&H10" is read as hexadecimal 16, and "5x" reads its leading 5.
  const Case kCases[] = {
      {"12,Total,1", true, 12, "Total", 1},
      {"12,Total, net,1", true, 12, "Total, net", 1},
      {"7,a,b,2", true, 7, "a,b", 2},
      {"5,x,0", true, 5, "x", 0},
      {"5,x,", true, 5, "x", 0},
      {",x,1", true, 0, "x", 1},
      {"3,no count", true, 3, "no count", 1},
      {"just text", false, 0, "just text", 1},
      {"2.5,x,1.5", true, 2, "x", 2},
      {"99999,x,-1", true, -32768, "x", -1},
      {"1, lead,1", true, 1, " lead", 1},
      // Plain numbers of up to four digits are read apart from the general rule: its edges.
      {"0042,x,9999", true, 42, "x", 9999},
      {"32767,x,12345", true, 32767, "x", 12345},
      {"1,x,40000", true, 1, "x", -32768},
      {" 3,x, 2", true, 3, "x", 2},
      {"+4,x,2 ", true, 4, "x", 2},
      {"5x,x,&H10", true, 5, "x", 16},
      {"1,,1", true, 1, "", 1},
      {"1,x,,", true, 1, "x,", 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.line);
    CommandLine command = ParseCommandLine(c.line);
    // The other fields are only meaningful for data lines, so a wrong kind stops the case.
    ASSERT_EQ(command.kind, Kind::kData);
    EXPECT_EQ(command.has_column, c.has_column);
    if (c.has_column) {
      EXPECT_EQ(command.column, c.column);
    }
    EXPECT_EQ(command.text, c.text);
    EXPECT_EQ(command.count, c.count);
  }
}

}  // namespace
}  // namespace zul
