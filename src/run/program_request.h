#ifndef ZUL_RUN_PROGRAM_REQUEST_H_
#define ZUL_RUN_PROGRAM_REQUEST_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "util/page_ranges.h"

namespace zul {

// What the program was started for. The suite's callers may pass anything on the command line,
// so only a lone "--help", "--version" or "--check", or a first argument "--history" or
// "--reprint", asks for something other than a print run.
enum class ProgramRequest { kPrint, kHelp, kVersion, kCheck, kHistory, kReprint, kWrongArguments };

// The rest of a --history or --reprint request.
struct HistoryRequest {
  int number = 0;  // the listing, 1 the newest; 0 when none was given
  std::optional<PageRanges> pages;
  int copies = 1;
  std::string device_setting;  // "--printer lpt2": "2"; empty for the listing's own printer
  std::string error;           // kWrongArguments: what is wrong, one line without its line end
};

ProgramRequest ReadProgramRequest(const std::vector<std::string_view>& arguments,
                                  HistoryRequest* history = nullptr);

// The texts for --help and --version, each ending with a line end.
std::string UsageText();
std::string VersionText();

}  // namespace zul

#endif  // ZUL_RUN_PROGRAM_REQUEST_H_
