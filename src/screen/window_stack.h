#ifndef ZUL_SCREEN_WINDOW_STACK_H_
#define ZUL_SCREEN_WINDOW_STACK_H_

#include <cstdint>

#include "screen/screen_context.h"

namespace zul {

// Saves the screen region (frame included) to the window file in TempDir and makes it the current
// window; a corner outside the screen does nothing.
void PushWindow(const ScreenContext& screen, int top, int left, int bottom, int right);
// Restores the topmost saved region, the cursor and the previous window.
void PopWindow(const ScreenContext& screen);
void DrawFrame(const ScreenContext& screen, int style);
void MoveCursorInWindow(const ScreenContext& screen, int row, int column);
int16_t WindowFirstColumn(const ScreenContext& screen);
int16_t WindowLastColumn(const ScreenContext& screen);

}  // namespace zul

#endif  // ZUL_SCREEN_WINDOW_STACK_H_
