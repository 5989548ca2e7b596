#ifndef ZUL_UTIL_VERSION_H_
#define ZUL_UTIL_VERSION_H_

namespace zul {

// The version of the programs, as the build names it ("1.0.0").
const char* ProgramVersion();

}  // namespace zul

#endif  // ZUL_UTIL_VERSION_H_
