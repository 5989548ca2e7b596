#ifndef ZUL_PLATFORM_FAULT_H_
#define ZUL_PLATFORM_FAULT_H_

namespace zul {

// What a failed file, device or process operation reports. The numbers are the ones users see
// ("ERROR 27") and the fault log keeps, so they never change: 1..255 are faults, 0 is success.
enum class Fault : int {
  kNone = 0,
  kNoAnswer = 24,      // printer not connected, timed out
  kPrinterFault = 25,  // printer off line
  kOutOfPaper = 27,
  kNotOpen = 52,
  kFileNotFound = 53,
  kDeviceIo = 57,  // a device took fewer bytes than written
  kDiskFull = 61,
  kDeviceUnavailable = 68,
  kPermissionDenied = 70,
  kNotReady = 71,
  kMediaFault = 72,
  kPathAccess = 75,
  kPathNotFound = 76,
  // Not a fault of the printer: the user ended a wait for it with Esc.
  kAbandoned = 256,
};

// The number shown to users and written to logs.
constexpr int FaultNumber(Fault fault) { return static_cast<int>(fault); }

}  // namespace zul

#endif  // ZUL_PLATFORM_FAULT_H_
