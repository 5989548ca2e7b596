#ifndef ZUL_PLATFORM_TERMINAL_MODES_POSIX_H_
#define ZUL_PLATFORM_TERMINAL_MODES_POSIX_H_

#include <string_view>

namespace zul {

// Takes a terminal for a full-screen program and gives it back exactly as found. While taken:
// keys come one at a time without echo, line editing, flow control or signals (Ctrl+C arrives
// as byte 3); SIGHUP, SIGINT and SIGPIPE do not end the program; SIGTERM and fatal signals give
// the terminal back before the program ends; SIGTSTP gives it back and stops, SIGCONT takes it
// again and asks for a repaint. Only one object may exist at a time.
class TerminalModes {
 public:
  // kFullScreen: as above. kLines, for a terminal that cannot place the cursor: only keys change
  // (no echo, no line editing, no signals from keys); output stays as the terminal had it and no
  // mode string is ever written.
  enum class Use { kFullScreen, kLines };

  // Takes the terminal that `input_fd` reads; mode strings go to `output_fd`. taken() is false
  // when `input_fd` is not a terminal or its keys cannot be had one by one; then nothing was
  // changed.
  TerminalModes(int input_fd, int output_fd, Use use = Use::kFullScreen);
  // Gives the terminal back: modes switched on are switched off in reverse order, the saved
  // terminal settings and signal handling are restored.
  ~TerminalModes();
  TerminalModes(const TerminalModes&) = delete;
  TerminalModes& operator=(const TerminalModes&) = delete;

  bool taken() const { return taken_; }
  // Readable whenever a resize or a resume may need a repaint, so that a wait can watch it with
  // the input and never sleep through a signal that came just before it; -1 when not taken.
  int WakeFd() const;

  // Gives the terminal back while another program uses it, and takes it again.
  void Release();
  void Retake();

  // The progressive keyboard protocol with key releases, every key as an escape code and the
  // text of each key.
  void SetKeyboardProtocol(bool on);
  // Mouse moves and button releases reported in SGR form.
  void SetMouseReporting(bool on);

  // Whether the program may draw now: the terminal is in its modes and the program is in the
  // terminal's foreground process group (one continued in the background draws nothing).
  bool Drawable() const;
  // Writes all of `bytes`; false when the terminal is gone.
  [[nodiscard]] bool Write(std::string_view bytes);
  // Writes all of `bytes` if the program may draw now (Drawable). A stop signal that comes
  // meanwhile waits until the last byte is written: what goes out after the terminal was given
  // back would land on a terminal that belongs to someone else.
  enum class Drawn { kWritten, kNotDrawable, kGone };
  [[nodiscard]] Drawn WriteDrawn(std::string_view bytes);
  // The query for the start-up replies (keyboard protocol flags, cursor position, device
  // attributes, the last answered by every terminal).
  static std::string_view Queries();

  // Whether the terminal was resized, or taken again after a stop, since the last call.
  bool TakeResized();
  bool TakeResumed();
  // Rows and columns of the terminal; false when unknown.
  bool Size(int* rows, int* columns) const;

 private:
  bool taken_ = false;
  int output_fd_;
};

}  // namespace zul

#endif  // ZUL_PLATFORM_TERMINAL_MODES_POSIX_H_
