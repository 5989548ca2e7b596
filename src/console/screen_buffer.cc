#include "console/screen_buffer.h"

#include <algorithm>

namespace zul {

void ScreenBuffer::SetColour(int foreground, int background) {
  int fg = colour_ & 0x0F;
  int bg = colour_ >> 4;
  if (foreground >= 0 && foreground <= 15) fg = foreground;
  if (background >= 0 && background <= 15) bg = background;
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

void ScreenBuffer::QueueKeys(std::string_view bytes) {
  for (char c : bytes) {
    ScriptedInput input;
    input.key = std::string(1, c);
    QueueInput(std::move(input));
  }
}

std::string ScreenBuffer::ReadKey() {
  if (inputs_.empty()) return esc_when_exhausted_ ? std::string("\x1b") : std::string();
  ScriptedInput input = std::move(inputs_.front());
  inputs_.pop_front();
  modifiers_ = input.modifiers;
  if (input.mouse_row > 0) {
    mouse_row_ = input.mouse_row;
    mouse_column_ = input.mouse_column;
  }
  return input.key;
}

bool ScreenBuffer::WaitForInput(int /*timeout_millis*/) {
  return !inputs_.empty() || esc_when_exhausted_;
}

}  // namespace zul
