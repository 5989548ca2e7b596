#include "popups/calculator.h"

#include "popups/calculator_keys.h"
#include "popups/calculator_view.h"
#include "popups/key_wait.h"
#include "popups/tape_file.h"
#include "screen/colour_scheme.h"
#include "screen/window_stack.h"
#include "settings/session_files.h"

namespace zul {
namespace {

// Saves the screen under the window's 26 columns and draws it.
void OpenWindow(const PopupContext& context, const CalculatorState& state) {
  PushWindow(context.screen, 1, state.column, 25, state.column + 25);
  // A pop leaves the colour of the last cell it put back; the window keeps its own.
  ApplyAttrCode(context.screen, "n");
  DrawCalculator(context, state);
}

}  // namespace

std::string Calculator(const PopupContext& context) {
  Console& console = context.screen.console;
  EnterPopup(context, "+e", "");
  const std::string path = context.settings.TerminalDir + kTapeFileName;
  CalculatorState state = LoadTapeFile(context.files, path);
  OpenWindow(context, state);

  std::string result;
  for (bool done = false; !done;) {
    DrawDisplayLine(context, state);
    const CalculatorStep step = ApplyCalculatorKey(state, KeyText(WaitKey(console, context.keys)));
    if (step.alert) console.Alert();
    switch (step.action) {
      case CalculatorAction::kNone:
        break;
      case CalculatorAction::kDraw:
        DrawCalculator(context, state);
        break;
      case CalculatorAction::kReopen:
        PopWindow(context.screen);
        OpenWindow(context, state);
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

  LeavePopup(context);
  // A tape that cannot be saved costs only the state of this use.
  (void)SaveTapeFile(context.files, path, state);
  return result;
}

}  // namespace zul
