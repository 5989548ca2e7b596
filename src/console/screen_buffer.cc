/*
 * Keeps the 25 x 80 cells, the cursor and a colour byte with foreground in the low four bits and
 * background in the high four; WriteText stores bytes at the cursor and advances it, and CharAt
 * and AttrAt answer defaults outside the screen.
 */
#include "console/screen_buffer.h"

#include <algorithm>

namespace zul {

void ScreenBuffer::SetColour(int foreground, int background) {
  int fg = colour_ & 0x0F;
  int bg = colour_ >> 4;
  if (foreground >= 0 && foreground <= 15) fg = foreground;
  if (background >= 0 && background <= 15) bg = background;
  // For example foreground 14 on background 1 packs to 14 + 16 = 0x1E.
  colour_ = static_cast<uint8_t>(fg + 16 * bg);
}

void ScreenBuffer::MoveCursor(int row, int column) {
  if (row >= 1 && row <= kRows) row_ = row;
  if (column >= 1 && column <= kColumns) column_ = column;
  scroll_pending_ = false;
}

void ScreenBuffer::ScrollUp() {
  std::copy(cells_.begin() + kColumns, cells_.end(), cells_.begin());
  std::fill(cells_.end() - kColumns, cells_.end(), Cell{' ', colour_});
}

void ScreenBuffer::WriteText(std::string_view text) {
  for (char c : text) {
    // The pending scroll runs before the byte is stored, so the byte lands in column 1 of the
    // freshly blanked bottom row.
    if (scroll_pending_) {
      ScrollUp();
      scroll_pending_ = false;
    }
    cells_[Index(row_, column_)] = Cell{static_cast<uint8_t>(c), colour_};
    if (column_ < kColumns) {
      ++column_;
    } else if (row_ < kRows) {
      column_ = 1;
      ++row_;
    } else {
      column_ = 1;
      scroll_pending_ = true;
    }
  }
}

void ScreenBuffer::WriteBlanks(int count) {
  // Goes through WriteText, so blanks wrap and scroll like text; zero or a negative count writes
  // nothing.
  if (count > 0) WriteText(std::string(static_cast<size_t>(count), ' '));
}

uint8_t ScreenBuffer::CharAt(int row, int column) const {
  if (row < 1 || row > kRows || column < 1 || column > kColumns) return ' ';
  return cells_[Index(row, column)].character;
}

uint8_t ScreenBuffer::AttrAt(int row, int column) const {
  if (row < 1 || row > kRows || column < 1 || column > kColumns) return 0x07;
  return cells_[Index(row, column)].attribute;
}

std::string ScreenBuffer::RowText(int row) const {
  std::string text;
  for (int column = 1; column <= kColumns; ++column) text += static_cast<char>(CharAt(row, column));
  return text;
}

}  // namespace zul
