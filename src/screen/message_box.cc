/*
 * Formats a message and an optional detail into lines no wider than the terminal allows. It then
 * pushes a framed window sized and centred for those lines and writes them inside.
 */
#include "screen/message_box.h"

#include <algorithm>
#include <string>
#include <vector>

#include "screen/colour_scheme.h"
#include "screen/paragraph.h"
#include "screen/window_stack.h"
#include "util/ascii_text.h"

namespace zul {
namespace {

constexpr int kLineWidth = 76;
constexpr int kNarrowestLine = 16;

// Formats `text` into `formatted` in lines of `width` and appends them to `lines`.
void AddLines(std::string_view text, int width, std::string& formatted,
              std::vector<std::string_view>& lines) {
  const auto line_length = static_cast<size_t>(width);
  formatted = text;
  FormatParagraph(formatted, 0, width, "i");
  // Left alignment pads every line to width, so each whole chunk of width is one line.
  for (size_t at = 0; at + line_length <= formatted.size(); at += line_length) {
    lines.push_back(WithoutTrailingBlanks(std::string_view(formatted).substr(at, line_length)));
  }
}

}  // namespace

void ShowMessageBox(const ScreenContext& screen, int row, std::string_view message,
                    std::string_view detail) {
  ApplyAttrCode(screen, "+rh");
  Console& console = screen.console;
  // On a narrow terminal the lines are made shorter, so that the message is read whole.
  const int width = std::clamp(console.VisibleColumns() - 4, kNarrowestLine, kLineWidth);
  std::string formatted;
  std::string formatted_detail;
  std::vector<std::string_view> lines;
  AddLines(message, width, formatted, lines);
  if (!detail.empty()) AddLines(detail, width, formatted_detail, lines);
  const int n = static_cast<int>(lines.size());

  // With row 12 and 3 lines, the window spans rows 8 to 12, with a frame row above and below the
  // text.
  int top = row - (n + 1) / 2 - 2;
  if (top < 1) top = 1;
  int bottom = top + n + 1;
  if (bottom > console.Rows()) {
    bottom = console.Rows();
    top = bottom - n - 1;
    // The lines do not fit even from row 1, so the saved colour comes back and no window is
    // pushed.
    if (top < 1) {
      ApplyAttrCode(screen, "-");
      return;
    }
  }

  int longest = 0;
  for (std::string_view line : lines) {
    if (static_cast<int>(line.size()) > longest) longest = static_cast<int>(line.size());
  }
  // Centred near column 41: a longest line of 20 gives columns 29 to 52, with the text at 31 to
  // 50.
  const int left = 41 - (longest + 1) / 2 - 2;
  const int right = 42 + longest / 2;

  PushWindow(screen, top, left, bottom, right);
  DrawFrame(screen, 1);
  for (int i = 1; i <= n; ++i) {
    MoveCursorInWindow(screen, i, 2);
    console.WriteText(lines[static_cast<size_t>(i - 1)]);
  }
  ApplyAttrCode(screen, "-");
}

}  // namespace zul
