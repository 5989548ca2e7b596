#ifndef ZUL_RUN_SESSION_CHECK_H_
#define ZUL_RUN_SESSION_CHECK_H_

#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "printer/device_map.h"

namespace zul {

// What `zulprint --check` looks at. It only reads: nothing is printed, created, emptied or
// locked, and no printer gets a byte.
struct CheckContext {
  const Environment& env;
  FileSystem& files;
  // The folder the program runs in, ending with "/": relative folders start there.
  std::string current_folder;
  // The kinds of printer target, each of which tells whether a target can be reached now.
  TargetKinds kinds;
  Clock& clock;  // bounds the waits of those probes
};

// What a print run in this environment would use, one fact per line for people and scripts
// (each line "subject: fact"), and whether it would find its command file and its printer.
struct SessionCheck {
  std::vector<std::string> lines;
  bool ready = false;
};

SessionCheck CheckSession(const CheckContext& context);

}  // namespace zul

#endif  // ZUL_RUN_SESSION_CHECK_H_
