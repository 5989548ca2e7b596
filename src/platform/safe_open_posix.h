#ifndef ZUL_PLATFORM_SAFE_OPEN_POSIX_H_
#define ZUL_PLATFORM_SAFE_OPEN_POSIX_H_

#include <sys/types.h>

#include <string>

namespace zul {

// Opens `path` for writing (`flags` as for open(2); O_CREAT creates it when missing) in a way
// that is safe in a folder others can write to, such as a shared temporary folder:
// - a symbolic link is followed only when it belongs to the user running the program or to
//   the owner of the folder that holds it, and a missing file is never created through one;
// - only a regular file or a named pipe is opened, and not a file of another user that has
//   further hard links.
// Returns the descriptor (close-on-exec) or -1 with errno set (ELOOP for a refused link, EPERM
// for a refused file).
int OpenForWritingSafely(const std::string& path, int flags, mode_t mode = 0666);

}  // namespace zul

#endif  // ZUL_PLATFORM_SAFE_OPEN_POSIX_H_
