#include "popups/calculator.h"

#include "popups/calculator_keys.h"
#include "popups/calculator_view.h"
#include "popups/key_wait.h"
#include "popups/tape_file.h"
#include "screen/colour_scheme.h"
#include "screen/window_stack.h"

namespace zul {
namespace {

// Saves the screen under the window's 26 columns and draws it.
void OpenWindow(Session& session, const CalculatorState& state) {
  PushWindow(session, 1, state.column, 25, state.column + 25);
  // A pop leaves the colour of the last cell it put back; the window keeps its own.
  ApplyAttrCode(session, "n");
  DrawCalculator(session, state);
}

}  // namespace

std::string Calculator(Session& session) {
  Console& console = session.platform.console;
  SetKeyTable(session, "+e", "");
  ApplyAttrCode(session, "+n");
  console.ShowCursor(false);
  const std::string path = session.settings.TerminalDir + kTapeFileName;
  CalculatorState state = LoadTapeFile(session.platform.files, path);
  OpenWindow(session, state);

  std::string result;
  for (bool done = false; !done;) {
    DrawDisplayLine(session, state);
    const CalculatorStep step = ApplyCalculatorKey(state, KeyText(WaitKey(session)));
    if (step.alert) console.Alert();
    switch (step.action) {
      case CalculatorAction::kNone:
        break;
      case CalculatorAction::kDraw:
        DrawCalculator(session, state);
        break;
      case CalculatorAction::kReopen:
        PopWindow(session);
        OpenWindow(session, state);
        break;
      case CalculatorAction::kFinishValue:
        result = FinishText(state);
        done = true;
        break;
      case CalculatorAction::kFinishEmpty:
        done = true;
        break;
    }
  }

  PopWindow(session);
  // A tape that cannot be saved costs only the state of this use.
  (void)SaveTapeFile(session.platform.files, path, state);
  console.ShowCursor(true);
  ApplyAttrCode(session, "-");
  SetKeyTable(session, "-", "");
  return result;
}

}  // namespace zul
