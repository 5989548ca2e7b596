/*
 * Builds a console that has no screen. The constructor either takes the user's terminal for keys
 * or keeps input_fd only when it is a pipe, regular file or socket, and then hands the result to
 * TerminalInput. Each message is passed through ShowCp850 with the console's charset and written
 * as one line to message_fd.
 */
#include "platform/headless_console_posix.h"

#include <sys/stat.h>
#include <unistd.h>

#include "platform/io_posix.h"

namespace zul {

// Members are initialised in declaration order, so modes_ is already set when input_ is built and
// decides whether the raw descriptor or UsableInput's checked one is read.
HeadlessConsole::HeadlessConsole(Clock& clock, TerminalCharset charset, int input_fd,
                                 int message_fd, KeySource keys)
    : charset_(std::move(charset)),
      modes_(keys == KeySource::kUserTerminal ? TakeKeys(input_fd, message_fd) : nullptr),
      input_(clock, charset_, modes_ ? input_fd : UsableInput(input_fd)),
      message_fd_(message_fd) {}

std::unique_ptr<TerminalModes> HeadlessConsole::TakeKeys(int fd, int message_fd) {
  auto modes = std::make_unique<TerminalModes>(fd, message_fd, TerminalModes::Use::kLines);
  if (!modes->taken()) return nullptr;
  return modes;
}

// Gives -1 for terminals, devices such as /dev/null, folders and bad descriptors, so TerminalInput
// has no input.
int HeadlessConsole::UsableInput(int fd) {
  struct stat status;
  if (fd < 0 || fstat(fd, &status) != 0) return -1;
  const bool usable =
      S_ISFIFO(status.st_mode) || S_ISREG(status.st_mode) || S_ISSOCK(status.st_mode);
  return usable ? fd : -1;
}

bool HeadlessConsole::KeysAnswerMessages() {
  if (modes_) return true;
  // An input whose end is already waiting answers nothing: the log then tells what happened.
  if (!input_.ended()) input_.Pump(0);
  // Keys that are already decoded still answer a message even after the input has ended.
  return !input_.ended() || input_.decoder().HasInput();
}

bool HeadlessConsole::HungUp() {
  if (!modes_) return false;
  // A zero-wait pump that reaches the end of input means the user's terminal has gone.
  if (!input_.ended()) input_.Pump(0);
  return input_.ended();
}

bool HeadlessConsole::WaitForInput(int timeout_millis) {
  return input_.WaitForInput(timeout_millis, [] {});
}

void HeadlessConsole::ReportMessage(std::string_view text) {
  const std::string line = ShowCp850(charset_, text) + "\n";
  size_t taken = 0;
  // A log nobody can take has nowhere to report that either.
  (void)WriteFully(message_fd_, line, &taken);
}

}  // namespace zul
