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
Readiness WaitReady(int fd, short events, const Deadline& deadline, Readiness before) {
  for (;;) {
    int left = deadline.LeftMillis();
    if (left == 0) return Readiness::kDeadlinePassed;
    if (before == Readiness::kTrouble) {
      ::poll(nullptr, 0, std::min(left, 100));
      return Readiness::kTrouble;
    }
    pollfd watch = {fd, events, 0};
    int ready = ::poll(&watch, 1, left);
    if (ready > 0) return (watch.revents & events) ? Readiness::kReady : Readiness::kTrouble;
    if (ready < 0 && errno != EINTR) return Readiness::kTrouble;
  }
}

WriteOutcome WriteWaiting(int fd, std::string_view bytes, size_t* taken, int timeout_seconds,
                          bool socket) {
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
    if (put == 0) return {WriteOutcome::kNothingTaken, 0};
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return {WriteOutcome::kError, errno};
    readiness = WaitReady(fd, POLLOUT, deadline, readiness);
    if (readiness == Readiness::kDeadlinePassed) return {WriteOutcome::kNoProgress, 0};
  }
  return {};
}

int OutcomeFault(FaultSource source, const WriteOutcome& outcome) {
  switch (outcome.kind) {
    case WriteOutcome::kDone:
      return fault::kNone;
    case WriteOutcome::kError:
      return FaultFromErrno(source, outcome.error);
    case WriteOutcome::kNoProgress:
      return FaultFromCondition(source, FaultCondition::kNoProgress);
    case WriteOutcome::kNothingTaken:
      return FaultFromCondition(source, FaultCondition::kNothingTaken);
  }
  return fault::kPathAccess;
}

}  // namespace zul
