#ifndef ZUL_CONSOLE_RENDERER_H_
#define ZUL_CONSOLE_RENDERER_H_

#include <array>
#include <string>

#include "console/screen_buffer.h"

namespace zul {

// What the screen model shows, as the terminal should show it.
struct ScreenFrame {
  static constexpr int kRows = ScreenBuffer::kRows;
  static constexpr int kColumns = ScreenBuffer::kColumns;
  static constexpr int kCells = kRows * kColumns;

  std::array<Cell, kCells> cells{};
  // Cells this process has written. The others are never drawn: the terminal keeps what it
  // showed before the program started.
  std::array<bool, kCells> drawn{};
  int cursor_row = 1;
  int cursor_column = 1;
  bool cursor_visible = true;
  // The terminal shows the screen moved up and left by this many rows and columns (a terminal
  // smaller than the screen shows the part that matters): terminal row r shows screen row
  // r + row_offset.
  int row_offset = 0;
  int column_offset = 0;
};

struct TerminalSize {
  int rows = ScreenFrame::kRows;
  int columns = ScreenFrame::kColumns;
};

// The bytes that turn a terminal showing `previous`, its cursor where `previous` has it, into one
// showing `next`: only changed cells, 16-colour SGR sent only when the colour changes and reset
// at the end, the cursor left at `next`'s cursor. The frame sits at the top left, moved by its
// offsets, and is clipped to `size`. A cell that showed a drawn cell and shows an undrawn one now
// is blanked in the terminal's default colours. A null `previous` means the terminal's content
// is unknown: every drawn cell is sent, and nothing is blanked.
// `glyphs` holds the terminal bytes for each CP850 byte. Empty when nothing changed.
std::string RenderFrame(const ScreenFrame* previous, const ScreenFrame& next, TerminalSize size,
                        const std::array<std::string, 256>& glyphs);

}  // namespace zul

#endif  // ZUL_CONSOLE_RENDERER_H_
