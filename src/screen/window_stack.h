#ifndef ZUL_SCREEN_WINDOW_STACK_H_
#define ZUL_SCREEN_WINDOW_STACK_H_

#include <cstdint>

#include "session/session.h"

namespace zul {

// Saves the screen region (frame included) to "WinPush.tmp" in TempDir and makes it the current
// window; a corner outside the screen does nothing.
void PushWindow(Session& session, int top, int left, int bottom, int right);
// Restores the topmost saved region, the cursor and the previous window.
void PopWindow(Session& session);
void DrawFrame(Session& session, int style);
void MoveCursorInWindow(Session& session, int row, int column);
int16_t WindowFirstColumn(const Session& session);
int16_t WindowLastColumn(const Session& session);

}  // namespace zul

#endif  // ZUL_SCREEN_WINDOW_STACK_H_
