/*
 * Reads and writes descriptors in a loop over the system call. After a failure, AfterFailure
 * retries on EINTR, ends on a real error, or calls WaitReady on "try again". Every transfer
 * restarts the Deadline, so it bounds time without progress, not total time. WaitReady polls in
 * 100 ms slices so that it can check the backlog, the drain descriptor and the watch between them.
 * OutcomeFault turns the final outcome into a Fault.
 */
#include "platform/io_posix.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>

#include "platform/fault.h"

namespace zul {
namespace {

// After a call on `fd` that failed with `error`: how the read or write ends, or nothing when the
// call is to be made again (it was interrupted, or the descriptor became ready for `events`).
std::optional<IoOutcome> AfterFailure(int fd, int error, short events, const IoOptions& options,
                                      Readiness* readiness) {
  if (error == EINTR) return std::nullopt;
  if (error != EAGAIN && error != EWOULDBLOCK) return IoOutcome{IoOutcome::kError, error};
  if (!options.wait) return IoOutcome{IoOutcome::kWouldBlock, 0};
  // An empty set of companions, so that a reference exists when the options carry none.
  static const WaitCompanions kNone;
  *readiness = WaitReady(fd, events, options.deadline, *readiness,
                         options.companions ? *options.companions : kNone);
  if (*readiness == Readiness::kDeadlinePassed) return IoOutcome{IoOutcome::kNoProgress, 0};
  if (*readiness == Readiness::kAbandoned) return IoOutcome{IoOutcome::kAbandoned, 0};
  // The readiness is kept for the next wait, which uses it to tell whether the last one ended in
  // trouble; either way the call is made again.
  return std::nullopt;
}

}  // namespace

Deadline::Deadline(Clock& clock, int64_t span_millis) : clock_(clock), span_(span_millis) {
  Restart();
}

Deadline Deadline::Seconds(Clock& clock, int seconds) {
  // For example, 0 seconds becomes 1000 ms and 5 becomes 5000 ms.
  return Deadline(clock, std::max(seconds, 1) * int64_t{1000});
}

int Deadline::LeftMillis() const {
  const int64_t left = end_ - clock_.NowMillis();
  // A passed deadline gives 0, and a large span is capped so that it fits poll's int timeout.
  return static_cast<int>(std::clamp<int64_t>(left, 0, INT32_MAX));
}

Readiness WaitReady(int fd, short events, const Deadline* deadline, Readiness before,
                    const WaitCompanions& companions, int max_millis) {
  constexpr int kWatchMillis = 100;
  // The backlog is only watched with a deadline, since its use is restarting one.
  const bool watch_backlog = deadline != nullptr && companions.backlog;
  size_t backlog = watch_backlog ? companions.backlog() : 0;
  for (int waited = 0;; waited += kWatchMillis) {
    if (watch_backlog && waited > 0) {
      const size_t now = companions.backlog();
      // A backlog that shrinks, say from 500 bytes to 300, counts as progress.
      if (now < backlog) deadline->Restart();
      backlog = now;
    }
    const int left = deadline ? deadline->LeftMillis() : kWatchMillis;
    if (left == 0) return Readiness::kDeadlinePassed;
    // `waited` grows one slice per pass, so a `max_millis` of 250 returns kReady on the fourth
    // pass, with `waited` at 300.
    if (max_millis >= 0 && waited >= max_millis) return Readiness::kReady;
    const int slice = std::min(left, kWatchMillis);
    pollfd watch[2] = {{fd, events, 0},
                       {companions.drain_fd ? *companions.drain_fd : -1, POLLIN, 0}};
    // poll ignores a negative fd, so after trouble this slice only pauses instead of spinning on
    // the same error.
    if (before == Readiness::kTrouble) watch[0].fd = -1;
    const int ready = ::poll(watch, 2, slice);
    if (ready < 0 && errno != EINTR) return Readiness::kTrouble;
    if (ready > 0 && watch[1].revents != 0 && companions.drain) companions.drain();
    if (ready > 0 && watch[0].revents != 0) {
      // Revents without any of the requested events mean an error, a hang-up or a bad descriptor.
      return (watch[0].revents & events) ? Readiness::kReady : Readiness::kTrouble;
    }
    if (companions.watch != nullptr && companions.watch->Abandoned()) return Readiness::kAbandoned;
    // One pause after trouble is enough: the caller makes the call again, and that call reports
    // the cause.
    if (before == Readiness::kTrouble && fd >= 0) return Readiness::kTrouble;
  }
}

IoOutcome WriteFully(int fd, std::string_view bytes, size_t* taken, const IoOptions& options) {
  Readiness readiness = Readiness::kReady;
  while (*taken < bytes.size()) {
    const char* from = bytes.data() + *taken;
    const size_t size = bytes.size() - *taken;
    ssize_t put;
    if (options.socket) {
      // MSG_NOSIGNAL makes a broken connection give EPIPE instead of raising SIGPIPE.
      put = ::send(fd, from, size, MSG_NOSIGNAL);
    } else if (options.position >= 0) {
      // Each partial write goes on where the last one ended, and the descriptor's own offset does
      // not move.
      put = ::pwrite(fd, from, size, options.position + static_cast<int64_t>(*taken));
    } else {
      put = ::write(fd, from, size);
    }
    if (put > 0) {
      *taken += static_cast<size_t>(put);
      if (options.deadline) options.deadline->Restart();
      // After progress, the next wait polls the descriptor again.
      readiness = Readiness::kReady;
      continue;
    }
    if (put == 0) return {IoOutcome::kNothingTaken, 0};
    if (auto end = AfterFailure(fd, errno, POLLOUT, options, &readiness)) return *end;
  }
  return {};
}

IoOutcome ReadSome(int fd, char* buffer, size_t size, size_t* got, const IoOptions& options) {
  *got = 0;
  Readiness readiness = Readiness::kReady;
  for (;;) {
    const ssize_t read = options.position >= 0 ? ::pread(fd, buffer, size, options.position)
                                               : ::read(fd, buffer, size);
    if (read > 0) {
      *got = static_cast<size_t>(read);
      if (options.deadline) options.deadline->Restart();
      return {};
    }
    if (read == 0) return {IoOutcome::kEnd, 0};
    if (auto end = AfterFailure(fd, errno, POLLIN, options, &readiness)) return *end;
  }
}

Fault OutcomeFault(FaultSource source, const IoOutcome& outcome) {
  switch (outcome.kind) {
    case IoOutcome::kDone:
      return Fault::kNone;
    case IoOutcome::kError:
      return FaultFromErrno(source, outcome.error);
    case IoOutcome::kNoProgress:
      return FaultFromCondition(source, FaultCondition::kNoProgress);
    case IoOutcome::kNothingTaken:
    case IoOutcome::kEnd:
      return FaultFromCondition(source, FaultCondition::kNothingTaken);
    case IoOutcome::kWouldBlock:
      return FaultFromErrno(source, EAGAIN);
    case IoOutcome::kAbandoned:
      return Fault::kAbandoned;
  }
  return Fault::kPathAccess;
}

}  // namespace zul
