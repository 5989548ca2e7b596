#ifndef ZUL_RUN_PROGRAM_REQUEST_H_
#define ZUL_RUN_PROGRAM_REQUEST_H_

#include <string>
#include <string_view>
#include <vector>

namespace zul {

// What the program was started for. The suite's callers may pass anything on the command line,
// so only a lone "--help", "--version" or "--check" asks for something other than a print run.
enum class ProgramRequest { kPrint, kHelp, kVersion, kCheck };

ProgramRequest ReadProgramRequest(const std::vector<std::string_view>& arguments);

// The texts for --help and --version, each ending with a line end.
std::string UsageText();
std::string VersionText();

}  // namespace zul

#endif  // ZUL_RUN_PROGRAM_REQUEST_H_
