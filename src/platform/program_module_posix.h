#ifndef ZUL_PLATFORM_PROGRAM_MODULE_POSIX_H_
#define ZUL_PLATFORM_PROGRAM_MODULE_POSIX_H_

#include <string>

namespace zul {

// A module of the program's own (a shared object such as "zulprint-render.so"), loaded when it
// is first needed rather than at start-up, so that a run that never needs it never loads it nor
// the libraries it brings. It is looked for beside the running program (a build folder), then
// where an installation puts it (libexec/zulprint beside bin); never where the environment
// says. Returns the address of its function `entry`, or null with the reason in `error`. The
// loader keeps a module for the rest of the process: loading it again costs nothing.
void* LoadProgramModule(const std::string& name, const char* entry, std::string* error);

}  // namespace zul

#endif  // ZUL_PLATFORM_PROGRAM_MODULE_POSIX_H_
