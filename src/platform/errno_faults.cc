#include "platform/errno_faults.h"

#include <cerrno>
#include <cstring>

#include "platform/fault.h"

namespace zul {

Fault FaultFromErrno(FaultSource source, int error, bool missing_folder) {
  // Short of descriptors this program cannot open anything: no condition of the printer.
  if (error == EMFILE || error == ENFILE) return Fault::kPathAccess;
  switch (source) {
    case FaultSource::kCharacterDevice:
      switch (error) {
        case ENOSPC:
          return Fault::kOutOfPaper;
        case EIO:
          return Fault::kPrinterFault;  // off line, printer error
        case ETIMEDOUT:
        case EAGAIN:
        case ENXIO:
        case ENODEV:
          return Fault::kNoAnswer;  // no printer behind the port, or unplugged
        case ENOENT:
          return Fault::kDeviceUnavailable;
        case EBUSY:
        case EACCES:
        case EPERM:
          return Fault::kPermissionDenied;
        case EBADF:
          return Fault::kNotOpen;
        default:
          return Fault::kMediaFault;
      }
    case FaultSource::kFile:
      switch (error) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
          return Fault::kDiskFull;
        case ENOENT:
          return missing_folder ? Fault::kPathNotFound : Fault::kFileNotFound;
        case EACCES:
        case EPERM:
        case EROFS:
        case ETXTBSY:
          return Fault::kPermissionDenied;
        case EIO:
          return Fault::kMediaFault;
        default:
          return Fault::kPathAccess;
      }
    case FaultSource::kSocket:
      switch (error) {
        case EPIPE:
        case ECONNRESET:
          return Fault::kPrinterFault;
        default:
          return Fault::kNoAnswer;  // refused, timed out, unreachable
      }
    case FaultSource::kPipe:
      switch (error) {
        case EPIPE:
          return Fault::kDeviceIo;  // the command has ended
        default:
          return Fault::kFileNotFound;  // the command could not be started
      }
  }
  return Fault::kPathAccess;
}

Fault FaultFromCondition(FaultSource source, FaultCondition condition) {
  switch (condition) {
    case FaultCondition::kNoProgress:
      return Fault::kNoAnswer;
    case FaultCondition::kNothingTaken:
      return source == FaultSource::kFile ? Fault::kDiskFull : Fault::kDeviceIo;
    case FaultCondition::kUnknownHost:
      return Fault::kDeviceUnavailable;
    case FaultCondition::kCannotStart:
      return Fault::kFileNotFound;
    case FaultCondition::kCommandFailed:
      return Fault::kDeviceIo;
  }
  return Fault::kPathAccess;
}

std::string SystemErrorText(int error) {
  char buffer[256];
  // The GNU strerror_r may return a static text instead of filling the buffer.
  return strerror_r(error, buffer, sizeof buffer);
}

}  // namespace zul
