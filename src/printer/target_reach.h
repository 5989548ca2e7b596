#ifndef ZUL_PRINTER_TARGET_REACH_H_
#define ZUL_PRINTER_TARGET_REACH_H_

#include <string>

#include "platform/fault.h"

namespace zul {

// Whether a printer target can be reached now, found out without sending it a byte and without
// creating, emptying or locking anything.
struct TargetReach {
  bool reachable = false;
  Fault fault = Fault::kNone;  // when not reachable: the fault a run would meet
  std::string text;            // what was found, in words ("a printer device, opens for writing")
};

}  // namespace zul

#endif  // ZUL_PRINTER_TARGET_REACH_H_
