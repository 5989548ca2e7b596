#include "platform/safe_open_posix.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/descriptor_posix.h"

namespace zul {
namespace {

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// A link someone else planted could lead anywhere; the folder's owner can replace any entry of
// the folder anyway, so its links are trusted as much as the folder.
bool MayFollow(const std::string& path, const struct stat& link) {
  if (link.st_uid == ::geteuid()) return true;
  struct stat folder;
  return ::stat(FolderOf(path).c_str(), &folder) == 0 && link.st_uid == folder.st_uid;
}

// The file reached is one this program may write: a regular file (or a named pipe, which holds
// nothing to overwrite), and not another user's file that has other names (a hard link made to
// have it overwritten). It is emptied only then.
int Checked(int fd, bool truncate) {
  struct stat st;
  if (::fstat(fd, &st) != 0 || !(S_ISREG(st.st_mode) || S_ISFIFO(st.st_mode)) ||
      (st.st_uid != ::geteuid() && st.st_nlink > 1)) {
    ::close(fd);
    errno = EPERM;
    return -1;
  }
  if (truncate && S_ISREG(st.st_mode) && st.st_size > 0 && ::ftruncate(fd, 0) != 0) {
    const int error = errno;
    ::close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

}  // namespace

int OpenForWritingSafely(const std::string& path, int flags, mode_t mode) {
  const bool create = (flags & O_CREAT) != 0;
  const bool truncate = (flags & O_TRUNC) != 0;
  const int existing = flags & ~(O_CREAT | O_EXCL | O_TRUNC);
  // A name that appears or goes between the steps below is looked at again, a few times.
  for (int attempt = 0; attempt < 4; ++attempt) {
    int fd = OpenRetrying(path, existing | O_NOFOLLOW);
    if (fd >= 0) return Checked(fd, truncate);
    if (errno == ELOOP) {
      struct stat link;
      if (::lstat(path.c_str(), &link) != 0) continue;
      if (!S_ISLNK(link.st_mode)) continue;
      if (!MayFollow(path, link)) {
        errno = ELOOP;
        return -1;
      }
      // Followed, but never created through: a dangling link fails with ENOENT.
      fd = OpenRetrying(path, existing);
      return fd >= 0 ? Checked(fd, truncate) : -1;
    }
    if (errno != ENOENT || !create) return -1;
    // O_EXCL never follows a link: one planted meanwhile makes this fail with EEXIST.
    fd = OpenRetrying(path, existing | O_CREAT | O_EXCL | O_NOFOLLOW, mode);
    if (fd >= 0) return fd;
    if (errno != EEXIST) return -1;
  }
  errno = ELOOP;
  return -1;
}

}  // namespace zul
