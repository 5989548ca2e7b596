#ifndef ZUL_PLATFORM_FAULT_H_
#define ZUL_PLATFORM_FAULT_H_

// Fault numbers carried by every failed file, device or process operation (1..255); 0 is success.
namespace zul::fault {

inline constexpr int kNone = 0;
inline constexpr int kNoAnswer = 24;      // printer not connected, timed out
inline constexpr int kPrinterFault = 25;  // printer off line
inline constexpr int kOutOfPaper = 27;
inline constexpr int kNotOpen = 52;
inline constexpr int kFileNotFound = 53;
inline constexpr int kDeviceIo = 57;  // a device took fewer bytes than written
inline constexpr int kDiskFull = 61;
inline constexpr int kDeviceUnavailable = 68;
inline constexpr int kPermissionDenied = 70;
inline constexpr int kNotReady = 71;
inline constexpr int kMediaFault = 72;
inline constexpr int kPathAccess = 75;
inline constexpr int kPathNotFound = 76;

// Not a fault of the printer: the user ended a wait for it with Esc.
inline constexpr int kAbandoned = 256;

}  // namespace zul::fault

#endif  // ZUL_PLATFORM_FAULT_H_
