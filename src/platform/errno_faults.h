#ifndef ZUL_PLATFORM_ERRNO_FAULTS_H_
#define ZUL_PLATFORM_ERRNO_FAULTS_H_

#include <string>

#include "platform/fault.h"

namespace zul {

// The one place where failures of the platform become faults, per kind of output.
enum class FaultSource { kCharacterDevice, kFile, kSocket, kPipe };

// Failures that carry no errno of their own.
enum class FaultCondition {
  kNoProgress,     // nothing was taken before the deadline
  kNothingTaken,   // a write returned 0
  kUnknownHost,    // a host or port name that does not resolve
  kCannotStart,    // a command that could not be started
  kCommandFailed,  // a command that ended with a failure status or by a signal
};

// The fault for `error` (an errno value) on `source`; never Fault::kNone. `missing_folder` tells,
// for ENOENT on a file, that a folder of the path does not exist.
Fault FaultFromErrno(FaultSource source, int error, bool missing_folder = false);

// The fault for `condition` on `source`; never Fault::kNone.
Fault FaultFromCondition(FaultSource source, FaultCondition condition);

// The system's text for `error` (an errno value), as operators know it from other programs.
std::string SystemErrorText(int error);

}  // namespace zul

#endif  // ZUL_PLATFORM_ERRNO_FAULTS_H_
