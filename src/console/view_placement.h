#ifndef ZUL_CONSOLE_VIEW_PLACEMENT_H_
#define ZUL_CONSOLE_VIEW_PLACEMENT_H_

#include <vector>

#include "console/renderer.h"

namespace zul {

// A window's rectangle on the 25 x 80 screen, frame included.
struct WindowArea {
  int top, left, bottom, right;
};

struct ViewOffsets {
  int rows = 0;
  int columns = 0;
  bool operator==(const ViewOffsets&) const = default;
};

// How far a terminal of `size` shows the screen moved up and left so that the windows on it
// (oldest first) are in view: in each direction all of them when they fit together, else the
// topmost one; as little as needed to bring the bottom or right edge in, never past the top or
// left one.
// Nothing moves on a terminal as large as the screen or without windows.
ViewOffsets PlaceView(const std::vector<WindowArea>& windows, TerminalSize size);

}  // namespace zul

#endif  // ZUL_CONSOLE_VIEW_PLACEMENT_H_
