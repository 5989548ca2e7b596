#ifndef ZUL_PLATFORM_ERRNO_FAULTS_H_
#define ZUL_PLATFORM_ERRNO_FAULTS_H_

namespace zul {

// The one place where errno values become fault numbers, per kind of output.
enum class FaultSource { kCharacterDevice, kFile, kSocket, kPipe };

// `missing_folder` tells, for ENOENT on a file, that a folder of the path does not exist.
int FaultFromErrno(FaultSource source, int error, bool missing_folder = false);

}  // namespace zul

#endif  // ZUL_PLATFORM_ERRNO_FAULTS_H_
