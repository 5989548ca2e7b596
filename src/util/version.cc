/*
 * Gives the version the build defines as ZUL_VERSION, else "unknown".
 */
#include "util/version.h"

#ifndef ZUL_VERSION
#define ZUL_VERSION "unknown"
#endif

namespace zul {

const char* ProgramVersion() { return ZUL_VERSION; }

}  // namespace zul
