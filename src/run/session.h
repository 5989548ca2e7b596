#ifndef ZUL_RUN_SESSION_H_
#define ZUL_RUN_SESSION_H_

#include "platform/history_folder.h"
#include "platform/platform.h"
#include "popups/calculator.h"
#include "popups/calendar.h"
#include "popups/key_state.h"
#include "popups/key_wait.h"
#include "popups/popup_context.h"
#include "printer/printer_target.h"
#include "run/run_choices.h"
#include "screen/colour_state.h"
#include "screen/screen_context.h"
#include "screen/window_state.h"
#include "settings/format_characters.h"
#include "settings/print_settings.h"
#include "settings/session_settings.h"

namespace zul {

// The process-wide state of one program run. Tests build as many as they like. Lower layers
// never see it: they take the pieces they work on (`screen`, `keys`, the platform services).
// The calculator and calendar are registered for their hot keys.
struct Session {
  Session(Platform services, PrinterDevices& printer_devices)
      : platform(services), printers(printer_devices) {
    RegisterHotKey(keys, kCalculatorHotKey, calculator);
    RegisterHotKey(keys, kCalendarHotKey, calendar);
  }
  // `screen`, `popups` and the registered tools refer to members of this object.
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  Platform platform;
  PrinterDevices& printers;
  // Where the listing is kept once printed; null keeps no history.
  HistoryFolder* history = nullptr;
  RunChoices choices;
  SessionSettings settings;
  PrintSettings print;
  ColourState colours;
  WindowState windows;
  KeyState keys;
  FormatCharacters formats;
  ScreenContext screen{platform.console, platform.files, settings.TempDir,
                       settings.Palette, colours,        windows};
  PopupContext popups{screen,         keys,     platform.env, platform.files,
                      platform.clock, settings, formats};
  PopupTool calculator{Calculator, popups};
  PopupTool calendar{Calendar, popups};
};

}  // namespace zul

#endif  // ZUL_RUN_SESSION_H_
