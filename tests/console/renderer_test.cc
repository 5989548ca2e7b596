/*
 * Tests RenderFrame, which returns the terminal bytes that take the screen from one ScreenFrame to
 * the next. Build lays Put cells into a frame row by row over 80 columns and marks them drawn;
 * each case renders it against a previous frame, or none when the terminal's content is unknown,
 * and compares the exact bytes. TestGlyphs supplies the 256-entry table of strings written for
 * each cell byte.
 */
#include "console/renderer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace zul {
namespace {

// Bytes 135 and 205 get multi-byte UTF-8 strings, so the CP850 glyphs case checks that a glyph's
// whole string is written.
std::array<std::string, 256> TestGlyphs() {
  std::array<std::string, 256> glyphs;
  for (size_t b = 0; b < 256; ++b) {
    glyphs[b] = (b >= 32 && b < 127) ? std::string(1, static_cast<char>(b)) : "?";
  }
  glyphs[135] = "\xc3\xa7";
  glyphs[205] = "\xe2\x95\x90";
  return glyphs;
}

struct Put {
  int row;
  int column;
  char character;
  uint8_t attribute;
};

struct Picture {
  std::vector<Put> cells;
  int cursor_row = 1;
  int cursor_column = 1;
  bool cursor_visible = true;
  int row_offset = 0;
  int column_offset = 0;
};

ScreenFrame Build(const Picture& picture) {
  ScreenFrame frame;
  for (const Put& put : picture.cells) {
    // Rows and columns count from 1: (3, 5) gives index 2 * 80 + 4 = 164.
    const size_t i = static_cast<size_t>((put.row - 1) * 80 + put.column - 1);
    frame.cells[i] = Cell{static_cast<uint8_t>(put.character), put.attribute};
    // Only drawn cells are written; the rest stay as the terminal shows them, as "cell never
    // drawn" checks.
    frame.drawn[i] = true;
  }
  frame.cursor_row = picture.cursor_row;
  frame.cursor_column = picture.cursor_column;
  frame.cursor_visible = picture.cursor_visible;
  frame.row_offset = picture.row_offset;
  frame.column_offset = picture.column_offset;
  return frame;
}

// Attributes carry the foreground in the low four bits and the background in the high four, mapped
// to ANSI colours: 0x49 gives 94;41, 0xF8 gives 90;107. The first colour is set after a leading 0,
// later changes name only what differs, and ESC [0m ends any drawing. A move is written only when
// the cursor is not already on the next cell, and after column 80 it never is. Offsets shift cells
// up and left: with offsets 5 and 5 on a 20 by 60 terminal, cell 21,15 lands on 16,10 and cell 5,5
// is dropped.
TEST(RenderFrame, ByteStrings) {
  struct Case {
    const char* name;
    std::optional<Picture> previous;  // none: the terminal's content is unknown
    Picture next;
    TerminalSize size;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"nothing changed", Picture{{{1, 1, 'A', 0x07}}, 1, 2}, {{{1, 1, 'A', 0x07}}, 1, 2}, {}, ""},
      {"one cell, cursor already after it",
       Picture{},
       {{{1, 1, 'A', 0x07}}, 1, 2},
       {},
       "\x1b[0;37;40mA\x1b[0m"},
      {"run of cells, one colour change",
       Picture{},
       {{{3, 5, 'A', 0x07}, {3, 6, 'B', 0x07}, {3, 7, 'C', 0x49}}, 3, 8},
       {},
       "\x1b[3;5H\x1b[0;37;40mAB\x1b[94;41mC\x1b[0m"},
      {"gap needs a cursor move, cursor put back",
       Picture{},
       {{{1, 1, 'a', 0x1E}, {1, 3, 'b', 0x1E}, {2, 80, 'c', 0x1E}}, 10, 20},
       {},
       "\x1b[0;93;44ma\x1b[1;3Hb\x1b[2;80Hc\x1b[0m\x1b[10;20H"},
      {"next cell after the last column needs a move",
       Picture{},
       {{{1, 80, 'x', 0x07}, {2, 1, 'y', 0x07}}, 2, 2},
       {},
       "\x1b[1;80H\x1b[0;37;40mx\x1b[2;1Hy\x1b[0m"},
      {"unchanged cells skipped",
       Picture{{{1, 1, 'a', 0x07}, {1, 2, 'b', 0x07}}, 1, 3},
       {{{1, 1, 'a', 0x07}, {1, 2, 'B', 0x07}}, 1, 3},
       {},
       "\x1b[1;2H\x1b[0;37;40mB\x1b[0m"},
      {"colour change alone redraws",
       Picture{{{1, 1, 'a', 0x07}}, 1, 2},
       {{{1, 1, 'a', 0x70}}, 1, 2},
       {},
       "\x1b[1;1H\x1b[0;30;47ma\x1b[0m"},
      {"cell never drawn stays the terminal's", Picture{}, {{}, 1, 1}, {}, ""},
      {"bright background and dark grey",
       Picture{},
       {{{1, 1, 'x', 0xF8}}, 1, 2},
       {},
       "\x1b[0;90;107mx\x1b[0m"},
      {"CP850 glyphs",
       Picture{},
       {{{1, 1, '\x87', 0x07}, {1, 2, '\xcd', 0x07}}, 1, 3},
       {},
       "\x1b[0;37;40m\xc3\xa7\xe2\x95\x90\x1b[0m"},
      {"cursor only", Picture{{}, 1, 1}, {{}, 5, 7}, {}, "\x1b[5;7H"},
      {"hide cursor", Picture{{}, 1, 1}, {{}, 1, 1, false}, {}, "\x1b[?25l"},
      {"show cursor after drawing",
       Picture{{}, 1, 1, false},
       {{{2, 2, 'z', 0x07}}, 4, 4, true},
       {},
       "\x1b[2;2H\x1b[0;37;40mz\x1b[0m\x1b[4;4H\x1b[?25h"},
      {"unknown terminal: every drawn cell, cursor and visibility",
       std::nullopt,
       {{{1, 1, 'a', 0x07}, {25, 80, 'z', 0x07}}, 1, 1},
       {},
       "\x1b[1;1H\x1b[0;37;40ma\x1b[25;80Hz\x1b[0m\x1b[1;1H\x1b[?25h"},
      {"cells drawn before and not now: blanks in the terminal's colours",
       Picture{{{1, 1, 'a', 0x70}, {1, 2, 'b', 0x70}, {1, 4, 'c', 0x70}}, 1, 5},
       {{{1, 4, 'c', 0x70}}, 1, 5},
       {},
       "\x1b[1;1H\x1b[0m  \x1b[1;5H"},
      {"moved up and left on a small terminal",
       Picture{},
       {{{21, 15, 'x', 0x07}, {25, 65, 'y', 0x07}, {5, 5, 'z', 0x07}}, 21, 16, true, 5, 5},
       {20, 60},
       "\x1b[16;10H\x1b[0;37;40mx\x1b[20;60Hy\x1b[0m\x1b[16;11H"},
      {"moved once more: what it showed before goes",
       Picture{{{1, 1, 'a', 0x07}, {2, 1, 'b', 0x07}}, 3, 1},
       {{{1, 1, 'a', 0x07}, {2, 1, 'b', 0x07}}, 3, 1, true, 1, 0},
       {24, 80},
       "\x1b[1;1H\x1b[0;37;40mb\x1b[2;1H\x1b[0m \x1b[2;1H"},
      {"clipped to a small terminal",
       Picture{},
       {{{1, 39, 'a', 0x07}, {1, 40, 'b', 0x07}, {1, 41, 'c', 0x07}, {11, 1, 'd', 0x07}}, 20, 60},
       {10, 40},
       "\x1b[1;39H\x1b[0;37;40mab\x1b[0m\x1b[10;40H"},
  };
  const std::array<std::string, 256> glyphs = TestGlyphs();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ScreenFrame next = Build(c.next);
    // A previous frame gives the terminal's known content to compare against; nullptr makes
    // RenderFrame write every drawn cell, the cursor and its visibility.
    if (c.previous) {
      const ScreenFrame previous = Build(*c.previous);
      EXPECT_EQ(RenderFrame(&previous, next, c.size, glyphs), c.expected);
    } else {
      EXPECT_EQ(RenderFrame(nullptr, next, c.size, glyphs), c.expected);
    }
  }
}

}  // namespace
}  // namespace zul
