#include "platform/console_factory_posix.h"

#include <unistd.h>

#include "platform/charset_posix.h"
#include "platform/headless_console_posix.h"
#include "platform/terminal_console_posix.h"
#include "platform/terminfo_posix.h"

namespace zul {

namespace {

// Whether the terminal on `fd` is this process's controlling terminal. Another one (after su -c
// or setsid) belongs to a session that can take it at any time: keys typed there may go to
// another program and its job control never reaches this one.
bool IsControllingTerminal(int fd) { return isatty(fd) && tcgetpgrp(fd) != -1; }

}  // namespace

std::unique_ptr<SystemConsole> MakeConsole(Clock& clock, const Environment& env) {
  TerminalCharset charset = BuildTerminalCharset(LocaleCodeset());
  if (IsControllingTerminal(STDIN_FILENO) && IsControllingTerminal(STDOUT_FILENO)) {
    // A terminal that cannot place the cursor gets lines, as without a terminal, but its user
    // answers with keys.
    if (!TerminalCanAddressCursor(env)) {
      return std::make_unique<HeadlessConsole>(clock, std::move(charset), STDIN_FILENO,
                                               STDERR_FILENO,
                                               HeadlessConsole::KeySource::kUserTerminal);
    }
    std::unique_ptr<TerminalConsole> terminal =
        TerminalConsole::Open(clock, charset, STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO);
    if (terminal) return terminal;
  }
  return std::make_unique<HeadlessConsole>(clock, std::move(charset), STDIN_FILENO, STDERR_FILENO);
}

}  // namespace zul
