#ifndef ZUL_RUN_SESSION_H_
#define ZUL_RUN_SESSION_H_

#include "locale/format_characters.h"
#include "platform/platform.h"
#include "popups/key_state.h"
#include "screen/colour_state.h"
#include "screen/screen_context.h"
#include "screen/window_state.h"
#include "settings/print_settings.h"
#include "settings/session_settings.h"

namespace zul {

// The process-wide state of one program run. Tests build as many as they like. Lower layers
// never see it: they take the pieces they work on (`screen`, `keys`, the platform services).
struct Session {
  explicit Session(Platform services) : platform(services) {}
  // `screen` refers to members of this object.
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  Platform platform;
  SessionSettings settings;
  PrintSettings print;
  ColourState colours;
  WindowState windows;
  KeyState keys;
  FormatCharacters formats;
  ScreenContext screen{platform.console, platform.files, settings.TempDir, settings.Palette,
                       colours, windows};
};

}  // namespace zul

#endif  // ZUL_RUN_SESSION_H_
