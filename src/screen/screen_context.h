#ifndef ZUL_SCREEN_SCREEN_CONTEXT_H_
#define ZUL_SCREEN_SCREEN_CONTEXT_H_

#include <string>

#include "console/console.h"
#include "platform/files.h"
#include "screen/colour_state.h"
#include "screen/window_state.h"
#include "settings/session_settings.h"

namespace zul {

// What the screen operations work on: the console, the folder of the window file shared by the
// session's programs, the user's palette, and the colour and window state of this run. Holds
// references only; whoever builds it keeps the referenced objects alive.
struct ScreenContext {
  Console& console;
  FileSystem& files;
  const std::string& temp_dir;
  const ColourPalette& palette;
  ColourState& colours;
  WindowState& windows;
};

}  // namespace zul

#endif  // ZUL_SCREEN_SCREEN_CONTEXT_H_
