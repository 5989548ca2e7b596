#include "printer/path_port_posix.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "platform/descriptor_posix.h"
#include "platform/errno_faults.h"
#include "platform/fault.h"
#include "platform/io_posix.h"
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

class PathPort final : public JobPort {
 public:
  PathPort(const PrinterTarget& target, const PortContext& context)
      : JobPort(context.clock, target.timeout_seconds, context.watch), path_(target.address) {}

  Fault Connect() override {
    if (HoldsNul(path_)) return Fault::kPathAccess;
    struct stat st;
    // A printer that is unplugged leaves no node behind: a missing path under /dev/ is a
    // device that is not there, not a file to create. Anything but a plain file (a device, a
    // FIFO) is opened without blocking, so that it answers to the deadline like a printer.
    const bool exists = ::stat(path_.c_str(), &st) == 0;
    device_ = exists ? !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode) : path_.starts_with("/dev/");
    int fd = device_ ? OpenRetrying(path_, O_WRONLY | O_NONBLOCK | O_NOCTTY)
                     : OpenForWritingSafely(path_, O_WRONLY | O_CREAT | O_TRUNC);
    if (fd < 0) {
      int error = errno;
      NoteError(error);
      if (device_) return FaultFromErrno(FaultSource::kCharacterDevice, error);
      return FaultFromErrno(FaultSource::kFile, error,
                            error == ENOENT && !FolderOfPathExists(path_));
    }
    fd_.Reset(fd);
    return Fault::kNone;
  }

 protected:
  bool IsOpen() const override { return fd_.valid(); }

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
    // Output still queued on a terminal line would hold up the close.
    if (::isatty(fd_.get())) ::tcflush(fd_.get(), TCOFLUSH);
    fd_.Reset();
  }

 private:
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
  bool device_ = false;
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
