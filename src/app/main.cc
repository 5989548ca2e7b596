#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/charset_posix.h"
#include "platform/clock.h"
#include "platform/console_factory_posix.h"
#include "platform/console_process_runner.h"
#include "platform/environment_posix.h"
#include "platform/files_posix.h"
#include "platform/history_folder_posix.h"
#include "platform/overlay_files.h"
#include "platform/process_posix.h"
#include "printer/output_device.h"
#include "printer/printer_devices_posix.h"
#include "run/history_view.h"
#include "run/print_run.h"
#include "run/printer_targets.h"
#include "run/program_request.h"
#include "run/reprint.h"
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

// The user's history: the table, or one listing in full; 1 when there is no such listing.
int ShowHistory(const zul::HistoryRequest& request) {
  zul::PosixEnvironment env;
  zul::PosixHistoryFolder history(zul::HistoryFolderPath(env));
  const zul::TerminalCharset charset = zul::BuildTerminalCharset(zul::LocaleCodeset());
  if (request.number == 0) {
    std::fputs(zul::HistoryTable(history, charset).c_str(), stdout);
    return 0;
  }
  const std::optional<zul::HistoryRecord> record = zul::LoadListing(history, request.number);
  if (!record) {
    std::fprintf(stderr, "%s\n", zul::NoListingLine(request.number, history.Where()).c_str());
    return 1;
  }
  std::fputs(zul::HistoryDetail(*record, request.number, charset).c_str(), stdout);
  return 0;
}

// Ignores the signals that would end a run rather than be reported as printer faults.
void KeepRunningOnPrinterSignals() {
  // A printer or pipe that goes away is a fault to report, not the end of the program.
  std::signal(SIGPIPE, SIG_IGN);
  // A file size limit is a full disk (fault 61), not the end of the program.
  std::signal(SIGXFSZ, SIG_IGN);
}

// Prints a listing of the history again, through the same run as a fresh one with the files and
// variables it had; 1 when there is no such listing or the pages name none of its pages.
int Reprint(const zul::HistoryRequest& request) {
  zul::PosixEnvironment real_env;
  zul::PosixFileSystem real_files;
  zul::PosixHistoryFolder history(zul::HistoryFolderPath(real_env));
  const int number = request.number == 0 ? 1 : request.number;
  const std::optional<zul::HistoryRecord> record = zul::LoadListing(history, number);
  if (!record) {
    std::fprintf(stderr, "%s\n", zul::NoListingLine(number, history.Where()).c_str());
    return 1;
  }
  zul::OverlayEnvironment env(real_env, zul::RecordedVariables(*record));
  zul::OverlayFiles files(real_files, zul::RecordedFiles(*record));
  if (request.pages) {
    const std::string problem = zul::CheckReprintPages(*record, number, *request.pages, env, files);
    if (!problem.empty()) {
      std::fprintf(stderr, "%s\n", problem.c_str());
      return 1;
    }
  }
  KeepRunningOnPrinterSignals();
  zul::SteadyClock clock;
  std::unique_ptr<zul::SystemConsole> console = zul::MakeConsole(clock, env);
  zul::PosixProcessRunner spawner;
  zul::ConsoleProcessRunner processes(spawner, *console);
  zul::PosixPrinterDevices printers;
  zul::Session session({env, files, processes, clock, *console}, printers);
  session.history = &history;
  session.choices.pages = request.pages;
  session.choices.copies = request.copies;
  session.choices.device_setting = request.device_setting;
  session.choices.reprint_of = &*record;
  session.choices.reprint_words = zul::ReprintWords(
      request.pages, request.copies,
      request.device_setting.empty() ? "" : zul::DeviceName(request.device_setting[0]));
  zul::PrintRun(session);
  return 0;
}

}  // namespace

// The calling program hands everything over through the session's files and environment; the
// command line is read only for a lone --help, --version or --check, which touch nothing of the
// session, and for the history (--history, --reprint), which the user asks for.
int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  zul::HistoryRequest history_request;
  switch (zul::ReadProgramRequest(arguments, &history_request)) {
    case zul::ProgramRequest::kHelp:
      std::fputs(zul::UsageText().c_str(), stdout);
      return 0;
    case zul::ProgramRequest::kVersion:
      std::fputs(zul::VersionText().c_str(), stdout);
      return 0;
    case zul::ProgramRequest::kCheck:
      return Check();
    case zul::ProgramRequest::kHistory:
      return ShowHistory(history_request);
    case zul::ProgramRequest::kReprint:
      return Reprint(history_request);
    case zul::ProgramRequest::kWrongArguments:
      std::fprintf(stderr, "%s\nTry 'zulprint --help'.\n", history_request.error.c_str());
      return 2;
    case zul::ProgramRequest::kPrint:
      break;
  }
  KeepRunningOnPrinterSignals();
  zul::PosixEnvironment env;
  zul::PosixFileSystem files;
  zul::SteadyClock clock;
  std::unique_ptr<zul::SystemConsole> console = zul::MakeConsole(clock, env);
  zul::PosixProcessRunner spawner;
  zul::ConsoleProcessRunner processes(spawner, *console);
  zul::PosixPrinterDevices printers;
  // Without a home folder (a service's run) no history is kept.
  zul::PosixHistoryFolder history(zul::HistoryFolderPath(env));
  zul::Session session({env, files, processes, clock, *console}, printers);
  if (!history.Where().empty()) session.history = &history;
  zul::PrintRun(session);
  return 0;
}
