#include "run/program_request.h"

#include "settings/session_files.h"
#include "util/version.h"

namespace zul {

ProgramRequest ReadProgramRequest(const std::vector<std::string_view>& arguments) {
  if (arguments.size() != 1) return ProgramRequest::kPrint;
  if (arguments[0] == "--help") return ProgramRequest::kHelp;
  if (arguments[0] == "--version") return ProgramRequest::kVersion;
  if (arguments[0] == "--check") return ProgramRequest::kCheck;
  return ProgramRequest::kPrint;
}

std::string UsageText() {
  return std::string(
             "Usage: zulprint\n"
             "       zulprint --check | --help | --version\n"
             "\n"
             "Prints the print command file ") +
         kCommandFileName +
         " of the session's temporary folder ($ZULTMP)\n"
         "on the printer that the terminal's settings choose, showing the page and line in a\n"
         "status window, or as log lines on standard error without a terminal. Any other\n"
         "arguments are ignored. The exit status of a print run is always 0.\n"
         "\n"
         "Environment: ZULTMP, ZULTERM, ZULEXE, ZULROOT, TERM.\n"
         "Profiles: " +
         SessionFile::kName + ", " + TerminalFile::kName + ", " + UserProfile::kName + ", " +
         PrintProfile::kName + ", " + kPrinterProfileName +
         ".\n"
         "\n"
         "  --check    show what a print run here would use (folders, profiles, printers and\n"
         "             whether they can be reached, the printer profile and its defects) without\n"
         "             printing or changing anything; exit 0 when a run would find its command\n"
         "             file and printer, 1 otherwise\n"
         "  --help     show this text and exit\n"
         "  --version  show the version and exit\n"
         "\n"
         "See zulprint(1) for the whole reference.\n";
}

std::string VersionText() { return std::string("zulprint ") + ProgramVersion() + "\n"; }

}  // namespace zul
