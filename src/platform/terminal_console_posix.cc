#include "platform/terminal_console_posix.h"

#include <algorithm>

namespace zul {

std::unique_ptr<TerminalConsole> TerminalConsole::Open(Clock& clock, TerminalCharset charset,
                                                       int input_fd, int output_fd) {
  std::unique_ptr<TerminalConsole> console(
      new TerminalConsole(clock, std::move(charset), input_fd, output_fd));
  if (!console->modes_.taken()) return nullptr;
  console->Start();
  return console;
}

TerminalConsole::TerminalConsole(Clock& clock, TerminalCharset charset, int input_fd, int output_fd)
    : clock_(clock),
      charset_(std::move(charset)),
      modes_(input_fd, output_fd),
      input_(clock, charset_, input_fd) {
  input_.SetWakeFd(modes_.WakeFd());
}

TerminalConsole::~TerminalConsole() {
  if (modes_.taken()) Draw();
}

void TerminalConsole::Start() {
  // Keys typed meanwhile stay queued in the decoder; the replies are not keys.
  input_.decoder().ExpectCursorReport();
  Write(TerminalModes::Queries());
  const int64_t deadline = clock_.NowMillis() + kReplyTimeoutMillis;
  while (!input_.decoder().replies().device_attributes && !input_.ended()) {
    const int64_t left = deadline - clock_.NowMillis();
    if (left <= 0) break;
    input_.Pump(static_cast<int>(left));
  }
  const TerminalReplies& replies = input_.decoder().replies();
  if (replies.cursor_row > 0) {
    model_.MoveCursor(std::clamp(replies.cursor_row, 1, ScreenBuffer::kRows),
                      std::clamp(replies.cursor_column, 1, ScreenBuffer::kColumns));
  }
  shown_.cursor_row = model_.CursorRow();
  shown_.cursor_column = model_.CursorColumn();
  if (replies.keyboard_flags) {
    keyboard_protocol_ = true;
    modes_.SetKeyboardProtocol(true);
    input_.decoder().SetReleasesReported(true);
  }
  modes_.Size(&size_.rows, &size_.columns);
  last_frame_millis_ = clock_.NowMillis();
}

void TerminalConsole::MoveCursor(int row, int column) {
  model_.MoveCursor(row, column);
  scroll_pending_ = false;
  dirty_ = true;
}

void TerminalConsole::MarkWritten(size_t count) {
  if (count == 0) return;
  const size_t cells = ScreenFrame::kCells;
  const size_t start = scroll_pending_
                           ? cells
                           : static_cast<size_t>((model_.CursorRow() - 1) * ScreenBuffer::kColumns +
                                                 model_.CursorColumn() - 1);
  const size_t end = start + count;
  if (end > cells) {
    // The screen scrolls: every cell moves, so the whole screen becomes the program's.
    drawn_.fill(true);
    scroll_pending_ = (end - cells) % ScreenBuffer::kColumns == 0;
  } else {
    std::fill(drawn_.begin() + static_cast<std::ptrdiff_t>(start),
              drawn_.begin() + static_cast<std::ptrdiff_t>(end), true);
    scroll_pending_ = end == cells;
  }
  dirty_ = true;
}

void TerminalConsole::WriteText(std::string_view text) {
  MarkWritten(text.size());
  model_.WriteText(text);
}

void TerminalConsole::WriteBlanks(int count) {
  if (count <= 0) return;
  MarkWritten(static_cast<size_t>(count));
  model_.WriteBlanks(count);
}

void TerminalConsole::ShowCursor(bool on) {
  model_.ShowCursor(on);
  dirty_ = true;
}

void TerminalConsole::Draw() {
  if (modes_.TakeResized()) {
    size_ = TerminalSize{};
    modes_.Size(&size_.rows, &size_.columns);
    shown_known_ = false;
  }
  if (modes_.TakeResumed()) shown_known_ = false;
  if (gone_ || suspended_ || (!dirty_ && shown_known_)) return;
  ScreenFrame next;
  for (int row = 1; row <= ScreenBuffer::kRows; ++row) {
    for (int column = 1; column <= ScreenBuffer::kColumns; ++column) {
      next.cells[static_cast<size_t>((row - 1) * ScreenBuffer::kColumns + column - 1)] =
          model_.CellAt(row, column);
    }
  }
  next.drawn = drawn_;
  next.cursor_row = model_.CursorRow();
  next.cursor_column = model_.CursorColumn();
  next.cursor_visible = model_.cursor_visible();
  Write(RenderFrame(shown_known_ ? &shown_ : nullptr, next, size_, charset_.glyphs));
  shown_ = next;
  shown_known_ = true;
  dirty_ = false;
  last_frame_millis_ = clock_.NowMillis();
}

void TerminalConsole::Refresh() {
  if (clock_.NowMillis() - last_frame_millis_ >= 1000 / kFramesPerSecond) Draw();
}

std::string TerminalConsole::ReadKey() {
  // Polling loops read keys without waiting: they get frames at the frame rate.
  Refresh();
  return input_.ReadKey(mouse_reporting_);
}

bool TerminalConsole::WaitForInput(int timeout_millis) {
  Draw();
  // A resize or a resume shows through the wake pipe at once; looking again every tenth of a
  // second as well bounds how long its repaint can wait if a signal ever slips past the wait.
  constexpr int kLookAgainMillis = 100;
  const int64_t start = clock_.NowMillis();
  for (;;) {
    int slice = kLookAgainMillis;
    if (timeout_millis >= 0) {
      const int64_t left = start + timeout_millis - clock_.NowMillis();
      if (left <= 0) return false;
      slice = static_cast<int>(std::min<int64_t>(slice, left));
    }
    if (input_.WaitForInput(slice, [this] { Draw(); })) return true;
    Draw();
  }
}

void TerminalConsole::SetMouseReporting(bool on) {
  mouse_reporting_ = on;
  modes_.SetMouseReporting(on);
}

void TerminalConsole::Alert() { Write("\a"); }

void TerminalConsole::Suspend() {
  Draw();
  suspended_ = true;
  modes_.Release();
}

void TerminalConsole::Resume() {
  modes_.Retake();
  suspended_ = false;
  shown_known_ = false;
}

void TerminalConsole::Write(std::string_view bytes) {
  if (gone_ || bytes.empty()) return;
  if (!modes_.Write(bytes)) gone_ = true;
}

}  // namespace zul
