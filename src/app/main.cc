#include "platform/clock.h"
#include "platform/environment_posix.h"
#include "platform/files_posix.h"
#include "platform/printer_port.h"
#include "platform/process_posix.h"
#include "run/print_run.h"
#include "screen/screen_buffer.h"
#include "session/session.h"

// Command-line arguments are not read: the calling program hands everything over through the
// session's files and environment.
int main() {
  zul::PosixEnvironment env;
  zul::PosixFileSystem files;
  zul::PosixProcessRunner processes;
  zul::SteadyClock clock;
  zul::ScreenBuffer console;
  zul::MemoryPrinterDevices printers;
  zul::Session session({env, files, processes, clock, console, printers});
  zul::PrintRun(session);
  return 0;
}
