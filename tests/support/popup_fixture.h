#ifndef ZUL_TESTS_SUPPORT_POPUP_FIXTURE_H_
#define ZUL_TESTS_SUPPORT_POPUP_FIXTURE_H_

#include "fakes/manual_clock.h"
#include "fakes/memory_environment.h"
#include "popups/calculator.h"
#include "popups/calendar.h"
#include "popups/key_state.h"
#include "popups/key_wait.h"
#include "popups/popup_context.h"
#include "settings/format_characters.h"
#include "settings/session_settings.h"
#include "support/screen_fixture.h"

namespace zul::testing {

// What the pop-up tools work on (`popups`): the screen's pieces, the environment, a clock that
// moves when told, the session settings (with the screen's temporary folder) and the key
// wait's state, with the calculator and the calendar on their hot keys.
template <typename ConsoleType = RecordingScreen>
struct BasicPopupFixture : BasicScreenFixture<ConsoleType> {
  BasicPopupFixture() {
    settings.TempDir = this->temp_dir;
    RegisterHotKey(keys, kCalculatorHotKey, calculator);
    RegisterHotKey(keys, kCalendarHotKey, calendar);
  }
  // The tools refer to the members of this object.
  BasicPopupFixture(const BasicPopupFixture&) = delete;
  BasicPopupFixture& operator=(const BasicPopupFixture&) = delete;

  MemoryEnvironment env;
  ManualClock clock;
  SessionSettings settings;
  KeyState keys;
  FormatCharacters formats;
  PopupContext popups{this->screen, keys, env, this->files, clock, settings, formats};
  PopupTool calculator{Calculator, popups};
  PopupTool calendar{Calendar, popups};
};

}  // namespace zul::testing

#endif  // ZUL_TESTS_SUPPORT_POPUP_FIXTURE_H_
