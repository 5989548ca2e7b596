#ifndef ZUL_CONSOLE_SCREEN_BUFFER_H_
#define ZUL_CONSOLE_SCREEN_BUFFER_H_

#include <array>
#include <cstdint>
#include <deque>
#include <string>

#include "console/console.h"

namespace zul {

struct Cell {
  uint8_t character = ' ';
  uint8_t attribute = 0x07;
  bool operator==(const Cell&) const = default;
};

// The 25 x 80 screen model. Input comes from a queue that tests fill; the terminal and headless
// consoles build on this model and read their own input.
class ScreenBuffer : public Console {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;

  int Rows() const override { return kRows; }
  int Columns() const override { return kColumns; }
  void SetColour(int foreground, int background) override;
  void MoveCursor(int row, int column) override;
  int CursorRow() const override { return row_; }
  int CursorColumn() const override { return column_; }
  void WriteText(std::string_view text) override;
  void WriteBlanks(int count) override;
  uint8_t CharAt(int row, int column) const override;
  uint8_t AttrAt(int row, int column) const override;
  void ShowCursor(bool on) override { cursor_visible_ = on; }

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

  // Test and shell helpers.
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
  bool cursor_visible() const { return cursor_visible_; }
  int alerts() const { return alerts_; }
  uint8_t colour() const { return colour_; }
  const Cell& CellAt(int row, int column) const { return cells_[Index(row, column)]; }
  // The characters of one row, 80 bytes.
  std::string RowText(int row) const;
  void SetModifiers(ModifierState modifiers) { modifiers_ = modifiers; }
  void SetMousePosition(int row, int column) { mouse_row_ = row, mouse_column_ = column; }
  // As on a terminal narrower than the screen.
  void SetVisibleColumns(int columns) { visible_columns_ = columns; }

 private:
  static size_t Index(int row, int column) {
    return static_cast<size_t>((row - 1) * kColumns + (column - 1));
  }
  void ScrollUp();

  std::array<Cell, kRows * kColumns> cells_{};
  uint8_t colour_ = 0x07;
  int row_ = 1;
  int column_ = 1;
  bool cursor_visible_ = true;
  // Writing the last cell leaves the cursor at column 1 of the bottom row; the screen scrolls
  // only when more text follows before the cursor is moved.
  bool scroll_pending_ = false;

  std::deque<ScriptedInput> inputs_;
  ModifierState modifiers_;
  bool mouse_present_ = false;
  bool mouse_reporting_ = false;
  int mouse_row_ = 0;
  int mouse_column_ = 0;
  int alerts_ = 0;
  bool esc_when_exhausted_ = true;
  int visible_columns_ = kColumns;
};

}  // namespace zul

#endif  // ZUL_CONSOLE_SCREEN_BUFFER_H_
