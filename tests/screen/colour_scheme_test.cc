/*
 * Checks ApplyAttrCode against a screen fixture. A code's letters choose a palette entry, in
 * either case. A leading "+" pushes the current entry on the saved stack before choosing, and "-"
 * pops it back. The console colour follows the chosen entry, and the tests check the entry, the
 * stack and the console colour together.
 */
#include "screen/colour_scheme.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/screen_fixture.h"

namespace zul {
namespace {

// Default palette: entry 0 white on black (0x0F), entry 1 light grey on black (0x07), entries
// 2 to 4 black on light grey (0x70). The screen model starts in colour 0x07.
TEST(ApplyAttrCode, ChoosesEntriesAndKeepsTheStack) {
  struct Case {
    std::vector<std::string> codes;
    int16_t entry;
    std::vector<uint8_t> saved;
    uint8_t colour;
  };
  // "+RN" and "+rn" both choose entry 3 and save entry 0. "rxyz" chooses entry 2, as "rh" does. An
  // empty or blank code changes nothing, so the colour stays the starting 0x07 while the entry
  // reads 0. "-" on an empty stack gives entry 0 with 0x0F. "+-" pushes and pops at once, leaving
  // the entry as it was.
  const Case kCases[] = {
      {{"+RN"}, 3, {0}, 0x70},
      {{"+rn"}, 3, {0}, 0x70},
      {{"+rh"}, 2, {0}, 0x70},
      {{"+n"}, 1, {0}, 0x07},
      {{"+u"}, 4, {0}, 0x70},
      {{"+un"}, 4, {0}, 0x70},
      {{"n"}, 1, {}, 0x07},
      {{"rn", "h"}, 0, {}, 0x0F},
      {{"rxyz"}, 2, {}, 0x70},
      {{""}, 0, {}, 0x07},
      {{" "}, 0, {}, 0x07},
      {{"   "}, 0, {}, 0x07},
      {{"r", "   "}, 2, {}, 0x70},
      {{"-"}, 0, {}, 0x0F},
      {{"n", "+rh", "-"}, 1, {}, 0x07},
      {{"u", "+n", "+rh", "-"}, 1, {4}, 0x07},
      {{"r", "+n", "+u", "-", "-"}, 2, {}, 0x70},
      {{"n", "+-"}, 1, {}, 0x07},
      {{"+rn", "+-u"}, 3, {0}, 0x70},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::PrintToString(c.codes));
    testing::ScreenFixture t;
    for (const std::string& code : c.codes) ApplyAttrCode(t.screen, code);
    EXPECT_EQ(t.colours.current, c.entry);
    EXPECT_EQ(t.colours.saved, c.saved);
    EXPECT_EQ(t.console.screen().colour(), c.colour);
  }
}

TEST(ApplyAttrCode, PaletteValueOutsideTheColoursKeepsThatHalf) {
  testing::ScreenFixture t;
  // 16 lies outside the 16 colours, so the foreground keeps the current 14 and only the background
  // 1 is taken: 0x10 + 0x0E = 0x1E.
  t.palette[2] = {16, 1};
  t.console.SetColour(14, 0);
  ApplyAttrCode(t.screen, "+rh");
  EXPECT_EQ(t.console.screen().colour(), 0x1E);
  EXPECT_EQ(t.colours.current, 2);
}

TEST(ApplyAttrCode, ColoursLaterOutput) {
  testing::ScreenFixture t;
  // The chosen colour stays in force for text written afterwards, so cell (3, 5) gets 0x70.
  ApplyAttrCode(t.screen, "+rn");
  t.console.MoveCursor(3, 5);
  t.console.WriteText("x");
  EXPECT_EQ(t.console.screen().CellAt(3, 5), (Cell{'x', 0x70}));
}

}  // namespace
}  // namespace zul
