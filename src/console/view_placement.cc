#include "console/view_placement.h"

#include <algorithm>

namespace zul {
namespace {

// The smallest offset that brings `last` into a view of `visible` cells, but never one that
// moves `first` out.
int Offset(int first, int last, int visible) {
  return std::min(std::max(0, last - visible), first - 1);
}

}  // namespace

ViewOffsets PlaceView(const std::vector<WindowArea>& windows, TerminalSize size) {
  if (windows.empty()) return {};
  const int rows = std::clamp(size.rows, 1, ScreenFrame::kRows);
  const int columns = std::clamp(size.columns, 1, ScreenFrame::kColumns);
  WindowArea all = windows.front();
  for (const WindowArea& w : windows) {
    all = {std::min(all.top, w.top), std::min(all.left, w.left), std::max(all.bottom, w.bottom),
           std::max(all.right, w.right)};
  }
  // Each direction on its own: the windows may fit together in height but not in width.
  const WindowArea& top = windows.back();
  const WindowArea& vertical = all.bottom - all.top < rows ? all : top;
  const WindowArea& horizontal = all.right - all.left < columns ? all : top;
  return {std::max(0, Offset(vertical.top, vertical.bottom, rows)),
          std::max(0, Offset(horizontal.left, horizontal.right, columns))};
}

}  // namespace zul
