#include "platform/shared_file_posix.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/ending_signals_posix.h"
#include "platform/safe_open_posix.h"

namespace zul {
namespace {

// Waits for the lock; false when the file system has none to give.
bool LockWhole(int fd) {
  struct flock whole {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  for (;;) {
    if (fcntl(fd, F_SETLKW, &whole) == 0) return true;
    if (errno != EINTR) return false;
  }
}

// What the signal handler works on; it can reach nothing but static storage.
struct HeadRestore {
  char path[PATH_MAX] = {};
  char expected[8] = {};
  char restored[8] = {};
  size_t length = 0;
  bool remove = false;
};
HeadRestore head_restore;

void RestoreHead() {
  const int fd = open(head_restore.path, O_RDWR | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  LockWhole(fd);
  char head[sizeof head_restore.expected];
  if (pread(fd, head, head_restore.length, 0) == static_cast<ssize_t>(head_restore.length) &&
      memcmp(head, head_restore.expected, head_restore.length) == 0) {
    if (head_restore.remove) {
      unlink(head_restore.path);
    } else {
      ssize_t ignored = pwrite(fd, head_restore.restored, head_restore.length, 0);
      (void)ignored;
    }
  }
  close(fd);  // the lock goes with it
}

}  // namespace

int OpenSharedFileLocked(const std::string& path) {
  for (int attempt = 0; attempt < 8; ++attempt) {
    const int fd = OpenForWritingSafely(path, O_RDWR | O_CREAT);
    if (fd < 0) return -1;
    if (!LockWhole(fd)) return fd;
    // The holder before us may have removed the file: the lock must be on the one named now.
    struct stat locked;
    struct stat named;
    if (fstat(fd, &locked) == 0 && stat(path.c_str(), &named) == 0 &&
        locked.st_dev == named.st_dev && locked.st_ino == named.st_ino) {
      return fd;
    }
    close(fd);
  }
  errno = EAGAIN;
  return -1;
}

void RestoreHeadOnEndingSignal(const std::string& path, std::string_view expected,
                               std::string_view restored) {
  EndingSignalsHeld held;
  if (path.empty() || path.size() >= sizeof head_restore.path ||
      expected.size() > sizeof head_restore.expected ||
      (!restored.empty() && restored.size() != expected.size())) {
    RemoveEndingAction(RestoreHead);
    return;
  }
  memcpy(head_restore.path, path.c_str(), path.size() + 1);
  memcpy(head_restore.expected, expected.data(), expected.size());
  memcpy(head_restore.restored, restored.data(), restored.size());
  head_restore.length = expected.size();
  head_restore.remove = restored.empty();
  AddEndingAction(RestoreHead);
}

}  // namespace zul
