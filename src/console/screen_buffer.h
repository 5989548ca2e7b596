#ifndef ZUL_CONSOLE_SCREEN_BUFFER_H_
#define ZUL_CONSOLE_SCREEN_BUFFER_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zul {

struct Cell {
  uint8_t character = ' ';
  uint8_t attribute = 0x07;
  bool operator==(const Cell&) const = default;
};

// The 25 x 80 screen model: cells, cursor and the current colour, as the Console interface
// describes them. The consoles build on it and read their own input.
class ScreenBuffer {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;

  int Rows() const { return kRows; }
  int Columns() const { return kColumns; }
  // A value outside 0..15 leaves that half of the colour unchanged.
  void SetColour(int foreground, int background);
  // A coordinate outside the screen leaves that coordinate unchanged.
  void MoveCursor(int row, int column);
  int CursorRow() const { return row_; }
  int CursorColumn() const { return column_; }
  // Each byte into the next cell in the current colour.
  void WriteText(std::string_view text);
  void WriteBlanks(int count);
  // Outside the screen: a blank, attribute 0x07.
  uint8_t CharAt(int row, int column) const;
  uint8_t AttrAt(int row, int column) const;
  void ShowCursor(bool on) { cursor_visible_ = on; }

  bool cursor_visible() const { return cursor_visible_; }
  // The last cell was written and the screen scrolls before the next byte.
  bool scroll_pending() const { return scroll_pending_; }
  uint8_t colour() const { return colour_; }
  const Cell& CellAt(int row, int column) const { return cells_[Index(row, column)]; }
  // The characters of one row, 80 bytes.
  std::string RowText(int row) const;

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
};

}  // namespace zul

#endif  // ZUL_CONSOLE_SCREEN_BUFFER_H_
