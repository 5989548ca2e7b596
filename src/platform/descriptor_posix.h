#ifndef ZUL_PLATFORM_DESCRIPTOR_POSIX_H_
#define ZUL_PLATFORM_DESCRIPTOR_POSIX_H_

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace zul {

// Owns a file descriptor and closes it.
class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() { Reset(); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Hands the descriptor over to the caller, who closes it.
  int Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  // Closes the descriptor held, where a failure would tell nothing more (it is being dropped),
  // and holds `fd` instead.
  void Reset(int fd = -1) {
    (void)Close();
    fd_ = fd;
  }
  // Closes the descriptor held; returns the errno of a failed close, 0 otherwise.
  [[nodiscard]] int Close() {
    int error = 0;
    // close() is not retried on EINTR: on Linux the descriptor is gone either way.
    if (fd_ >= 0 && ::close(fd_) != 0 && errno != EINTR) error = errno;
    fd_ = -1;
    return error;
  }

 private:
  int fd_ = -1;
};

// open() with O_CLOEXEC, retried when a signal interrupts it; -1 with errno on failure.
inline int OpenRetrying(const std::string& path, int flags, mode_t mode = 0666) {
  for (;;) {
    int fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EINTR) return fd;
  }
}

}  // namespace zul

#endif  // ZUL_PLATFORM_DESCRIPTOR_POSIX_H_
