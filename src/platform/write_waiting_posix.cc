/*
 * Writes to non-blocking descriptors against a deadline that restarts on every byte of progress.
 * WriteWaiting retries the write and, on a would-block error, calls WaitReady. WaitReady polls in
 * slices of at most 100 ms so that a WaitWatch can abandon the wait and a companion descriptor can
 * be drained meanwhile. The Readiness it returns is fed back into the next call, and OutcomeFault
 * turns the final outcome into a Fault.
 */
#include "platform/write_waiting_posix.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>

#include "platform/fault.h"

namespace zul {
Readiness WaitReady(int fd, short events, const Deadline& deadline, Readiness before,
                    const WaitCompanions& companions, int max_millis) {
  constexpr int kWatchMillis = 100;
  // `waited` counts slices, not elapsed time, so max_millis is reached after max_millis/100 passes
  // even when poll returns early.
  for (int waited = 0;; waited += kWatchMillis) {
    int left = deadline.LeftMillis();
    if (left == 0) return Readiness::kDeadlinePassed;
    if (max_millis >= 0 && waited >= max_millis) return Readiness::kReady;
    int slice = std::min(left, kWatchMillis);
    pollfd watch[2] = {{fd, events, 0},
                       {companions.drain_fd ? *companions.drain_fd : -1, POLLIN, 0}};
    // After kTrouble the descriptor is left out of the poll, so the call sleeps one slice and
    // returns kTrouble again below instead of spinning on an fd that keeps reporting an error.
    if (before == Readiness::kTrouble) watch[0].fd = -1;
    int ready = ::poll(watch, 2, slice);
    if (ready < 0 && errno != EINTR) return Readiness::kTrouble;
    if (ready > 0 && watch[1].revents != 0 && companions.drain) companions.drain();
    if (ready > 0 && watch[0].revents != 0) {
      // Error or hang-up bits without the wanted events give kTrouble; the caller's next write
      // then reports the cause.
      return (watch[0].revents & events) ? Readiness::kReady : Readiness::kTrouble;
    }
    if (companions.watch != nullptr && companions.watch->Abandoned()) return Readiness::kAbandoned;
    if (before == Readiness::kTrouble && fd >= 0) return Readiness::kTrouble;
  }
}

WriteOutcome WriteWaiting(int fd, std::string_view bytes, size_t* taken, int timeout_seconds,
                          bool socket, const WaitCompanions& companions) {
  Deadline deadline(timeout_seconds);
  Readiness readiness = Readiness::kReady;
  while (*taken < bytes.size()) {
    const char* from = bytes.data() + *taken;
    size_t size = bytes.size() - *taken;
    ssize_t put = socket ? ::send(fd, from, size, MSG_NOSIGNAL) : ::write(fd, from, size);
    if (put > 0) {
      *taken += static_cast<size_t>(put);
      deadline.Restart();
      readiness = Readiness::kReady;
      continue;
    }
    // A write that takes none of the remaining bytes ends the attempt rather than looping.
    if (put == 0) return {WriteOutcome::kNothingTaken, 0};
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return {WriteOutcome::kError, errno};
    // kTrouble is not returned from here: the loop writes again so that the write's errno names
    // the failure.
    readiness = WaitReady(fd, POLLOUT, deadline, readiness, companions);
    if (readiness == Readiness::kDeadlinePassed) return {WriteOutcome::kNoProgress, 0};
    if (readiness == Readiness::kAbandoned) return {WriteOutcome::kAbandoned, 0};
  }
  return {};
}

Fault OutcomeFault(FaultSource source, const WriteOutcome& outcome) {
  switch (outcome.kind) {
    case WriteOutcome::kDone:
      return Fault::kNone;
    case WriteOutcome::kError:
      return FaultFromErrno(source, outcome.error);
    case WriteOutcome::kNoProgress:
      return FaultFromCondition(source, FaultCondition::kNoProgress);
    case WriteOutcome::kNothingTaken:
      return FaultFromCondition(source, FaultCondition::kNothingTaken);
    case WriteOutcome::kAbandoned:
      return Fault::kAbandoned;
  }
  return Fault::kPathAccess;
}

}  // namespace zul
