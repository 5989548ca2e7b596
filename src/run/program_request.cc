#include "run/program_request.h"

#include "settings/session_files.h"

#ifndef ZUL_VERSION
#define ZUL_VERSION "unknown"
#endif

namespace zul {

ProgramRequest ReadProgramRequest(const std::vector<std::string_view>& arguments) {
  if (arguments.size() != 1) return ProgramRequest::kPrint;
  if (arguments[0] == "--help") return ProgramRequest::kHelp;
  if (arguments[0] == "--version") return ProgramRequest::kVersion;
  return ProgramRequest::kPrint;
}

std::string UsageText() {
  return std::string(
             "Usage: zulprint\n"
             "       zulprint --help | --version\n"
             "\n"
             "Prints the print command file ") +
         kCommandFileName +
         " of the session's temporary folder ($ZULTMP)\n"
         "on the printer that the terminal's settings choose, showing the page and line in a\n"
         "status window, or as log lines on standard error without a terminal. Any other\n"
         "arguments are ignored. The exit status is always 0.\n"
         "\n"
         "Environment: ZULTMP, ZULTERM, ZULEXE, ZULROOT, TERM.\n"
         "Profiles: " +
         SessionFile::kName + ", " + TerminalFile::kName + ", " + UserProfile::kName + ", " +
         PrintProfile::kName + ", " + kPrinterProfileName +
         ".\n"
         "\n"
         "  --help     show this text and exit\n"
         "  --version  show the version and exit\n"
         "\n"
         "See zulprint(1) for the whole reference.\n";
}

std::string VersionText() { return "zulprint " ZUL_VERSION "\n"; }

}  // namespace zul
