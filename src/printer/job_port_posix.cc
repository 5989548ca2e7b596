#include "printer/job_port_posix.h"

#include "platform/fault.h"

namespace zul {

JobPort::JobPort(Clock& clock, int timeout_seconds, WaitWatch* watch)
    : clock_(clock), timeout_seconds_(timeout_seconds) {
  companions_.watch = watch;
}

Fault JobPort::Write(std::string_view bytes, size_t* taken) {
  *taken = 0;
  cause_.clear();
  if (done_) return Fault::kNotOpen;
  if (!IsOpen()) {
    Fault fault = Connect();
    if (fault != Fault::kNone) return fault;
  }
  return Send(bytes, taken);
}

Fault JobPort::Close() {
  // Without an open job nothing was sent that could be lost.
  if (done_ || !IsOpen()) return Fault::kNone;
  cause_.clear();
  Fault fault = Finish();
  if (fault == Fault::kNone) done_ = true;
  return fault;
}

void JobPort::Abort() {
  done_ = true;
  if (IsOpen()) Drop();
}

void JobPort::NoteError(int error) { cause_ = SystemErrorText(error); }

IoOutcome JobPort::SendWaiting(int fd, std::string_view bytes, size_t* taken, bool socket) {
  Deadline deadline = Deadline::Seconds(clock_, timeout_seconds_);
  return WriteFully(fd, bytes, taken,
                    {.deadline = &deadline, .socket = socket, .companions = &companions_});
}

}  // namespace zul
