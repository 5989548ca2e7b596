#include <csignal>

#include "platform/clock.h"
#include "platform/environment_posix.h"
#include "platform/files_posix.h"
#include "platform/printer_devices_posix.h"
#include "platform/process_posix.h"
#include "run/print_run.h"
#include "screen/screen_buffer.h"
#include "session/session.h"

// Command-line arguments are not read: the calling program hands everything over through the
// session's files and environment.
int main() {
  // A print command that ends early must show up as a fault, not end the spooler.
  std::signal(SIGPIPE, SIG_IGN);
  zul::PosixEnvironment env;
  zul::PosixFileSystem files;
  zul::PosixProcessRunner processes;
  zul::SteadyClock clock;
  zul::ScreenBuffer console;
  zul::PosixPrinterDevices printers;
  zul::Session session({env, files, processes, clock, console, printers});
  zul::PrintRun(session);
  return 0;
}
