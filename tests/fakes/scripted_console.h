#ifndef ZUL_TESTS_FAKES_SCRIPTED_CONSOLE_H_
#define ZUL_TESTS_FAKES_SCRIPTED_CONSOLE_H_

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <utility>

#include "console/model_console.h"

namespace zul {

// A console on the 25 x 80 screen model whose input comes from a queue that tests fill.
class ScriptedConsole : public ModelConsole {
 public:
  std::string ReadKey() override;
  bool WaitForInput(int timeout_millis) override;
  ModifierState Modifiers() const override { return modifiers_; }
  bool MousePresent() const override { return mouse_present_; }
  void SetMouseReporting(bool on) override { mouse_reporting_ = on; }
  int MouseRow() const override { return mouse_row_; }
  int MouseColumn() const override { return mouse_column_; }
  void Alert() override { ++alerts_; }
  bool InputEnded() const override { return inputs_.empty() && esc_when_exhausted_; }
  int VisibleColumns() const override { return visible_columns_; }
  bool CanDraw() const override { return can_draw_; }

  struct ScriptedInput {
    std::string key;  // may be empty: a read that finds nothing
    ModifierState modifiers;
    int mouse_row = 0;
    int mouse_column = 0;
  };
  void QueueInput(ScriptedInput input) { inputs_.push_back(std::move(input)); }
  void QueueKeys(std::string_view bytes);  // one plain key per byte
  bool InputPending() const { return !inputs_.empty(); }
  void SetMousePresent(bool present) { mouse_present_ = present; }
  // When the queue is used up, reads give Esc (the default), so no key wait can hang a test;
  // with false they give nothing.
  void SetEscWhenExhausted(bool on) { esc_when_exhausted_ = on; }
  bool mouse_reporting() const { return mouse_reporting_; }
  int alerts() const { return alerts_; }
  void SetModifiers(ModifierState modifiers) { modifiers_ = modifiers; }
  void SetMousePosition(int row, int column) { mouse_row_ = row, mouse_column_ = column; }
  // As on a terminal narrower than the screen.
  void SetVisibleColumns(int columns) { visible_columns_ = columns; }
  // As a console without a screen.
  void SetCanDraw(bool on) { can_draw_ = on; }

 private:
  std::deque<ScriptedInput> inputs_;
  ModifierState modifiers_;
  bool mouse_present_ = false;
  bool mouse_reporting_ = false;
  int mouse_row_ = 0;
  int mouse_column_ = 0;
  int alerts_ = 0;
  bool esc_when_exhausted_ = true;
  int visible_columns_ = ScreenBuffer::kColumns;
  bool can_draw_ = true;
};

}  // namespace zul

#endif  // ZUL_TESTS_FAKES_SCRIPTED_CONSOLE_H_
