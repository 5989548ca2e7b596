#ifndef ZUL_PLATFORM_TERMINFO_H_
#define ZUL_PLATFORM_TERMINFO_H_

#include <string>
#include <string_view>
#include <vector>

namespace zul {

// Whether a compiled terminfo entry (the legacy format or the one with 32-bit numbers) gives
// the terminal a cursor address capability. False for anything that is not a well-formed entry.
bool TerminfoHasCursorAddress(std::string_view entry);

// Whether `term` may be looked up as a file name: not empty, no "/", not starting with ".".
bool IsTerminalName(std::string_view term);

// The places where the entry of `term` may be stored, in the order they are searched: under
// $TERMINFO, ~/.terminfo, each folder of $TERMINFO_DIRS (an empty one meaning the system's),
// /etc/terminfo, /lib/terminfo and /usr/share/terminfo, each both as folder/t/term and as
// folder/74/term (the first letter in hex). Empty when `term` is not a terminal name.
std::vector<std::string> TerminfoCandidates(std::string_view term, const std::string& terminfo,
                                            const std::string& home,
                                            const std::string& terminfo_dirs);

}  // namespace zul

#endif  // ZUL_PLATFORM_TERMINFO_H_
