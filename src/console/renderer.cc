#include "console/renderer.h"

#include <algorithm>

namespace zul {
namespace {

// PC colour order (blue first) to ANSI order (red first).
constexpr std::array<int, 8> kAnsiColour = {0, 4, 2, 6, 1, 5, 3, 7};

void AppendCursorMove(std::string& out, int row, int column) {
  out += "\x1b[";
  out += std::to_string(row);
  out += ';';
  out += std::to_string(column);
  out += 'H';
}

void AppendColour(std::string& out, uint8_t attribute, bool first) {
  const int foreground = attribute & 0x0F;
  const int background = attribute >> 4;
  out += first ? "\x1b[0;" : "\x1b[";
  out += std::to_string((foreground < 8 ? 30 : 90) + kAnsiColour[foreground & 7]);
  out += ';';
  out += std::to_string((background < 8 ? 40 : 100) + kAnsiColour[background & 7]);
  out += 'm';
}

}  // namespace

std::string RenderFrame(const ScreenFrame* previous, const ScreenFrame& next, TerminalSize size,
                        const std::array<std::string, 256>& glyphs) {
  const int rows = std::clamp(size.rows, 1, ScreenFrame::kRows);
  const int columns = std::clamp(size.columns, 1, ScreenFrame::kColumns);
  std::string out;
  const bool was_visible = previous == nullptr ? !next.cursor_visible : previous->cursor_visible;
  if (was_visible && !next.cursor_visible) out += "\x1b[?25l";

  // Where the terminal's cursor is; 0 when not known.
  int row = 0;
  int column = 0;
  if (previous != nullptr) {
    row = std::min(previous->cursor_row, rows);
    column = std::min(previous->cursor_column, columns);
  }
  int pen = -1;
  for (int r = 1; r <= rows; ++r) {
    for (int c = 1; c <= columns; ++c) {
      const size_t i = static_cast<size_t>((r - 1) * ScreenFrame::kColumns + (c - 1));
      if (!next.drawn[i]) continue;
      if (previous != nullptr && previous->drawn[i] && previous->cells[i] == next.cells[i]) {
        continue;
      }
      if (row != r || column != c) AppendCursorMove(out, r, c);
      const Cell& cell = next.cells[i];
      if (cell.attribute != pen) {
        AppendColour(out, cell.attribute, pen < 0);
        pen = cell.attribute;
      }
      out += glyphs[cell.character];
      row = r;
      // After the last column the terminal's wrap rules make the position uncertain.
      column = c < columns ? c + 1 : 0;
    }
  }
  if (pen >= 0) out += "\x1b[0m";

  const int target_row = std::clamp(next.cursor_row, 1, rows);
  const int target_column = std::clamp(next.cursor_column, 1, columns);
  if (row != target_row || column != target_column) {
    AppendCursorMove(out, target_row, target_column);
  }
  if (!was_visible && next.cursor_visible) out += "\x1b[?25h";
  return out;
}

}  // namespace zul
