/*
 * Drives ScreenBuffer through a table of cases, each acting on a fresh 25 × 80 buffer and then
 * checking the cursor and a few probed cells for their byte and attribute. The attributes follow
 * background × 16 + foreground: SetColour(14, 1) gives 0x1E, and the default is 0x07. A second
 * test checks that reads off the grid come back as default blanks.
 */
#include "console/screen_buffer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace zul {
namespace {

// One cell to check: a 1-based row and column, the byte expected there and its attribute.
struct Probe {
  int row;
  int column;
  char character;
  uint8_t attribute;
};

// Every row starts with its own letter so that a scroll shows where each row went.
void LetterRows(ScreenBuffer& screen) {
  // Rows run 1 to kRows, so row 25 begins with 'Y'. After one scroll, row 1 shows 'B'.
  for (int row = 1; row <= ScreenBuffer::kRows; ++row) {
    screen.MoveCursor(row, 1);
    screen.WriteText(std::string(1, static_cast<char>('A' + row - 1)));
  }
}

TEST(ScreenBuffer, WritesAndScrolls) {
  struct Case {
    const char* name;
    std::function<void(ScreenBuffer&)> act;
    int cursor_row;
    int cursor_column;
    std::vector<Probe> probes;
  };
  const Case kCases[] = {
      {"text in the current colour, cursor after it",
       [](ScreenBuffer& s) {
         s.SetColour(14, 1);
         s.MoveCursor(3, 10);
         s.WriteText("ab");
       },
       3,
       12,
       {{3, 10, 'a', 0x1E}, {3, 11, 'b', 0x1E}, {3, 12, ' ', 0x07}}},
      {"a negative colour keeps that half",
       [](ScreenBuffer& s) {
         s.SetColour(4, 2);
         s.SetColour(-1, 5);
         s.WriteText("x");
         s.SetColour(16, -1);  // out of range: kept as well
         s.WriteText("y");
       },
       1,
       3,
       {{1, 1, 'x', 0x54}, {1, 2, 'y', 0x54}}},
      {"a move outside the screen keeps that coordinate",
       [](ScreenBuffer& s) {
         s.MoveCursor(5, 6);
         // Both coordinates are out of range, so the cursor stays at 5,6. The next move keeps row
         // 5 but takes column 7, so 'z' lands at 5,7.
         s.MoveCursor(0, 81);
         s.MoveCursor(26, 7);
         s.WriteText("z");
       },
       5,
       8,
       {{5, 7, 'z', 0x07}}},
      {"the end of a row wraps to the next",
       [](ScreenBuffer& s) {
         s.MoveCursor(2, 79);
         s.WriteText("pqr");
       },
       3,
       2,
       {{2, 79, 'p', 0x07}, {2, 80, 'q', 0x07}, {3, 1, 'r', 0x07}}},
      {"the last cell does not scroll by itself",
       [](ScreenBuffer& s) {
         LetterRows(s);
         s.MoveCursor(25, 80);
         // Writing the last cell leaves the cursor at 25,1 with a scroll pending. Nothing has
         // moved yet, so row 1 still holds 'A'.
         s.WriteText("!");
       },
       25,
       1,
       {{1, 1, 'A', 0x07}, {25, 1, 'Y', 0x07}, {25, 80, '!', 0x07}}},
      {"text after the last cell scrolls in the current colour",
       [](ScreenBuffer& s) {
         LetterRows(s);
         s.MoveCursor(25, 80);
         s.WriteText("!");
         s.SetColour(15, 4);
         // The pending scroll happens here: rows shift up one, and the new bottom row is blanked
         // in the current colour 0x4F before '+' is written.
         s.WriteText("+");
       },
       25,
       2,
       {{1, 1, 'B', 0x07},
        {24, 1, 'Y', 0x07},
        {24, 80, '!', 0x07},
        {25, 1, '+', 0x4F},
        {25, 2, ' ', 0x4F},
        {25, 80, ' ', 0x4F}}},
      {"a move after the last cell cancels the scroll",
       [](ScreenBuffer& s) {
         LetterRows(s);
         s.MoveCursor(25, 80);
         s.WriteText("!");
         // Moving the cursor drops the pending scroll, so '*' overwrites 'Y' and row 1 keeps 'A'.
         s.MoveCursor(25, 1);
         s.WriteText("*");
       },
       25,
       2,
       {{1, 1, 'A', 0x07}, {25, 1, '*', 0x07}, {25, 80, '!', 0x07}}},
      {"a long text scrolls once per row it passes",
       [](ScreenBuffer& s) {
         LetterRows(s);
         s.MoveCursor(25, 1);
         // Trace: the 80 ones fill row 25 and leave a scroll pending. The first two scrolls, so
         // the twos fill the new row 25. The three scrolls again, so the ones end on row 23, the
         // twos on 24, and row 1 shows 'C'.
         s.WriteText(std::string(80, '1') + std::string(80, '2') + "3");
       },
       25,
       2,
       {{1, 1, 'C', 0x07},
        {23, 1, '1', 0x07},
        {24, 1, '2', 0x07},
        {24, 80, '2', 0x07},
        {25, 1, '3', 0x07}}},
      {"blanks write like text; a count below 1 writes nothing",
       [](ScreenBuffer& s) {
         s.WriteText("abcd");
         s.MoveCursor(1, 2);
         s.WriteBlanks(2);
         // Zero and negative counts leave the cursor where the two blanks put it, at 1,4.
         s.WriteBlanks(0);
         s.WriteBlanks(-3);
       },
       1,
       4,
       {{1, 1, 'a', 0x07}, {1, 2, ' ', 0x07}, {1, 3, ' ', 0x07}, {1, 4, 'd', 0x07}}},
      {"bytes are kept as they are",
       [](ScreenBuffer& s) { s.WriteText(std::string("\x00\xC9\xFF\n", 4)); },
       1,
       5,
       {{1, 1, '\x00', 0x07}, {1, 2, '\xC9', 0x07}, {1, 3, '\xFF', 0x07}, {1, 4, '\n', 0x07}}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ScreenBuffer screen;
    c.act(screen);
    EXPECT_EQ(screen.CursorRow(), c.cursor_row);
    EXPECT_EQ(screen.CursorColumn(), c.cursor_column);
    for (const Probe& p : c.probes) {
      SCOPED_TRACE(std::to_string(p.row) + "," + std::to_string(p.column));
      // char may be signed, so the expected byte is cast to compare '\xC9' and '\xFF' as unsigned
      // values.
      EXPECT_EQ(screen.CharAt(p.row, p.column), static_cast<uint8_t>(p.character));
      EXPECT_EQ(screen.AttrAt(p.row, p.column), p.attribute);
    }
  }
}

TEST(ScreenBuffer, ReadsOutsideTheScreenAsBlanks) {
  ScreenBuffer screen;
  // Written cells take 0x70, so the 0x07 read back off the grid is the default, not the current
  // colour.
  screen.SetColour(0, 7);
  // Exactly kRows × kColumns bytes written from 1,1 end on the last cell, which does not scroll by
  // itself, so row 25 still reads all '#'.
  screen.WriteText(std::string(ScreenBuffer::kRows * ScreenBuffer::kColumns, '#'));
  for (auto [row, column] : {std::pair{0, 1}, {1, 0}, {26, 1}, {1, 81}}) {
    EXPECT_EQ(screen.CharAt(row, column), ' ');
    EXPECT_EQ(screen.AttrAt(row, column), 0x07);
  }
  EXPECT_EQ(screen.RowText(25), std::string(80, '#'));
}

}  // namespace
}  // namespace zul
