#ifndef ZUL_PLATFORM_HEADLESS_CONSOLE_POSIX_H_
#define ZUL_PLATFORM_HEADLESS_CONSOLE_POSIX_H_

#include <memory>
#include <string>

#include "console/terminal_charset.h"
#include "platform/clock.h"
#include "platform/system_console.h"
#include "platform/terminal_input_posix.h"
#include "platform/terminal_modes_posix.h"

namespace zul {

// The console without a terminal: the screen model alone, shown nowhere. Keys are read and decoded
// from `input_fd` when it is a pipe, socket or file; when that input ends, or there is none (a
// terminal, /dev/null), every read gives Esc. Messages are written to `message_fd`, one line each,
// in the terminal character set. No mouse.
//
// With KeySource::kUserTerminal, `input_fd` is a terminal that cannot place the cursor: keys are
// read from it one at a time without echo, and nothing but the message lines is written to it.
class HeadlessConsole : public SystemConsole {
 public:
  enum class KeySource { kStream, kUserTerminal };

  // `clock` must outlive the console.
  HeadlessConsole(Clock& clock, TerminalCharset charset, int input_fd, int message_fd,
                  KeySource keys = KeySource::kStream);

  std::string ReadKey() override { return input_.ReadKey(false); }
  bool WaitForInput(int timeout_millis) override;
  ModifierState Modifiers() const override { return input_.modifiers(); }
  bool CanDraw() const override { return false; }
  bool MousePresent() const override { return false; }
  void SetMouseReporting(bool) override {}
  int MouseRow() const override { return 0; }
  int MouseColumn() const override { return 0; }
  void Alert() override {}
  void ReportMessage(std::string_view text) override;
  bool KeysAnswerMessages() override;
  // The terminal of kUserTerminal goes back to its own settings while another program runs.
  void Suspend() override {
    if (modes_) modes_->Release();
  }
  void Resume() override {
    if (modes_) modes_->Retake();
  }
  bool InputEnded() const override { return input_.ended(); }
  // Only the terminal of KeySource::kUserTerminal can hang up.
  bool HungUp() override;

 private:
  static int UsableInput(int fd);
  // Takes the terminal for keys; null when `fd` is not one.
  static std::unique_ptr<TerminalModes> TakeKeys(int fd, int message_fd);

  const TerminalCharset charset_;
  std::unique_ptr<TerminalModes> modes_;
  TerminalInput input_;
  int message_fd_;
};

}  // namespace zul

#endif  // ZUL_PLATFORM_HEADLESS_CONSOLE_POSIX_H_
