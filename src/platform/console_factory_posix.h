#ifndef ZUL_PLATFORM_CONSOLE_FACTORY_POSIX_H_
#define ZUL_PLATFORM_CONSOLE_FACTORY_POSIX_H_

#include <memory>

#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/system_console.h"

namespace zul {

// The console for this process: the terminal when standard input and output both are this
// process's controlling terminal and its type ($TERM in `env`) can place the cursor; otherwise
// the headless console, with messages on standard error and keys from standard input (from the
// controlling terminal itself when its type cannot place the cursor).
// Text is shown in the character set of the environment's locale. `clock` must outlive it.
std::unique_ptr<SystemConsole> MakeConsole(Clock& clock, const Environment& env);

}  // namespace zul

#endif  // ZUL_PLATFORM_CONSOLE_FACTORY_POSIX_H_
