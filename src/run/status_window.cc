/*
 * Draws the page and line counters of a print run in a small framed window. Show pushes the
 * window; ShowCounters stores the latest counters and draws them at most once per frame interval,
 * checking the clock only on every 32nd call. ShowNow, ShowText and Flush draw at once. Write is
 * the only path that draws counters, and it skips counters equal to those last drawn.
 */
#include "run/status_window.h"

#include "screen/colour_scheme.h"
#include "screen/window_stack.h"

namespace zul {
namespace {

constexpr int64_t kFrameMillis = 33;

// Right-aligned in `width` positions, in full when it has more digits.
void AppendNumber(std::string* text, int value, size_t width) {
  char digits[12];
  size_t n = 0;
  // Negating in unsigned arithmetic keeps the lowest int correct; for -7 in width 3 the digits
  // collect as '7' then '-', so one blank leads: " -7".
  unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
  do {
    digits[n++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude > 0);
  if (value < 0) digits[n++] = '-';
  if (n < width) text->append(width - n, ' ');
  while (n > 0) text->push_back(digits[--n]);
}

}  // namespace

std::string FormatCounters(int32_t page, int32_t line) {
  std::string text;
  AppendNumber(&text, page, 5);
  text += " / ";
  AppendNumber(&text, line, 3);
  return text;
}

void StatusWindow::Show() {
  // Rows 23 to 25 and columns 34 to 48: the heading stands on the top frame row, and the
  // 11-character counters go on row 24 from column 36.
  PushWindow(screen_, 23, 34, 25, 48);
  ApplyAttrCode(screen_, "+rn");
  DrawFrame(screen_, 1);
  MoveCursorInWindow(screen_, 0, 2);
  screen_.console.WriteText("  PAG / LIN");
  ApplyAttrCode(screen_, "-");
  screen_.console.Refresh();
}

void StatusWindow::ShowCounters(const PageState& page) {
  page_ = page.page;
  line_ = page.line;
  pending_ = true;
  // Reading the clock costs more than a short printed line; every 32nd line is often enough.
  if (written_ && ++calls_since_clock_ < 32) return;
  calls_since_clock_ = 0;
  int64_t now = clock_.NowMillis();
  if (!written_ || now - last_write_ >= kFrameMillis) {
    last_write_ = now;
    Write();
  }
}

void StatusWindow::ShowNow(const PageState& page) {
  page_ = page.page;
  line_ = page.line;
  Write();
}

void StatusWindow::ShowText(std::string_view text) {
  std::string shown(text.substr(0, 11));
  shown.resize(11, ' ');
  MoveCursorInWindow(screen_, 1, 2);
  screen_.console.WriteText(shown);
  screen_.console.Refresh();
  // Whatever counters come next are drawn over it.
  written_ = false;
}

void StatusWindow::Flush() {
  if (pending_) Write();
}

void StatusWindow::Write() {
  pending_ = false;
  // ShowText clears written_, so even unchanged counters are drawn over its text.
  if (written_ && page_ == written_page_ && line_ == written_line_) return;
  written_ = true;
  written_page_ = page_;
  written_line_ = line_;
  MoveCursorInWindow(screen_, 1, 2);
  screen_.console.WriteText(FormatCounters(page_, line_));
  screen_.console.Refresh();
}

void StatusWindow::Remove() {
  Flush();
  PopWindow(screen_);
  screen_.console.Refresh();
}

}  // namespace zul
