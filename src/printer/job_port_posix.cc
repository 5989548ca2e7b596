#include "printer/job_port_posix.h"

#include <unistd.h>

#include <cerrno>

#include "platform/fault.h"
#include "platform/lock_file_posix.h"

namespace zul {

JobPort::JobPort(Clock& clock, int timeout_seconds, WaitWatch* watch)
    : clock_(clock), timeout_seconds_(timeout_seconds) {
  companions_.watch = watch;
  // Espera counts from the printer's last progress, not from the last write the system took.
  companions_.backlog = [this] { return Backlog().value_or(0); };
}

Fault JobPort::Write(std::string_view bytes, size_t* taken) {
  *taken = 0;
  cause_.clear();
  if (done_) return Fault::kNotOpen;
  if (!IsOpen()) {
    Fault fault = OpenJob();
    if (fault != Fault::kNone) return fault;
  }
  return Send(bytes, taken);
}

Fault JobPort::Close() {
  if (done_) return Fault::kNone;
  cause_.clear();
  // Nothing was written: the device is opened all the same, as for any listing.
  if (!IsOpen()) {
    Fault fault = OpenJob();
    if (fault != Fault::kNone) return fault;
  }
  Fault fault = Finish();
  // The device is closed whatever the outcome: the printer is free for the next listing.
  ReleaseLock();
  if (fault == Fault::kNone) done_ = true;
  return fault;
}

void JobPort::Abort() {
  done_ = true;
  if (IsOpen()) Drop();
  ReleaseLock();
}

Fault JobPort::OpenJob() {
  last_backlog_ = 0;
  Fault fault = Connect();
  if (fault != Fault::kNone) ReleaseLock();
  return fault;
}

std::optional<size_t> JobPort::Backlog() const {
  KeepBacklog();
  return last_backlog_;
}

void JobPort::NoteError(int error) { cause_ = SystemErrorText(error); }

int JobPort::WaitForTurn(const std::function<int()>& take) {
  constexpr int kTurnMillis = 100;
  bool told = false;
  for (;;) {
    const int error = take();
    if (error != EWOULDBLOCK && error != EBUSY) return error;
    if (!told && companions_.watch != nullptr) companions_.watch->Waiting();
    told = true;
    if (WaitReady(-1, 0, nullptr, Readiness::kReady, companions_, kTurnMillis) ==
        Readiness::kAbandoned) {
      return ECANCELED;
    }
  }
}

Fault JobPort::TakeLockFile(const std::string& name, FaultSource source) {
  const std::string path = SharedLockFolder() + "/zulprint-" + name + ".lock";
  for (;;) {
    lock_.Reset(OpenLockFile(path));
    if (!lock_.valid()) {
      const int error = errno;
      NoteCause("lock file " + path + ": " + SystemErrorText(error));
      return FaultFromErrno(source, error);
    }
    const int error = WaitForTurn([this] { return TryExclusiveLock(lock_.get()); });
    if (error == ECANCELED) {
      lock_.Reset();
      return Fault::kAbandoned;
    }
    // A file system that keeps no locks: the printer is used without one.
    if (error != 0) return Fault::kNone;
    // The run before removed the file as it let go: its name is this run's to take anew.
    if (StillNamed(lock_.get(), path)) {
      lock_path_ = path;
      return Fault::kNone;
    }
  }
}

void JobPort::ReleaseLock() {
  // Removed while still held, so that no run takes the old file after this one: a run waiting
  // on it finds it gone and takes the name anew. Another user's file in a sticky folder stays.
  if (lock_.valid() && !lock_path_.empty()) ::unlink(lock_path_.c_str());
  lock_path_.clear();
  lock_.Reset();
}

IoOutcome JobPort::SendWaiting(int fd, std::string_view bytes, size_t* taken, bool socket) {
  Deadline deadline = Deadline::Seconds(clock_, timeout_seconds_);
  return WriteFully(fd, bytes, taken,
                    {.deadline = &deadline, .socket = socket, .companions = &companions_});
}

}  // namespace zul
