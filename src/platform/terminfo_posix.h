#ifndef ZUL_PLATFORM_TERMINFO_POSIX_H_
#define ZUL_PLATFORM_TERMINFO_POSIX_H_

#include "platform/environment.h"

namespace zul {

// Whether the terminal that $TERM names can place the cursor: the first terminfo entry found for
// it (see TerminfoCandidates) has a cursor address. False for "dumb", for a type without an
// entry, and when TERM is empty.
bool TerminalCanAddressCursor(const Environment& env);

}  // namespace zul

#endif  // ZUL_PLATFORM_TERMINFO_POSIX_H_
