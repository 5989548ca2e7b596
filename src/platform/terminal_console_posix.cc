#include "platform/terminal_console_posix.h"

#include <algorithm>

#include "platform/io_posix.h"

namespace zul {

std::unique_ptr<TerminalConsole> TerminalConsole::Open(Clock& clock, TerminalCharset charset,
                                                       int input_fd, int output_fd,
                                                       int message_fd) {
  std::unique_ptr<TerminalConsole> console(
      new TerminalConsole(clock, std::move(charset), input_fd, output_fd, message_fd));
  if (!console->modes_.taken()) return nullptr;
  console->Start();
  return console;
}

TerminalConsole::TerminalConsole(Clock& clock, TerminalCharset charset, int input_fd, int output_fd,
                                 int message_fd)
    : clock_(clock),
      charset_(std::move(charset)),
      modes_(input_fd, output_fd),
      input_(clock, charset_, input_fd),
      message_fd_(message_fd) {
  input_.SetWakeFd(modes_.WakeFd());
}

TerminalConsole::~TerminalConsole() {
  if (!modes_.taken()) return;
  AwaitReplies();
  if (late_cursor_row_ > 0 && screen().CursorRow() == 1 && screen().CursorColumn() == 1) {
    model().MoveCursor(late_cursor_row_, late_cursor_column_);
    dirty_ = true;
  }
  Draw();
}

void TerminalConsole::Start() {
  // Keys typed meanwhile stay queued in the decoder; the replies are not keys. They are not
  // waited for: a terminal that never answers must not hold up the program.
  input_.decoder().ExpectCursorReport();
  Write(TerminalModes::Queries());
  queries_millis_ = clock_.NowMillis();
  // Where the terminal's cursor is, and so what it shows, is not known until the report comes.
  shown_known_ = false;
  modes_.Size(&size_.rows, &size_.columns);
  last_frame_millis_ = clock_.NowMillis();
  TakeReplies();
}

void TerminalConsole::AwaitReplies() {
  // A program in the background would be stopped by reading the terminal.
  if (gone_ || !modes_.Drawable()) return;
  const int64_t deadline =
      std::min(queries_millis_ + kRepliesGiveUpMillis, clock_.NowMillis() + kRepliesAtEndMillis);
  // Every terminal answers the device attributes query, and in order: the last answer.
  input_.AwaitReplies([this] { return input_.decoder().replies().device_attributes; }, deadline);
  TakeReplies();
}

void TerminalConsole::TakeReplies() {
  const TerminalReplies& replies = input_.decoder().replies();
  if (replies.keyboard_flags && !keyboard_protocol_) {
    keyboard_protocol_ = true;
    modes_.SetKeyboardProtocol(true);
    input_.decoder().SetReleasesReported(true);
  }
  if (replies.cursor_row > 0 && !cursor_reported_) {
    cursor_reported_ = true;
    const int row = std::clamp(replies.cursor_row, 1, ScreenBuffer::kRows);
    const int column = std::clamp(replies.cursor_column, 1, ScreenBuffer::kColumns);
    if (!cursor_used_) {
      model().MoveCursor(row, column);
    } else {
      // Too late for the model: the program has placed or saved the cursor from the top left.
      // Where it ends there, it is left where the terminal had it.
      late_cursor_row_ = row;
      late_cursor_column_ = column;
    }
  }
}

void TerminalConsole::CursorMoved() {
  cursor_used_ = true;
  dirty_ = true;
}

void TerminalConsole::WillWrite(size_t cells) {
  cursor_used_ = true;
  const ScreenBuffer& model = screen();
  const size_t all = ScreenFrame::kCells;
  // The model scrolls when text follows a write that filled the last cell: its cells move.
  const size_t start = model.scroll_pending()
                           ? all
                           : static_cast<size_t>((model.CursorRow() - 1) * ScreenBuffer::kColumns +
                                                 model.CursorColumn() - 1);
  const size_t end = start + cells;
  if (end > all) {
    // The screen scrolls: every cell moves, so the whole screen becomes the program's.
    drawn_.fill(true);
  } else {
    std::fill(drawn_.begin() + static_cast<std::ptrdiff_t>(start),
              drawn_.begin() + static_cast<std::ptrdiff_t>(end), true);
  }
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
  if (!modes_.Drawable()) {
    // In the background: nothing is drawn, and what the terminal shows is unknown afterwards.
    shown_known_ = false;
    return;
  }
  const ScreenBuffer& model = screen();
  ScreenFrame next;
  for (int row = 1; row <= ScreenBuffer::kRows; ++row) {
    for (int column = 1; column <= ScreenBuffer::kColumns; ++column) {
      next.cells[static_cast<size_t>((row - 1) * ScreenBuffer::kColumns + column - 1)] =
          model.CellAt(row, column);
    }
  }
  next.drawn = drawn_;
  next.cursor_row = model.CursorRow();
  next.cursor_column = model.CursorColumn();
  next.cursor_visible = model.cursor_visible();
  std::vector<WindowArea> areas;
  for (const ShownWindow& window : windows_) areas.push_back(window.area);
  const ViewOffsets offsets = PlaceView(areas, size_);
  next.row_offset = offsets.rows;
  next.column_offset = offsets.columns;
  switch (modes_.WriteDrawn(
      RenderFrame(shown_known_ ? &shown_ : nullptr, next, size_, charset_.glyphs))) {
    case TerminalModes::Drawn::kWritten:
      break;
    case TerminalModes::Drawn::kNotDrawable:
      // Stopped and sent to the background since the look above.
      shown_known_ = false;
      return;
    case TerminalModes::Drawn::kGone:
      gone_ = true;
      return;
  }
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
  std::string key = input_.ReadKey(mouse_reporting_);
  TakeReplies();
  return key;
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
    const bool ready = input_.WaitForInput(slice, [this] { Draw(); });
    TakeReplies();
    if (ready) return true;
    Draw();
  }
}

void TerminalConsole::SetMouseReporting(bool on) {
  mouse_reporting_ = on;
  modes_.SetMouseReporting(on);
}

void TerminalConsole::Alert() {
  if (!gone_ && modes_.WriteDrawn("\a") == TerminalModes::Drawn::kGone) gone_ = true;
}

void TerminalConsole::WindowShown(int top, int left, int bottom, int right) {
  ShownWindow window{{top, left, bottom, right}, {}};
  for (int row = top; row <= bottom; ++row) {
    for (int column = left; column <= right; ++column) {
      window.drawn_under.push_back(
          drawn_[static_cast<size_t>((row - 1) * ScreenBuffer::kColumns + column - 1)]);
    }
  }
  windows_.push_back(std::move(window));
  dirty_ = true;
}

void TerminalConsole::WindowRemoved() {
  if (windows_.empty()) return;
  const ShownWindow& window = windows_.back();
  size_t next = 0;
  for (int row = window.area.top; row <= window.area.bottom; ++row) {
    for (int column = window.area.left; column <= window.area.right; ++column) {
      drawn_[static_cast<size_t>((row - 1) * ScreenBuffer::kColumns + column - 1)] =
          window.drawn_under[next++];
    }
  }
  windows_.pop_back();
  dirty_ = true;
}

int TerminalConsole::VisibleColumns() const {
  return std::clamp(size_.columns, 1, ScreenBuffer::kColumns);
}

void TerminalConsole::Suspend() {
  Draw();
  AwaitReplies();
  suspended_ = true;
  modes_.Release();
}

void TerminalConsole::Resume() {
  modes_.Retake();
  suspended_ = false;
  shown_known_ = false;
}

bool TerminalConsole::HungUp() {
  // Asked at the end too, after the last frame: reading to find out would take the keys the
  // user typed for the calling program.
  return input_.ended() || gone_ || input_.HangUpPending();
}

void TerminalConsole::ReportMessage(std::string_view text) {
  if (message_fd_ < 0 || !HungUp()) return;
  const std::string line = ShowCp850(charset_, text) + "\n";
  size_t taken = 0;
  // Standard error may have been the terminal that is gone: then nobody can be told.
  (void)WriteFully(message_fd_, line, &taken);
}

void TerminalConsole::Write(std::string_view bytes) {
  if (gone_ || bytes.empty()) return;
  if (!modes_.Write(bytes)) gone_ = true;
}

}  // namespace zul
