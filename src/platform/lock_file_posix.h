#ifndef ZUL_PLATFORM_LOCK_FILE_POSIX_H_
#define ZUL_PLATFORM_LOCK_FILE_POSIX_H_

#include <span>
#include <string>

namespace zul {

// Exclusive advisory locks (flock) that let programs of several users take turns at something
// they share. flock rather than fcntl: the lock belongs to the open file, so it is not lost when
// some other descriptor of the same file is closed, and flock(1) takes the same lock from a
// shell script.

// Takes the exclusive lock of `fd` without waiting: 0, EWOULDBLOCK while another open file holds
// it, or the errno of a file system that keeps no such locks.
int TryExclusiveLock(int fd);

// The first of `candidates` that every user of the machine can create files in (a folder
// writable by all, with the sticky bit, so that nobody can remove another's files); `fallback`
// when there is none.
std::string ChooseLockFolder(std::span<const std::string> candidates, const std::string& fallback);

// The folder for lock files of things that have no file of their own to lock (a FIFO, a network
// printer): /run/lock or /var/lock when every user can create files there, otherwise /tmp.
std::string SharedLockFolder();

// Whether `path` still names the file open as `fd`: a lock taken on a lock file that was removed
// meanwhile keeps nobody out.
bool StillNamed(int fd, const std::string& path);

// Opens the lock file at `path` for TryExclusiveLock, creating it readable by all when it is
// missing, safely in a folder others can write to: never through a symbolic link, and only a
// regular file (another user's is fine: locking needs only reading). The descriptor
// (close-on-exec) or -1 with errno (ELOOP for a link, EPERM for anything but a regular file).
int OpenLockFile(const std::string& path);

}  // namespace zul

#endif  // ZUL_PLATFORM_LOCK_FILE_POSIX_H_
