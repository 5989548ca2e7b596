/*
 * Turns the command line into a ProgramRequest and, for --history or --reprint, fills a
 * HistoryRequest with the listing number, page ranges, copies and printer digit, or with an error
 * line. ReadProgramRequest hands the arguments to ReadHistoryRequest only when the first one is
 * one of those two words. Otherwise only a lone recognised argument changes the request, and
 * everything else is a print run. UsageText and VersionText build the texts that --help and
 * --version show.
 */
#include "run/program_request.h"

#include "settings/session_files.h"
#include "util/version.h"

namespace zul {

namespace {

// The bound for --copies; the error text for --copies spells out 999 itself, so the two must
// change together.
constexpr int kMostCopies = 999;

// A whole number from `low` to `high`, digits only.
std::optional<int> SmallNumber(std::string_view text, int low, int high) {
  // Nine digits at most keeps the value below 10^9, so it cannot overflow an int before the range
  // check. An empty text is no number; "0012" gives 12.
  if (text.empty() || text.size() > 9) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  // Both bounds are inclusive: "0" fails when `low` is 1, and "999" passes when `high` is 999.
  if (value < low || value > high) return std::nullopt;
  return value;
}

// "lpt1" to "lpt9", in any case, with or without a colon: the digit.
std::string PrinterDigit(std::string_view name) {
  // Only one trailing colon is dropped, so "lpt1::" keeps a size of 5 and is refused.
  if (name.ends_with(':')) name.remove_suffix(1);
  if (name.size() != 4) return {};
  for (size_t i = 0; i < 3; ++i) {
    // Setting bit 0x20 turns ASCII capitals into small letters, so "LPT", "Lpt" and "lpt" all
    // match. For "LPT3:" the result is "3".
    if ((name[i] | 0x20) != "lpt"[i]) return {};
  }
  // "lpt0" is refused; an empty result tells the caller the name was not a printer.
  if (name[3] < '1' || name[3] > '9') return {};
  return std::string(1, name[3]);
}

// arguments[0] is "--history" or "--reprint", as checked by ReadProgramRequest. Reads an optional
// listing number, then option-value pairs. `request` is overwritten only on success; a failure
// sets just its error.
ProgramRequest ReadHistoryRequest(const std::vector<std::string_view>& arguments,
                                  HistoryRequest* request) {
  const bool reprint = arguments[0] == "--reprint";
  const std::string_view command = arguments[0];
  HistoryRequest read;
  // Every failure goes through here: the message gets the program's prefix and the call returns
  // kWrongArguments.
  auto wrong = [&](std::string error) {
    if (request != nullptr) request->error = "zulprint: " + error;
    return ProgramRequest::kWrongArguments;
  };
  size_t i = 1;
  // A number is accepted only straight after the command word. "--history 3" gives 3, and
  // "--reprint -5" fails as "not a listing number" because "-5" does not start with "--".
  if (i < arguments.size() && !arguments[i].starts_with("--")) {
    const std::optional<int> number = SmallNumber(arguments[i], 1, 999999999);
    if (!number) return wrong("not a listing number: " + std::string(arguments[i]));
    read.number = *number;
    ++i;
  }
  // Steps by two, an option and then its value. --history takes no options, so any further
  // argument is unknown to it.
  for (; i < arguments.size(); i += 2) {
    const std::string_view option = arguments[i];
    const bool known = option == "--pages" || option == "--copies" || option == "--printer";
    if (!reprint || !known) {
      return wrong("unknown argument to " + std::string(command) + ": " + std::string(option));
    }
    // The last option has no value after it: "--reprint --copies" ends here.
    if (i + 1 >= arguments.size()) return wrong(std::string(option) + " needs a value");
    const std::string_view value = arguments[i + 1];
    if (option == "--pages") {
      // A repeated option overwrites the earlier value: "--pages 1 --pages 4-" keeps 4-.
      read.pages = ParsePageRanges(value);
      if (!read.pages) {
        return wrong("not a page range list: " + std::string(value) + " (such as 3-5,8 or 37-)");
      }
    } else if (option == "--copies") {
      const std::optional<int> copies = SmallNumber(value, 1, kMostCopies);
      if (!copies) return wrong("--copies takes a number from 1 to 999, not " + std::string(value));
      read.copies = *copies;
    } else {
      read.device_setting = PrinterDigit(value);
      if (read.device_setting.empty()) {
        return wrong("--printer takes a printer lpt1 to lpt9, not " + std::string(value));
      }
    }
  }
  // Written only once every argument has been read, so the caller never sees half a request.
  if (request != nullptr) *request = read;
  return reprint ? ProgramRequest::kReprint : ProgramRequest::kHistory;
}

}  // namespace

// `history` may be null; the result then still says kWrongArguments, but the error text goes
// nowhere.
ProgramRequest ReadProgramRequest(const std::vector<std::string_view>& arguments,
                                  HistoryRequest* history) {
  if (!arguments.empty() && (arguments[0] == "--history" || arguments[0] == "--reprint")) {
    return ReadHistoryRequest(arguments, history);
  }
  // No arguments, or more than one, is a print run, so "--help extra" prints instead of showing
  // help.
  if (arguments.size() != 1) return ProgramRequest::kPrint;
  if (arguments[0] == "--help") return ProgramRequest::kHelp;
  if (arguments[0] == "--version") return ProgramRequest::kVersion;
  if (arguments[0] == "--check") return ProgramRequest::kCheck;
  return ProgramRequest::kPrint;
}

// Starts with a std::string so that the following + operators join the file name constants instead
// of adding pointers.
std::string UsageText() {
  return std::string(
             "Usage: zulprint\n"
             "       zulprint --history [N]\n"
             "       zulprint --reprint [N] [--pages RANGES] [--copies K] [--printer lptN]\n"
             "       zulprint --check | --help | --version\n"
             "\n"
             "Prints the print command file ") +
         kCommandFileName +
         " of the session's temporary folder ($ZULTMP)\n"
         "on the printer that the terminal's settings choose, showing the page and line in a\n"
         "status window, or as log lines on standard error without a terminal. Any other\n"
         "arguments are ignored. The exit status of a print run is always 0. Each listing is\n"
         "kept in the user's history ($XDG_STATE_HOME/zulprint/history/).\n"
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
         "  --history [N]\n"
         "             list the listings of the history, newest first, or show listing N\n"
         "  --reprint [N]\n"
         "             print listing N of the history again (the newest without N), as a fresh\n"
         "             run of it would; exit 1 when there is no such listing or page\n"
         "  --pages RANGES\n"
         "             with --reprint: only these pages, such as 3-5,8 or 37-\n"
         "  --copies K with --reprint: K whole sets, in one job\n"
         "  --printer lptN\n"
         "             with --reprint: on printer lptN of the device section\n"
         "  --help     show this text and exit\n"
         "  --version  show the version and exit\n"
         "\n"
         "See zulprint(1) for the whole reference.\n";
}

// ProgramVersion is joined after the name, with a line end, as the header promises.
std::string VersionText() { return std::string("zulprint ") + ProgramVersion() + "\n"; }

}  // namespace zul
