#ifndef ZUL_SESSION_SESSION_H_
#define ZUL_SESSION_SESSION_H_

#include "locale/format_characters.h"
#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "platform/printer_port.h"
#include "platform/process.h"
#include "popups/key_state.h"
#include "run/print_settings.h"
#include "screen/colour_state.h"
#include "screen/console.h"
#include "screen/window_state.h"
#include "settings/session_settings.h"

namespace zul {

// The platform services a session works through; owned by whoever builds the session.
struct Platform {
  const Environment& env;
  FileSystem& files;
  ProcessRunner& processes;
  Clock& clock;
  Console& console;
  PrinterDevices& printers;
};

// The process-wide state of one program run. Tests build as many as they like.
struct Session {
  explicit Session(Platform services) : platform(services) {}

  Platform platform;
  SessionSettings settings;
  PrintSettings print;
  ColourState colours;
  WindowState windows;
  KeyState keys;
  FormatCharacters formats;
};

}  // namespace zul

#endif  // ZUL_SESSION_SESSION_H_
