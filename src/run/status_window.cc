#include "run/status_window.h"

#include <cstdio>

#include "screen/colour_scheme.h"
#include "screen/window_stack.h"

namespace zul {

std::string FormatCounters(int16_t page, int16_t line) {
  char text[32];
  int n = std::snprintf(text, sizeof text, "%5d / %3d", page, line);
  return std::string(text, static_cast<size_t>(n));
}

StatusWindow::StatusWindow(Session& session) : session_(session) {
  PushWindow(session_, 23, 34, 25, 48);
  ApplyAttrCode(session_, "+rn");
  DrawFrame(session_, 1);
  MoveCursorInWindow(session_, 0, 2);
  session_.platform.console.WriteText("  PAG / LIN");
  ApplyAttrCode(session_, "-");
  session_.platform.console.Refresh();
}

void StatusWindow::ShowCounters(const PageState& page) {
  // Rewriting identical counters after every one of millions of lines would change nothing.
  if (shown_ && page.page == page_ && page.line == line_) return;
  shown_ = true;
  page_ = page.page;
  line_ = page.line;
  MoveCursorInWindow(session_, 1, 2);
  session_.platform.console.WriteText(FormatCounters(page_, line_));
  session_.platform.console.Refresh();
}

void StatusWindow::Remove() {
  PopWindow(session_);
  session_.platform.console.Refresh();
}

}  // namespace zul
