#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/console_factory_posix.h"
#include "platform/console_process_runner.h"
#include "platform/environment_posix.h"
#include "platform/files_posix.h"
#include "platform/process_posix.h"
#include "printer/printer_devices_posix.h"
#include "run/print_run.h"
#include "run/printer_targets.h"
#include "run/program_request.h"
#include "run/session.h"
#include "run/session_check.h"

namespace {

// Tells what a run here would use, touching nothing; 0 when it would find its command file and
// printer, 1 otherwise.
int Check() {
  zul::PosixEnvironment env;
  zul::PosixFileSystem files;
  zul::SteadyClock clock;
  std::string current = zul::CurrentFolder();
  if (current.empty() || current.back() != '/') current += '/';
  const zul::CheckContext context{env, files, current, zul::PrinterTargetKinds(), clock};
  const zul::SessionCheck check = zul::CheckSession(context);
  for (const std::string& line : check.lines) std::printf("%s\n", line.c_str());
  return check.ready ? 0 : 1;
}

}  // namespace

// The calling program hands everything over through the session's files and environment; the
// command line is read only for a lone --help, --version or --check, which touch nothing of the
// session.
int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  switch (zul::ReadProgramRequest(arguments)) {
    case zul::ProgramRequest::kHelp:
      std::fputs(zul::UsageText().c_str(), stdout);
      return 0;
    case zul::ProgramRequest::kVersion:
      std::fputs(zul::VersionText().c_str(), stdout);
      return 0;
    case zul::ProgramRequest::kCheck:
      return Check();
    case zul::ProgramRequest::kPrint:
      break;
  }
  // A printer or pipe that goes away is a fault to report, not the end of the program.
  std::signal(SIGPIPE, SIG_IGN);
  // A file size limit is a full disk (fault 61), not the end of the program.
  std::signal(SIGXFSZ, SIG_IGN);
  zul::PosixEnvironment env;
  zul::PosixFileSystem files;
  zul::SteadyClock clock;
  std::unique_ptr<zul::SystemConsole> console = zul::MakeConsole(clock, env);
  zul::PosixProcessRunner spawner;
  zul::ConsoleProcessRunner processes(spawner, *console);
  zul::PosixPrinterDevices printers;
  zul::Session session({env, files, processes, clock, *console}, printers);
  zul::PrintRun(session);
  return 0;
}
