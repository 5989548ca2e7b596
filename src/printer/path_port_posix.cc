#include "printer/path_port_posix.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <span>
#include <string>

#include "platform/descriptor_posix.h"
#include "platform/errno_faults.h"
#include "platform/fault.h"
#include "platform/io_posix.h"
#include "platform/lock_file_posix.h"
#include "platform/safe_open_posix.h"
#include "printer/job_port_posix.h"
#include "printer/target_probe_posix.h"
#include "util/ascii_text.h"

namespace zul {
namespace {

bool FolderOfPathExists(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return true;
  std::string folder = slash == 0 ? "/" : path.substr(0, slash);
  struct stat st;
  return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The file of the session that `fd` is, whatever path led to it; null when it is none of them.
const std::string* SessionFileOf(int fd, std::span<const std::string> session_files) {
  struct stat opened;
  if (session_files.empty() || ::fstat(fd, &opened) != 0) return nullptr;
  for (const std::string& path : session_files) {
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && st.st_dev == opened.st_dev &&
        st.st_ino == opened.st_ino) {
      return &path;
    }
  }
  return nullptr;
}

// The system's memory devices (/dev/null, /dev/full, ...) stand for no printer and every program
// writes them at once: they take no turns.
bool SharedByAll(int fd) {
  constexpr unsigned kMemoryDevices = 1;
  struct stat st;
  return ::fstat(fd, &st) == 0 && S_ISCHR(st.st_mode) && ::major(st.st_rdev) == kMemoryDevices;
}

class PathPort final : public JobPort {
 public:
  PathPort(const PrinterTarget& target, const PortContext& context)
      : JobPort(context.clock, target.timeout_seconds, context.watch),
        path_(target.address),
        session_files_(context.session_files) {}

  Fault Connect() override {
    if (HoldsNul(path_)) return Fault::kPathAccess;
    struct stat st;
    // A printer that is unplugged leaves no node behind: a missing path under /dev/ is a
    // device that is not there, not a file to create. Anything but a plain file (a device, a
    // FIFO) is opened without blocking, so that it answers to the deadline like a printer.
    const bool exists = ::stat(path_.c_str(), &st) == 0;
    device_ = exists ? !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode) : path_.starts_with("/dev/");
    // A FIFO's reader would never see the end of a listing while a waiting run held the FIFO
    // open: its turns are kept by a lock file of its own, taken before it is opened.
    const bool fifo = exists && S_ISFIFO(st.st_mode);
    if (fifo) {
      const Fault fault = TakeLockFile(
          "fifo-" + std::to_string(st.st_dev) + "-" + std::to_string(st.st_ino), Source());
      if (fault != Fault::kNone) return fault;
    }
    // A device whose driver refuses a second open is busy with another listing.
    int fd = -1;
    int error = WaitForTurn([&] {
      fd = device_ ? OpenRetrying(path_, O_WRONLY | O_NONBLOCK | O_NOCTTY)
                   : OpenForWritingSafely(path_, O_WRONLY | O_CREAT);
      return fd < 0 ? errno : 0;
    });
    if (error == ECANCELED) return Fault::kAbandoned;
    if (error != 0) return OpenFault(error);
    fd_.Reset(fd);
    if (const std::string* own = SessionFileOf(fd, session_files_)) {
      fd_.Reset();
      NoteCause("the session's own file " + *own);
      return Fault::kPermissionDenied;
    }
    // A device or file is locked itself, before a file is emptied: a run that waits must not
    // empty the listing being written. A file system that keeps no locks prints without one.
    if (!fifo && !SharedByAll(fd) &&
        WaitForTurn([&] { return TryExclusiveLock(fd); }) == ECANCELED) {
      fd_.Reset();
      return Fault::kAbandoned;
    }
    if (!device_ && ::ftruncate(fd, 0) != 0) {
      error = errno;
      fd_.Reset();
      return OpenFault(error);
    }
    terminal_ = device_ && ::isatty(fd);
    return Fault::kNone;
  }

 protected:
  bool IsOpen() const override { return fd_.valid(); }
  // A terminal line (a serial printer) holds output in the kernel until it has gone out; other
  // devices and files have taken what a write took.
  size_t Unsent() const override {
    int queued = 0;
    return terminal_ && ::ioctl(fd_.get(), TIOCOUTQ, &queued) == 0 && queued > 0
               ? static_cast<size_t>(queued)
               : 0;
  }

  Fault Send(std::string_view bytes, size_t* taken) override {
    const IoOutcome outcome = SendWaiting(fd_.get(), bytes, taken, false);
    NoteOutcome(outcome);
    // A device that went away (an unplugged USB printer) must be opened anew, which is a new
    // job; a file is kept, since opening it again would empty it.
    if (device_ && outcome.kind == IoOutcome::kError &&
        (outcome.error == ENODEV || outcome.error == ENXIO || outcome.error == EBADF)) {
      fd_.Reset();
    }
    return OutcomeFault(Source(), outcome);
  }

  Fault Finish() override {
    Fault fault = device_ ? DrainTerminal() : Fault::kNone;
    if (fault != Fault::kNone) {
      Drop();
      return fault;
    }
    int error = fd_.Close();
    if (error == 0) return Fault::kNone;
    NoteError(error);
    return FaultFromErrno(Source(), error);
  }

  void Drop() override {
    KeepBacklog();
    // Output still queued on a terminal line would hold up the close.
    if (::isatty(fd_.get())) ::tcflush(fd_.get(), TCOFLUSH);
    fd_.Reset();
  }

 private:
  Fault OpenFault(int error) {
    NoteError(error);
    if (device_) return FaultFromErrno(FaultSource::kCharacterDevice, error);
    return FaultFromErrno(FaultSource::kFile, error, error == ENOENT && !FolderOfPathExists(path_));
  }

  FaultSource Source() const {
    return device_ ? FaultSource::kCharacterDevice : FaultSource::kFile;
  }

  // A terminal line (a serial printer) holds output in the kernel: the job is delivered once it
  // has gone out. Other devices give no such count.
  Fault DrainTerminal() {
    int queued = 0;
    if (!::isatty(fd_.get()) || ::ioctl(fd_.get(), TIOCOUTQ, &queued) != 0) return Fault::kNone;
    Deadline deadline = Deadline::Seconds(clock_, timeout_seconds_);
    while (queued > 0) {
      Readiness readiness = WaitReady(-1, 0, &deadline, Readiness::kReady, companions_, 50);
      if (readiness == Readiness::kAbandoned) return Fault::kAbandoned;
      if (readiness == Readiness::kDeadlinePassed) {
        return FaultFromCondition(FaultSource::kCharacterDevice, FaultCondition::kNoProgress);
      }
      int now = 0;
      if (::ioctl(fd_.get(), TIOCOUTQ, &now) != 0) return Fault::kNone;
      if (now < queued) deadline.Restart();
      queued = now;
    }
    return Fault::kNone;
  }

  std::string path_;
  std::span<const std::string> session_files_;
  bool device_ = false;
  bool terminal_ = false;
  Descriptor fd_;
};

// lptN without a key: the N-th parallel port of the kernel, counted from 0.
std::string DefaultDevice(std::string_view key) {
  if (key.size() == 4 && EqualIgnoringAsciiCase(key.substr(0, 3), "lpt") && key[3] >= '1' &&
      key[3] <= '9') {
    return std::string("/dev/lp") + static_cast<char>(key[3] - 1);
  }
  return "/dev/lp0";
}

std::string PathAddress(const TargetValue& value) {
  return value.text.empty() ? DefaultDevice(value.device) : TargetFilePath(value);
}

TargetReach ProbePathTarget(const PrinterTarget& target, Clock& /*clock*/) {
  return ProbePath(target.address);
}

}  // namespace

const TargetKind kPathTarget = {
    .prefix = "", .address = PathAddress, .open = OpenJobPort<PathPort>, .probe = ProbePathTarget};

PrinterTarget FileTarget(std::string path, int timeout_seconds) {
  PrinterTarget target;
  target.kind = &kPathTarget;
  target.address = std::move(path);
  target.timeout_seconds = timeout_seconds;
  return target;
}

}  // namespace zul
