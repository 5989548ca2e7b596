/*
 * Checks PlaceView against one table of cases: given windows in screen rows and columns and a
 * terminal size, PlaceView returns the row and column offsets that shift the view so the windows
 * stay visible.
 */
#include "console/view_placement.h"

#include <gtest/gtest.h>

#include <vector>

namespace zul {
namespace {

TEST(PlaceView, KeepsTheWindowsInView) {
  // The print run's status window and a fault message over it.
  const WindowArea kStatus = {23, 34, 25, 48};
  const WindowArea kMessage = {21, 15, 23, 65};
  struct Case {
    const char* name;
    std::vector<WindowArea> windows;
    TerminalSize size;
    ViewOffsets expected;
  };
  // With 20 rows, the bottom row 25 needs an offset of 25 − 20 = 5. At 50 columns the message
  // spans 15 to 65, which is too wide, so its left edge decides: 15 − 1 = 14.
  const Case kCases[] = {
      {"no windows", {}, {20, 60}, {0, 0}},
      {"terminal as large as the screen", {kStatus, kMessage}, {25, 80}, {0, 0}},
      {"larger terminal", {kStatus, kMessage}, {40, 120}, {0, 0}},
      {"one row short", {kStatus, kMessage}, {24, 80}, {1, 0}},
      {"status window alone at 60 x 20", {kStatus}, {20, 60}, {5, 0}},
      {"both at 60 x 20", {kStatus, kMessage}, {20, 60}, {5, 5}},
      {"too narrow for both: the topmost", {kStatus, kMessage}, {20, 50}, {5, 14}},
      {"topmost larger than the terminal: its top left", {{2, 10, 24, 70}}, {10, 30}, {1, 9}},
      {"a window at the top left never moves", {{1, 1, 3, 10}}, {2, 5}, {0, 0}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PlaceView(c.windows, c.size), c.expected);
  }
}

}  // namespace
}  // namespace zul
