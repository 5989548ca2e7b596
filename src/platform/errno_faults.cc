#include "platform/errno_faults.h"

#include <cerrno>
#include <cstring>

#include "platform/fault.h"

namespace zul {

int FaultFromErrno(FaultSource source, int error, bool missing_folder) {
  switch (source) {
    case FaultSource::kCharacterDevice:
      switch (error) {
        case ENOSPC:
          return fault::kOutOfPaper;
        case EIO:
          return fault::kPrinterFault;  // off line, printer error
        case ETIMEDOUT:
        case EAGAIN:
        case ENXIO:
        case ENODEV:
          return fault::kNoAnswer;  // no printer behind the port, or unplugged
        case ENOENT:
          return fault::kDeviceUnavailable;
        case EBUSY:
        case EACCES:
        case EPERM:
          return fault::kPermissionDenied;
        case EBADF:
          return fault::kNotOpen;
        default:
          return fault::kMediaFault;
      }
    case FaultSource::kFile:
      switch (error) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
          return fault::kDiskFull;
        case ENOENT:
          return missing_folder ? fault::kPathNotFound : fault::kFileNotFound;
        case EACCES:
        case EPERM:
        case EROFS:
        case ETXTBSY:
          return fault::kPermissionDenied;
        case EIO:
          return fault::kMediaFault;
        default:
          return fault::kPathAccess;
      }
    case FaultSource::kSocket:
      switch (error) {
        case EPIPE:
        case ECONNRESET:
          return fault::kPrinterFault;
        default:
          return fault::kNoAnswer;  // refused, timed out, unreachable
      }
    case FaultSource::kPipe:
      switch (error) {
        case EPIPE:
          return fault::kDeviceIo;  // the command has ended
        default:
          return fault::kFileNotFound;  // the command could not be started
      }
  }
  return fault::kPathAccess;
}

int FaultFromCondition(FaultSource source, FaultCondition condition) {
  switch (condition) {
    case FaultCondition::kNoProgress:
      return fault::kNoAnswer;
    case FaultCondition::kNothingTaken:
      return source == FaultSource::kFile ? fault::kDiskFull : fault::kDeviceIo;
    case FaultCondition::kUnknownHost:
      return fault::kDeviceUnavailable;
    case FaultCondition::kCannotStart:
      return fault::kFileNotFound;
    case FaultCondition::kCommandFailed:
      return fault::kDeviceIo;
  }
  return fault::kPathAccess;
}

std::string SystemErrorText(int error) {
  char buffer[256];
  // The GNU strerror_r may return a static text instead of filling the buffer.
  return strerror_r(error, buffer, sizeof buffer);
}

}  // namespace zul
