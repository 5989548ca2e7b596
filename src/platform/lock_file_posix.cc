#include "platform/lock_file_posix.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/descriptor_posix.h"

namespace zul {

int TryExclusiveLock(int fd) {
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return 0;
    if (errno != EINTR) return errno;
  }
}

std::string ChooseLockFolder(std::span<const std::string> candidates, const std::string& fallback) {
  for (const std::string& folder : candidates) {
    struct stat st;
    if (::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_IWOTH) != 0 &&
        (st.st_mode & S_ISVTX) != 0) {
      return folder;
    }
  }
  return fallback;
}

std::string SharedLockFolder() {
  static const std::string kCandidates[] = {"/run/lock", "/var/lock"};
  return ChooseLockFolder(kCandidates, "/tmp");
}

bool StillNamed(int fd, const std::string& path) {
  struct stat opened;
  struct stat named;
  return ::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 &&
         opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

int OpenLockFile(const std::string& path) {
  // A name that appears or goes between the steps is looked at again, a few times.
  for (int attempt = 0; attempt < 4; ++attempt) {
    // Without blocking: a FIFO planted under the name must not hold the run up.
    int fd = OpenRetrying(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd >= 0) {
      struct stat st;
      if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EPERM;
        return -1;
      }
      return fd;
    }
    if (errno != ENOENT) return -1;
    // O_EXCL never follows a link: one planted meanwhile makes this fail with EEXIST.
    fd = OpenRetrying(path, O_RDONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0644);
    if (fd >= 0) {
      // Whatever the umask, the users who take turns must be able to open it.
      ::fchmod(fd, 0644);
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  errno = ELOOP;
  return -1;
}

}  // namespace zul
