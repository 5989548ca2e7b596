#include <csignal>
#include <memory>

#include "platform/clock.h"
#include "platform/console_factory_posix.h"
#include "platform/console_process_runner.h"
#include "platform/environment_posix.h"
#include "platform/files_posix.h"
#include "platform/printer_devices_posix.h"
#include "platform/process_posix.h"
#include "run/print_run.h"
#include "session/session.h"

// Command-line arguments are not read: the calling program hands everything over through the
// session's files and environment.
int main() {
  // A printer or pipe that goes away is a fault to report, not the end of the program.
  std::signal(SIGPIPE, SIG_IGN);
  // A file size limit is a full disk (fault 61), not the end of the program.
  std::signal(SIGXFSZ, SIG_IGN);
  zul::PosixEnvironment env;
  zul::PosixFileSystem files;
  zul::SteadyClock clock;
  std::unique_ptr<zul::SystemConsole> console = zul::MakeConsole(clock);
  zul::PosixProcessRunner spawner;
  zul::ConsoleProcessRunner processes(spawner, *console);
  zul::PosixPrinterDevices printers;
  zul::Session session({env, files, processes, clock, *console, printers});
  zul::PrintRun(session);
  return 0;
}
