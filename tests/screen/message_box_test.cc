/*
 * Checks ShowMessageBox. It wraps a message into lines and draws a framed box in palette entry 2,
 * placed from a given row and centred across the visible columns. It pushes a window whose bounds
 * are the frame and returns to the colour entry in force before. PopWindow puts back the
 * characters, attributes and cursor that were under the box. A message needing more rows than the
 * screen has draws nothing and changes no state.
 */
#include "screen/message_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/colour_scheme.h"
#include "screen/window_stack.h"
#include "support/screen_fixture.h"

namespace zul {
namespace {

// `lines` words of 70 letters: each takes a line of its own.
std::string MessageOfLines(int lines) {
  // Words are joined by single spaces, with letters cycling from a to z, so line i of the box
  // starts with letter i mod 26.
  std::string message;
  for (int i = 0; i < lines; ++i)
    message += (i ? " " : "") + std::string(70, static_cast<char>('a' + i % 26));
  return message;
}

TEST(ShowMessageBox, OneLineSitsAboveTheRowInTheMiddle) {
  testing::ScreenFixture t;
  ApplyAttrCode(t.screen, "n");
  const std::string message = "Printer not ready: check it and press any key.";
  // 46 characters plus a space on each side make 48 between the frame corners. The frame is 50
  // columns, centred as (80 - 50) / 2 = 15 blank columns, so it spans columns 16 to 65.
  ASSERT_EQ(message.size(), 46u);

  ShowMessageBox(t.screen, 24, message);

  const ScreenBuffer& screen = t.console.screen();
  EXPECT_EQ(screen.RowText(20), std::string(80, ' '));
  EXPECT_EQ(screen.RowText(21).substr(15, 50), "\xDA" + std::string(48, '\xC4') + "\xBF");
  EXPECT_EQ(screen.RowText(22).substr(15, 50), "\xB3 " + message + " \xB3");
  EXPECT_EQ(screen.RowText(23).substr(15, 50), "\xC0" + std::string(48, '\xC4') + "\xD9");
  EXPECT_EQ(screen.RowText(24), std::string(80, ' '));
  // Columns 15 and 66 lie outside the frame. Column 18 is the first letter, after the frame at 16
  // and the space at 17.
  EXPECT_EQ(screen.CharAt(22, 15), ' ');
  EXPECT_EQ(screen.CharAt(22, 66), ' ');
  EXPECT_EQ(screen.CharAt(22, 18), 'P');
  // Palette entry 2, black on light grey, for frame, inside and text.
  EXPECT_EQ(screen.AttrAt(21, 16), 0x70);
  EXPECT_EQ(screen.AttrAt(22, 17), 0x70);
  EXPECT_EQ(screen.AttrAt(22, 18), 0x70);
  EXPECT_EQ(screen.AttrAt(23, 65), 0x70);

  const WindowState& window = t.windows;
  EXPECT_EQ(window.depth, 1);
  EXPECT_EQ(window.top, 21);
  EXPECT_EQ(window.left, 16);
  EXPECT_EQ(window.bottom, 23);
  EXPECT_EQ(window.right, 65);
  // The box was drawn in entry 2, yet entry 1, chosen by "n" above, is back in force with an empty
  // stack.
  EXPECT_EQ(t.colours.current, 1);
  EXPECT_TRUE(t.colours.saved.empty());
  EXPECT_EQ(screen.colour(), 0x07);
  EXPECT_TRUE(t.console.reports.empty());  // the log is the caller's
}

TEST(ShowMessageBox, NarrowTerminalGetsShorterLines) {
  testing::ScreenFixture t;
  t.console.SetVisibleColumns(40);
  // 36 characters a line at most: two lines, the longest 30; box rows 21 to 24, columns 24 to
  // 57.
  ShowMessageBox(t.screen, 24, "IMPRESSORA SENSE PAPER. POLSEU QUALSEVOL TECLA.");
  // The second line is padded to the longest, 30 characters: "QUALSEVOL TECLA." is 16, so 14
  // spaces follow before the inner space and frame.
  const ScreenBuffer& screen = t.console.screen();
  EXPECT_EQ(screen.RowText(21).substr(23, 34), "\xDA" + std::string(32, '\xC4') + "\xBF");
  EXPECT_EQ(screen.RowText(22).substr(23, 34), "\xB3 IMPRESSORA SENSE PAPER. POLSEU \xB3");
  EXPECT_EQ(screen.RowText(23).substr(23, 34), "\xB3 QUALSEVOL TECLA.               \xB3");
  EXPECT_EQ(screen.RowText(24).substr(23, 34), "\xC0" + std::string(32, '\xC4') + "\xD9");
}

TEST(ShowMessageBox, BreaksBeforeTheWordThatCrossesColumn76) {
  testing::ScreenFixture t;
  // 20 words of 4 letters with single spaces make 99 characters; the trailing "s" brings it to
  // 100.
  std::string message = "word";
  for (int i = 1; i < 20; ++i) message += " word";
  message += "s";
  ASSERT_EQ(message.size(), 100u);

  ShowMessageBox(t.screen, 24, message);

  const WindowState& window = t.windows;
  EXPECT_EQ(window.top, 21);
  EXPECT_EQ(window.bottom, 24);
  // Fifteen words take 74 characters, and the next word would cross column 76. A 74-character line
  // plus spaces and frame is 78 columns, centred as 2 to 79; the second line's 25 characters are
  // padded with 49 spaces.
  EXPECT_EQ(window.left, 2);
  EXPECT_EQ(window.right, 79);
  EXPECT_EQ(t.console.screen().RowText(22).substr(1, 78),
            "\xB3 " + message.substr(0, 74) + " \xB3");
  EXPECT_EQ(t.console.screen().RowText(23).substr(1, 78),
            "\xB3 word word word word words" + std::string(49, ' ') + " \xB3");
}

TEST(ShowMessageBox, RowsFollowTheLineCount) {
  struct Case {
    int row;
    int lines;
    int top;
    int bottom;
  };
  // A box is two rows taller than its lines. One line sits above the given row, at 21 to 23 for
  // row 24. Larger boxes are kept on screen: 23 lines fill rows 1 to 25, and row 40 with 4 lines
  // ends at 25. A 70-letter line makes a 74-column box, columns 4 to 77.
  const Case kCases[] = {
      {24, 1, 21, 23}, {24, 2, 21, 24}, {2, 2, 1, 4},    {24, 3, 20, 24},
      {24, 23, 1, 25}, {1, 1, 1, 3},    {25, 1, 22, 24}, {40, 4, 20, 25},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::Message() << "row " << c.row << ", " << c.lines << " lines");
    testing::ScreenFixture t;
    ShowMessageBox(t.screen, c.row, MessageOfLines(c.lines));
    EXPECT_EQ(t.windows.depth, 1);
    EXPECT_EQ(t.windows.top, c.top);
    EXPECT_EQ(t.windows.bottom, c.bottom);
    EXPECT_EQ(t.windows.left, 4);
    EXPECT_EQ(t.windows.right, 77);
    // The last line of text sits at row top + lines, column 6, after the frame at 4 and the space
    // at 5.
    EXPECT_EQ(t.console.CharAt(c.top + c.lines, 6), 'a' + (c.lines - 1) % 26);
  }
}

TEST(ShowMessageBox, TooManyLinesShowNothing) {
  testing::ScreenFixture t;
  t.console.MoveCursor(5, 6);
  ApplyAttrCode(t.screen, "u");
  // 24 lines need 26 rows, more than the 25 on screen. So the screen stays blank, no window is
  // pushed, no file is written, and the entry 4 and cursor (5, 6) are unchanged.
  const std::string message = MessageOfLines(24);

  ShowMessageBox(t.screen, 24, message);

  for (int row = 1; row <= 25; ++row)
    EXPECT_EQ(t.console.screen().RowText(row), std::string(80, ' '));
  EXPECT_EQ(t.windows.depth, 0);
  EXPECT_TRUE(t.files.files().empty());
  EXPECT_EQ(t.colours.current, 4);
  EXPECT_TRUE(t.colours.saved.empty());
  EXPECT_EQ(t.console.CursorRow(), 5);
  EXPECT_EQ(t.console.CursorColumn(), 6);
  EXPECT_TRUE(t.console.reports.empty());  // the log is the caller's
}

TEST(ShowMessageBox, PopRestoresWhatWasUnder) {
  testing::ScreenFixture t;
  for (int row = 1; row <= 25; ++row) {
    // Background 1 with foreground row % 16 gives the attribute row % 16 + 16 checked after the
    // pop.
    t.console.SetColour(row % 16, 1);
    t.console.MoveCursor(row, 1);
    t.console.WriteText(std::string(80, static_cast<char>('A' + row)));
  }
  t.console.MoveCursor(10, 20);
  std::vector<std::string> rows;
  for (int row = 1; row <= 25; ++row) rows.push_back(t.console.screen().RowText(row));

  ShowMessageBox(t.screen, 24, "Paper out.");
  EXPECT_NE(t.console.screen().RowText(22), rows[21]);
  // Popping the window must restore every row's text and attributes, and the cursor at (10, 20),
  // without using a file.
  PopWindow(t.screen);

  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(t.console.screen().RowText(row), rows[static_cast<size_t>(row - 1)]);
    EXPECT_EQ(t.console.AttrAt(row, 40), row % 16 + 16);
  }
  EXPECT_EQ(t.console.CursorRow(), 10);
  EXPECT_EQ(t.console.CursorColumn(), 20);
  EXPECT_TRUE(t.files.files().empty());
}

}  // namespace
}  // namespace zul
