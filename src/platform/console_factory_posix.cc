#include "platform/console_factory_posix.h"

#include <unistd.h>

#include "platform/charset_posix.h"
#include "platform/headless_console_posix.h"
#include "platform/terminal_console_posix.h"

namespace zul {

std::unique_ptr<SystemConsole> MakeConsole(Clock& clock) {
  TerminalCharset charset = BuildTerminalCharset(LocaleCodeset());
  if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) {
    std::unique_ptr<TerminalConsole> terminal =
        TerminalConsole::Open(clock, charset, STDIN_FILENO, STDOUT_FILENO);
    if (terminal) return terminal;
  }
  return std::make_unique<HeadlessConsole>(clock, std::move(charset), STDIN_FILENO, STDERR_FILENO);
}

}  // namespace zul
