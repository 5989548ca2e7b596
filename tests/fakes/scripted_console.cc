/*
 * Answers console reads from the test's queue, one scripted input per read. Each read also sets
 * the modifier state and, when the input has a mouse row, the mouse position.
 */
#include "fakes/scripted_console.h"

#include <utility>

namespace zul {

void ScriptedConsole::QueueKeys(std::string_view bytes) {
  for (char c : bytes) {
    ScriptedInput input;
    input.key = std::string(1, c);
    QueueInput(std::move(input));
  }
}

std::string ScriptedConsole::ReadKey() {
  if (inputs_.empty()) return esc_when_exhausted_ ? std::string("\x1b") : std::string();
  ScriptedInput input = std::move(inputs_.front());
  inputs_.pop_front();
  modifiers_ = input.modifiers;
  // Plain keys carry row 0, so they keep the last mouse position.
  if (input.mouse_row > 0) {
    mouse_row_ = input.mouse_row;
    mouse_column_ = input.mouse_column;
  }
  return input.key;
}

bool ScriptedConsole::WaitForInput(int /*timeout_millis*/) {
  // The timeout is ignored, so this never blocks.
  return !inputs_.empty() || esc_when_exhausted_;
}

}  // namespace zul
