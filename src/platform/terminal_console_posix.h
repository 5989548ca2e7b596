#ifndef ZUL_PLATFORM_TERMINAL_CONSOLE_POSIX_H_
#define ZUL_PLATFORM_TERMINAL_CONSOLE_POSIX_H_

#include <memory>
#include <string>
#include <vector>

#include "console/renderer.h"
#include "console/screen_buffer.h"
#include "console/terminal_charset.h"
#include "console/view_placement.h"
#include "platform/clock.h"
#include "platform/system_console.h"
#include "platform/terminal_input_posix.h"
#include "platform/terminal_modes_posix.h"

namespace zul {

// The console on a real terminal: the 25 x 80 model drawn at the terminal's top left, keys read
// from it. The terminal is not cleared: only cells the program writes are drawn, and the model's
// cursor starts where the terminal's cursor is. A frame (the changed cells, one write) is drawn
// before every wait for input and otherwise at most kFramesPerSecond times a second, and never
// while the program is in the background. On a terminal smaller than the model the view moves
// so that the windows are in it (PlaceView). Start-up never waits for the terminal's replies:
// they are taken as they come. At the end the terminal's cursor is left at the model's cursor,
// the replies still on their way are read (waiting at most kRepliesAtEndMillis, and not at all
// once kRepliesGiveUpMillis have passed since the queries) and the terminal is given back as
// found.
class TerminalConsole : public SystemConsole {
 public:
  static constexpr int kFramesPerSecond = 30;
  static constexpr int64_t kRepliesAtEndMillis = 500;
  static constexpr int64_t kRepliesGiveUpMillis = 5000;

  // Takes the terminal that `input_fd` reads and `output_fd` writes; null when `input_fd` is
  // not a terminal. Once the terminal has hung up, log lines go to `message_fd` (none when < 0).
  // `clock` must outlive the console.
  static std::unique_ptr<TerminalConsole> Open(Clock& clock, TerminalCharset charset, int input_fd,
                                               int output_fd, int message_fd = -1);
  ~TerminalConsole() override;

  std::string ReadKey() override;
  bool InputEnded() const override { return input_.ended(); }
  bool WaitForInput(int timeout_millis) override;
  ModifierState Modifiers() const override { return input_.modifiers(); }
  bool MousePresent() const override { return true; }
  void SetMouseReporting(bool on) override;
  int MouseRow() const override { return input_.mouse_row(); }
  int MouseColumn() const override { return input_.mouse_column(); }
  void Alert() override;
  void Refresh() override;
  bool HungUp() override;
  // Nobody sees the screen's log lines, but once the terminal has hung up they go to the
  // message descriptor.
  void ReportMessage(std::string_view text) override;

  void Suspend() override;
  void Resume() override;

  void WindowShown(int top, int left, int bottom, int right) override;
  void WindowRemoved() override;
  int VisibleColumns() const override;

  // Whether the terminal answered the keyboard protocol query (and the protocol is on).
  bool keyboard_protocol() const { return keyboard_protocol_; }

 private:
  TerminalConsole(Clock& clock, TerminalCharset charset, int input_fd, int output_fd,
                  int message_fd);
  void Start();
  // Acts on the start-up replies that came in since the last call.
  void TakeReplies();
  // Before the terminal is given back: reads the start-up replies still on their way, which
  // whoever reads the terminal next would take for keys.
  void AwaitReplies();
  // Marks the cells a write of `cells` bytes at the cursor fills as the program's own.
  void WillWrite(size_t cells) override;
  void CursorMoved() override;
  void CursorShown() override { dirty_ = true; }
  void CursorRead() const override { cursor_used_ = true; }
  // Draws a frame now when anything changed or the terminal needs a repaint.
  void Draw();
  void Write(std::string_view bytes);

  struct ShownWindow {
    WindowArea area;
    std::vector<bool> drawn_under;  // drawn_ of its cells when it was put up, row by row
  };

  Clock& clock_;
  const TerminalCharset charset_;
  TerminalModes modes_;
  TerminalInput input_;
  std::array<bool, ScreenFrame::kCells> drawn_{};
  ScreenFrame shown_;        // what the terminal shows, as far as the program drew it
  bool shown_known_ = true;  // false: repaint everything
  bool dirty_ = false;
  int64_t last_frame_millis_ = 0;
  int64_t queries_millis_ = 0;  // when the start-up queries went out
  TerminalSize size_;
  bool gone_ = false;  // writes fail: the terminal has gone
  int message_fd_;
  bool suspended_ = false;
  bool mouse_reporting_ = false;
  bool keyboard_protocol_ = false;
  std::vector<ShownWindow> windows_;
  // The terminal's cursor report: whether it came, whether the program used the model's cursor
  // before it did, and where it put the cursor then.
  bool cursor_reported_ = false;
  mutable bool cursor_used_ = false;
  int late_cursor_row_ = 0;
  int late_cursor_column_ = 0;
};

}  // namespace zul

#endif  // ZUL_PLATFORM_TERMINAL_CONSOLE_POSIX_H_
