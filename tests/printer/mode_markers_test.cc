/*
 * Checks AttrCommand, which reads attribute letters into a ModeMarkers. The ModeMarkers holds two
 * marker lists, each a string of markers made of a byte 0 and a code, one changed flag for each
 * list, and on/off switches per style. Each case applies its commands in order to a fresh
 * ModeMarkers; other tests check the switches and RemoveFirstMarker.
 */
#include "printer/mode_markers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zul {
namespace {

using namespace std::string_literals;

TEST(AttrCommand, EditsTheMarkerLists) {
  struct Case {
    std::vector<std::string> commands;
    std::string pitch;
    std::string style;
    bool pitch_changed;
    bool style_changed;
  };
  // The changed flags follow only the last command: B then ZK keeps the bold list but reports no
  // change, and b then q reports a pitch change but no style change.
  const Case kCases[] = {
      {{"BU"}, "", "\0\x1e\0\x1f"s, false, true},
      {{"B", "B"}, "", "\0\x1c"s, false, true},
      // The reset leaves the switches alone: bold is still on, so B switches it off.
      {{"B", "@", "B"}, "\0\x11"s, "\0\x1c"s, false, true},
      {{"B", "@"}, "\0\x11"s, "", true, true},
      {{"X", "X", "X"}, "\0\x16\0\x15"s, "", true, false},
      {{"Q", "N"}, "\0\x12"s, "", true, false},
      {{"E"}, "\0\x13"s, "", true, false},
      {{"@N"}, "\0\x11\0\x12"s, "", true, true},
      {{"I", "U", "U"}, "", "\0\x10\0\x1d"s, false, true},
      {{"I", "I"}, "", "\0\x0f"s, false, true},
      {{"B", "ZK"}, "", "\0\x1e"s, false, false},
      {{"Q", ""}, "\0\x14"s, "", false, false},
      // Letters count in either case, as the command file writes them.
      {{"b", "q"}, "\0\x14"s, "\0\x1e"s, true, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::PrintToString(c.commands));
    ModeMarkers modes;
    // Each command is a separate call, so the lists and switches left by earlier commands carry
    // into later ones.
    for (const std::string& command : c.commands) AttrCommand(command, modes);
    EXPECT_EQ(modes.PitchMarkers, c.pitch);
    EXPECT_EQ(modes.StyleMarkers, c.style);
    EXPECT_EQ(modes.PitchChanged, c.pitch_changed);
    EXPECT_EQ(modes.StyleChanged, c.style_changed);
  }
}

TEST(AttrCommand, KeepsTheSwitches) {
  ModeMarkers modes;
  AttrCommand("BXI", modes);
  AttrCommand("@UI", modes);
  EXPECT_TRUE(modes.on(PrinterStyle::kBold));
  EXPECT_TRUE(modes.on(PrinterStyle::kDoubleWidth));
  EXPECT_TRUE(modes.on(PrinterStyle::kUnderline));
  EXPECT_FALSE(modes.on(PrinterStyle::kItalic));
}

TEST(RemoveFirstMarker, TakesOutOnlyTheFirstWholeMarker) {
  std::string markers = "\0\x12\0\x11\0\x11"s;
  // 17 matches the code of the second marker, so one of the two equal markers goes and the other
  // stays.
  EXPECT_TRUE(RemoveFirstMarker(markers, 17));
  EXPECT_EQ(markers, "\0\x12\0\x11"s);
  // 0 fails although a byte 0 starts every marker, so only the code half is matched; a failed call
  // leaves the string as it was.
  EXPECT_FALSE(RemoveFirstMarker(markers, 0));
  EXPECT_FALSE(RemoveFirstMarker(markers, 20));
  EXPECT_EQ(markers, "\0\x12\0\x11"s);
}

}  // namespace
}  // namespace zul
