/*
 * Builds the ANSI escape output that changes a terminal from the previous frame to the next.
 * RenderFrame walks the visible cells row by row and writes only those that differ; it tracks
 * where the terminal cursor is to skip needless moves and the current colours to skip repeated
 * colour codes. With no previous frame every drawn cell is written. Frame offsets let a terminal
 * smaller than the screen show a part of it.
 */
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

// Colours 8..15 use the bright bases 90 and 100; e.g. attribute 0x1E gives 93 on 44. With `first`
// set, a 0 resets the terminal's attributes first.
void AppendColour(std::string& out, uint8_t attribute, bool first) {
  const int foreground = attribute & 0x0F;
  const int background = attribute >> 4;
  out += first ? "\x1b[0;" : "\x1b[";
  out += std::to_string((foreground < 8 ? 30 : 90) + kAnsiColour[foreground & 7]);
  out += ';';
  out += std::to_string((background < 8 ? 40 : 100) + kAnsiColour[background & 7]);
  out += 'm';
}

// The cell `frame` shows at terminal row `r`, column `c`; null when none was drawn there.
const Cell* ShownAt(const ScreenFrame* frame, int r, int c) {
  if (frame == nullptr) return nullptr;
  const int row = r + frame->row_offset;
  const int column = c + frame->column_offset;
  if (row < 1 || row > ScreenFrame::kRows || column < 1 || column > ScreenFrame::kColumns) {
    return nullptr;
  }
  const size_t i = static_cast<size_t>((row - 1) * ScreenFrame::kColumns + (column - 1));
  return frame->drawn[i] ? &frame->cells[i] : nullptr;
}

}  // namespace

std::string RenderFrame(const ScreenFrame* previous, const ScreenFrame& next, TerminalSize size,
                        const std::array<std::string, 256>& glyphs) {
  // The clamp keeps at least one row and column and never reaches past the frame after its offset.
  const int rows = std::clamp(size.rows, 1, ScreenFrame::kRows - next.row_offset);
  const int columns = std::clamp(size.columns, 1, ScreenFrame::kColumns - next.column_offset);
  std::string out;
  // Without a previous frame this is the opposite of the next state, so exactly one of the hide
  // and show codes is sent.
  const bool was_visible = previous == nullptr ? !next.cursor_visible : previous->cursor_visible;
  if (was_visible && !next.cursor_visible) out += "\x1b[?25l";

  // Where the terminal's cursor is; 0 when not known.
  int row = 0;
  int column = 0;
  if (previous != nullptr) {
    // The cursor where the previous frame left it, in terminal coordinates.
    row = std::clamp(previous->cursor_row - previous->row_offset, 1, rows);
    column = std::clamp(previous->cursor_column - previous->column_offset, 1, columns);
  }
  // 256 marks the terminal's default colours and -1 unknown colours; attributes are 0..255, so
  // neither can match a cell's attribute.
  constexpr int kDefaultColours = 256;
  int pen = -1;
  for (int r = 1; r <= rows; ++r) {
    for (int c = 1; c <= columns; ++c) {
      const Cell* was = ShownAt(previous, r, c);
      const Cell* is = ShownAt(&next, r, c);
      // Skipped when undrawn in both frames or drawn with the same cell in both.
      if (is == nullptr ? was == nullptr : was != nullptr && *was == *is) continue;
      if (row != r || column != c) AppendCursorMove(out, r, c);
      // A cell drawn before but not now becomes a blank in the terminal's default colours.
      if (is == nullptr) {
        if (pen != kDefaultColours) out += "\x1b[0m";
        pen = kDefaultColours;
        out += ' ';
      } else {
        if (is->attribute != pen) {
          AppendColour(out, is->attribute, pen < 0 || pen == kDefaultColours);
          pen = is->attribute;
        }
        out += glyphs[is->character];
      }
      row = r;
      // After the last column the terminal's wrap rules make the position uncertain.
      column = c < columns ? c + 1 : 0;
    }
  }
  // Leaves the terminal in its default colours after any coloured output.
  if (pen >= 0 && pen != kDefaultColours) out += "\x1b[0m";

  const int target_row = std::clamp(next.cursor_row - next.row_offset, 1, rows);
  const int target_column = std::clamp(next.cursor_column - next.column_offset, 1, columns);
  // The cursor is finally placed where the next frame has it, clamped to the visible area.
  if (row != target_row || column != target_column) {
    AppendCursorMove(out, target_row, target_column);
  }
  if (!was_visible && next.cursor_visible) out += "\x1b[?25h";
  return out;
}

}  // namespace zul
