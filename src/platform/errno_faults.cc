#include "platform/errno_faults.h"

#include <cerrno>

#include "platform/fault.h"

namespace zul {

int FaultFromErrno(FaultSource source, int error, bool missing_folder) {
  switch (source) {
    case FaultSource::kCharacterDevice:
      switch (error) {
        case ENOSPC: return fault::kOutOfPaper;
        case EIO: return fault::kPrinterFault;
        case ETIMEDOUT:
        case EAGAIN:
        case ENXIO:
        case ENODEV: return fault::kNoAnswer;
        case ENOENT: return fault::kDeviceUnavailable;
        case EBUSY:
        case EACCES:
        case EPERM: return fault::kPermissionDenied;
        case EBADF: return fault::kNotOpen;
        default: return fault::kMediaFault;
      }
    case FaultSource::kFile:
      switch (error) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return fault::kDiskFull;
        case ENOENT: return missing_folder ? fault::kPathNotFound : fault::kFileNotFound;
        case ENOTDIR: return fault::kPathNotFound;
        case EACCES:
        case EPERM:
        case EROFS:
        case ETXTBSY: return fault::kPermissionDenied;
        case EIO: return fault::kMediaFault;
        case EBADF: return fault::kNotOpen;
        default: return fault::kPathAccess;
      }
    case FaultSource::kSocket:
      switch (error) {
        case EPIPE:
        case ECONNRESET: return fault::kPrinterFault;
        default: return fault::kNoAnswer;  // refused, timed out, unreachable, deadline
      }
    case FaultSource::kPipe:
      switch (error) {
        case EPIPE: return fault::kDeviceIo;
        case EBADF: return fault::kNotOpen;
        default: return fault::kFileNotFound;  // the command could not be started
      }
  }
  return fault::kPathAccess;
}

}  // namespace zul
