#ifndef ZUL_PLATFORM_CONSOLE_FACTORY_POSIX_H_
#define ZUL_PLATFORM_CONSOLE_FACTORY_POSIX_H_

#include <memory>

#include "platform/clock.h"
#include "platform/system_console.h"

namespace zul {

// The console for this process: the terminal when standard input and output both are one;
// otherwise the headless console, with keys from standard input and messages on standard error.
// Text is shown in the character set of the environment's locale. `clock` must outlive it.
std::unique_ptr<SystemConsole> MakeConsole(Clock& clock);

}  // namespace zul

#endif  // ZUL_PLATFORM_CONSOLE_FACTORY_POSIX_H_
