#ifndef ZUL_PLATFORM_PLATFORM_H_
#define ZUL_PLATFORM_PLATFORM_H_

#include "console/console.h"
#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "platform/process.h"

namespace zul {

// The platform services a run works through; owned by whoever builds the run.
struct Platform {
  const Environment& env;
  FileSystem& files;
  ProcessRunner& processes;
  Clock& clock;
  Console& console;
};

}  // namespace zul

#endif  // ZUL_PLATFORM_PLATFORM_H_
